// Pictures of a running level for the play command: the whole level drawn by the
// game's own level view, one screen width at a time, joined into one picture.
#include "frames.h"

#include <cstdio>
#include <vector>

#include "platform/surface.h"
#include "sim/sim.h"
#include "writers/png_writer.h"

namespace {
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr int kViewHeight = 160;
}  // namespace

bool writeLevelFrame(level::Level& level, const std::string& dir, unsigned callNumber) {
  auto screen = platform::Surface::create(kScreenWidth, kScreenHeight);
  if (!screen) return false;
  std::vector<uint16_t> picture(size_t(level::kLevelWidth) * kViewHeight, 0);
  for (int scrollX = 0; scrollX < level::kLevelWidth; scrollX += kScreenWidth) {
    screen->fill(platform::Rect{0, 0, kScreenWidth, kScreenHeight}, 0);
    sim::drawLevelView(level, *screen, scrollX);
    for (int y = 0; y < kViewHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        picture[size_t(y) * level::kLevelWidth + size_t(scrollX + x)] = screen->pixel(x, y);
  }
  char name[16];
  std::snprintf(name, sizeof name, "%06u.png", callNumber);
  return writers::writePng(dir + name, level::kLevelWidth, kViewHeight, picture);
}
