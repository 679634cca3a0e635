// A full level build (400 terrain pieces, 32 objects, 32 steel areas, read from files
// made by our writers) beside one copy of a whole terrain surface.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "level/build.h"
#include "platform/surface.h"
#include "support/scratch.h"
#include "writers/file_out.h"
#include "writers/graphics_set_writer.h"
#include "writers/level_writer.h"

namespace {

// A level directory with one graphics set of 64 pieces and 16 object types and a
// level that uses all of them.
struct LevelDir {
  // scratchDir is declared before dir, so its path is ready when dir is initialised.
  scratch::Dir scratchDir{"bench_level"};
  std::string dir = scratchDir.path();

  LevelDir() {
    writers::GraphicsSetSpec set;
    // The 24 colours take the values 10, 12, … 56.
    for (int i = 0; i < 24; ++i) set.colours[size_t(i)] = uint8_t(i * 2 + 10);
    for (int i = 0; i < 64; ++i) {
      // Piece widths cycle through 16..40 and heights through 8..28; for example, piece 5 is 24 x
      // 28.
      const int w = 16 + 8 * (i % 4), h = 8 + 4 * (i % 6);
      std::vector<uint8_t> pixels(size_t(w * h));
      // A pixel is 0 where (p * 7 + i) is a multiple of 5, roughly one in five; every other pixel
      // is 8..15.
      for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = uint8_t((p * 7 + size_t(i)) % 5 ? 8 + p % 8 : 0);
      set.pieces.push_back({w, h, pixels});
    }
    for (int i = 0; i < 16; ++i) {
      writers::ObjectImage o;
      o.width = 32;
      o.height = 24;
      // Each of the 8 frames is one solid value from 8 to 15, offset by the object index.
      for (int f = 0; f < 8; ++f) o.frames.push_back(std::vector<uint8_t>(32 * 24, uint8_t(8 + (f + i) % 8)));
      o.triggerEffect = uint8_t(i % 10);
      o.triggerWidth = 4;
      o.triggerHeight = 3;
      set.objects.push_back(o);
    }
    writers::LevelSpec level;
    for (int i = 0; i < 400; ++i) {
      writers::TerrainSpec t;
      // x runs from -16 to 1603, so some pieces start left of the level's edge; y stays within
      // 40..159.
      t.x = (i * 37) % 1620 - 16;
      t.y = 40 + (i * 13) % 120;
      t.piece = i % 64;
      t.noOverwrite = i % 5 == 1;
      t.flipVertical = i % 7 == 2;
      t.erase = i % 11 == 3;
      level.terrain.push_back(t);
    }
    // The objects sit at x 0..1488, and the type i % 16 uses each of the 16 types twice.
    for (int i = 0; i < 32; ++i) level.objects.push_back({i * 48, 20 + (i % 6) * 20, uint8_t(i % 16)});
    for (int i = 0; i < 32; ++i) level.steel.push_back({i * 12, 30 + i % 8, 4, 3});
    auto files = writers::writeGraphicsSet(set);
    // The && chain stops at the first failure. ok is also false when writeGraphicsSet returns
    // nothing.
    ok = files && writers::writeBytes(dir + "GROUND0O.DAT", files->ground) &&
         writers::writeBytes(dir + "VGAGR0.DAT", files->graphics) &&
         writers::writeBytes(dir + "LEVEL000.DAT", writers::writeLevelFile(std::vector{level}));
  }
  // ok starts false before the constructor body runs and becomes true only if every file was
  // written.
  bool ok = false;
};

void BM_BuildFullLevel(benchmark::State& state) {
  // Static, so the files are written once and reused every time the benchmark is rerun.
  static LevelDir files;
  if (!files.ok) {
    state.SkipWithError("could not write the level files");
    return;
  }
  for (auto _ : state) {
    level::Level l;
    level::buildLevel(l, files.dir + "LEVEL000.DAT", 0, 0, level::kNoOddTable);
    if (!l.valid()) {
      state.SkipWithError("the level did not build");
      return;
    }
    // DoNotOptimize on the trigger data keeps each build from being optimised away.
    benchmark::DoNotOptimize(l.triggers->data());
  }
  gfx::resetPalettes();
}
BENCHMARK(BM_BuildFullLevel)->Unit(benchmark::kMillisecond);

// Baseline: one unkeyed copy of a whole terrain surface.
void BM_CopyTerrainSurface(benchmark::State& state) {
  auto from = platform::Surface::create(level::kLevelWidth, level::kLevelHeight);
  auto to = platform::Surface::create(level::kLevelWidth, level::kLevelHeight);
  for (int y = 0; y < level::kLevelHeight; ++y)
    for (int x = 0; x < level::kLevelWidth; ++x) from->setPixel(x, y, uint16_t(x * 31 + y));
  for (auto _ : state) {
    to->blit(0, 0, *from, {0, 0, level::kLevelWidth, level::kLevelHeight}, false);
    benchmark::DoNotOptimize(to->data());
  }
}
BENCHMARK(BM_CopyTerrainSurface)->Unit(benchmark::kMillisecond);

}  // namespace
