#pragma once
// Level directories made by our writers in a temporary directory: a small graphics
// set (pieces in distinct colours, objects of every trigger effect), level files,
// odd tables and special backgrounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "platform/surface.h"
#include "support/scratch.h"
#include "writers/file_out.h"
#include "writers/graphics_set_writer.h"
#include "writers/level_writer.h"
#include "writers/backdrop_writer.h"

namespace leveltest {

// A level directory of the test's own.
class TempDir : public scratch::Dir {
 public:
  TempDir() : scratch::Dir("level") {}
};

// Object types of the test set, by slot.
enum TestType : uint8_t {
  kExitType = 0,      // 16 x 16, trigger effect 1, area (1, 1) of 2 x 1 cells
  kEntranceType = 1,  // 32 x 16, no trigger
  kTrapType = 2,      // 16 x 8, effect 4, area (0, 0) of 2 x 2 cells, starts at frame 1
  kWaterType = 3,     // effect 5
  kFireType = 4,      // effect 6
  kOneWayLeftType = 5,
  kOneWayRightType = 6,
  kSteelType = 7,  // effect 9
  kDecorType = 8,  // effect 3: writes nothing
  // Slots 9 to 15 are empty.
};

// Pieces: 0 is 16 x 8 in colour 8, 1 is 8 x 8 in colour 9, 2 is 8 x 4 with its top
// row in colour 10 and the rest in colour 11 (shows flips); slots 3 to 63 are empty.
inline writers::GraphicsSetSpec testSet() {
  writers::GraphicsSetSpec s;
  for (int i = 0; i < 8; ++i) {
    s.colours[size_t(3 * i)] = uint8_t(8 * i + 7);
    s.colours[size_t(3 * i + 1)] = uint8_t(40 - 4 * i);
    s.colours[size_t(3 * i + 2)] = uint8_t(5 * i);
  }
  s.pieces.push_back({16, 8, std::vector<uint8_t>(128, 8)});
  s.pieces.push_back({8, 8, std::vector<uint8_t>(64, 9)});
  std::vector<uint8_t> p2(32, 11);
  std::fill_n(p2.begin(), 8, uint8_t(10));
  s.pieces.push_back({8, 4, p2});

  auto object = [](int w, int h, int frames, uint8_t effect) {
    writers::ObjectImage o;
    o.width = w;
    o.height = h;
    for (int f = 0; f < frames; ++f) o.frames.push_back(std::vector<uint8_t>(size_t(w * h), uint8_t(12 + f % 4)));
    o.triggerEffect = effect;
    o.triggerWidth = 2;
    o.triggerHeight = 1;
    return o;
  };
  s.objects.push_back(object(16, 16, 2, 1));
  s.objects[0].triggerLeft = 1;
  s.objects[0].triggerTop = 1;
  s.objects.push_back(object(32, 16, 10, 0));
  s.objects.push_back(object(16, 8, 4, 4));
  s.objects[2].startFrame = 1;
  s.objects[2].triggerHeight = 2;
  s.objects[2].animatesOnlyWhenTriggered = true;
  s.objects[2].soundEffect = 9;
  for (uint8_t e : {5, 6, 7, 8, 9, 3}) s.objects.push_back(object(8, 8, 1, e));
  return s;
}

inline void writeSet(const TempDir& dir, const writers::GraphicsSetSpec& spec, int n = 0) {
  auto files = writers::writeGraphicsSet(spec);
  ASSERT_TRUE(files.has_value());
  ASSERT_TRUE(writers::writeBytes(dir / ("GROUND" + std::to_string(n) + "O.DAT"), files->ground));
  ASSERT_TRUE(writers::writeBytes(dir / ("VGAGR" + std::to_string(n) + ".DAT"), files->graphics));
}

inline void writeLevels(const TempDir& dir, const std::vector<writers::LevelSpec>& levels,
                        const std::string& name = "LEVEL000.DAT") {
  auto bytes = writers::writeLevelFile(levels);
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(writers::writeBytes(dir / name, bytes));
}

// Resets the process-wide state the build touches.
inline void resetState() {
  gfx::resetPalettes();
  platform::surfaceFaults() = {};
}

}  // namespace leveltest
