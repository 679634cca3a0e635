// Drawing the level view: the terrain window, the objects, the Wumpkins with their
// countdown digits, and one dot per Wumpkin on the panel's map.
#include <cstdint>

#include "gfx/bitmap.h"
#include "gfx/main_data.h"
#include "gfx/palette.h"
#include "level/level.h"
#include "sim/sim.h"

namespace sim {

namespace {

constexpr int kViewWidth = 320;
constexpr int kViewHeight = 160;
constexpr int kMapLeft = 2;
constexpr int kMapTop = 196;

// Positions further off the surface than this draw nothing anyway; keeping them in
// range keeps the blit's own int arithmetic from overflowing.
constexpr int64_t kFarAway = 1 << 20;

bool reasonable(int64_t v) { return v > -kFarAway && v < kFarAway; }

// A feet row that has wrapped below 0 (a Wumpkin that stepped above the level and is
// removed on its next update) is drawn as the negative row it stands for.
int64_t signedRow(uint32_t y) { return int64_t(int32_t(y)); }

}  // namespace

void drawLevelObject(const level::LevelObject& object, platform::Surface& backBuffer, int clipWidth,
                     int clipHeight, int scrollX) {
  if (!object.type || !object.type->bitmap) return;
  const gfx::Bitmap& bmp = *object.type->bitmap;
  if (object.frame < 0 || object.frame >= bmp.frames) return;
  const int64_t left = int64_t(object.x) - scrollX;
  if (!reasonable(left) || !reasonable(object.y)) return;
  if (object.drawFlags == 0)
    gfx::blitBitmap(bmp, backBuffer, clipWidth, clipHeight, object.frame, int(left), object.y, true);
  else
    gfx::blitBitmapFlags(bmp, backBuffer, clipWidth, clipHeight, object.frame, int(left), object.y,
                         object.drawFlags);
}

void drawWumpkin(const Wumpkin* w, platform::Surface& backBuffer, int clipWidth, int clipHeight,
                 int scrollX) {
  if (!w || w->state < 0) return;
  auto& slots = gfx::mainData().creatures.slots;
  const uint32_t slot = w->facingRight ? uint32_t(w->state | 1) : uint32_t(w->state);
  if (slot >= slots.size() || !slots[slot]) return;
  const gfx::Bitmap& bmp = *slots[slot];

  int64_t top = signedRow(w->y) + 1 - bmp.height;
  if (w->state == Digging) top += 2;
  if (w->state == Exploding) top += 7;
  const int64_t left = int64_t(w->x) - bmp.width / 2 - scrollX;
  if (!reasonable(top) || !reasonable(left)) return;

  const int32_t frame = w->frame == -1 ? 0 : w->frame;
  if (frame >= 0 && frame < bmp.frames)
    gfx::blitBitmap(bmp, backBuffer, clipWidth, clipHeight, frame, int(left), int(top), true);

  if (w->bombCountdown != 0) {
    const gfx::Bitmap* digits = gfx::mainData().gui.countdownDigits.get();
    const int32_t digit = 5 - (w->bombCountdown + 15) / 16;
    const int64_t digitLeft = int64_t(w->x) - scrollX;
    if (digits && digit >= 0 && digit < digits->frames && reasonable(digitLeft))
      gfx::blitBitmap(*digits, backBuffer, clipWidth, clipHeight, digit, int(digitLeft),
                      int(top - 8), true);
  }
}

void drawLevelView(level::Level& level, platform::Surface& backBuffer, int scrollX) {
  if (level.terrain && reasonable(scrollX)) {
    const platform::Rect window{scrollX, 0, scrollX + kViewWidth, kViewHeight};
    // Unkeyed: empty terrain (0) shows as black. The source rectangle is at most
    // 320 x 160, so the copy stays inside the view.
    backBuffer.blit(0, 0, *level.terrain, window, false);
  }

  for (const auto& object : level.objects)
    if (object) drawLevelObject(*object, backBuffer, kViewWidth, kViewHeight, scrollX);

  for (const Wumpkin& w : level.creatures)
    drawWumpkin(&w, backBuffer, kViewWidth, kViewHeight, scrollX);

  const uint16_t dotColour = gfx::currentPalette()[3];
  for (const Wumpkin& w : level.creatures) {
    const int64_t dotX = int64_t(w.x / 8) + kMapLeft;
    const int64_t dotY = int64_t(w.y / 4) + kMapTop;
    if (dotX >= backBuffer.width() || dotY >= backBuffer.height()) continue;
    backBuffer.fill(platform::Rect{int(dotX), int(dotY), int(dotX) + 2, int(dotY) + 2}, dotColour);
  }
}

void releaseCreatureAnimations() {
  auto& data = gfx::mainData();
  for (auto& slot : data.creatures.slots) slot.reset();
  data.gui.countdownDigits.reset();
}

}  // namespace sim
