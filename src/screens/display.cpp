/*
 * Keeps one shared display state: the window, a primary surface and a back buffer, both 320 by
 * 240. initDisplay must run before createSurfaces, which fails without a window. presentFrame
 * copies the back buffer onto the primary surface and hands that to the window, and does nothing
 * until all three exist. The fill helpers draw into the back buffer and do nothing while it is
 * absent.
 */
#include "screens/display.h"

#include "platform/platform.h"

namespace screens {

DisplayState& displayState() {
  static DisplayState state;
  return state;
}

bool initDisplay(platform::Window& window) {
  displayState().display = &window;
  return true;
}

bool createSurfaces() {
  DisplayState& d = displayState();
  if (!d.display) return false;
  d.primarySurface = platform::Surface::create(kScreenWidth, kScreenHeight);
  // If the back buffer then fails, the primary surface stays created while false is returned.
  if (!d.primarySurface) return false;
  d.backBuffer = platform::Surface::create(kScreenWidth, kScreenHeight);
  return d.backBuffer != nullptr;
}

void presentFrame() {
  DisplayState& d = displayState();
  if (!d.display || !d.primarySurface || !d.backBuffer) return;
  // A failed copy is not examined; the next frame tries again.
  d.primarySurface->blit(0, 0, *d.backBuffer, {0, 0, kScreenWidth, kScreenHeight}, false);
  d.display->present(*d.primarySurface);
}

void releaseDisplay() {
  DisplayState& d = displayState();
  d.backBuffer.reset();
  d.primarySurface.reset();
  // Clearing the window makes presentFrame and createSurfaces do nothing until initDisplay runs
  // again.
  d.display = nullptr;
}

void fillRect(int left, int top, int right, int bottom, uint16_t colour) {
  if (platform::Surface* b = backBuffer()) b->fill({left, top, right, bottom}, colour);
}

// For x 10, width 20, thickness 2 the sides cover columns 10..11 and 28..29; corners are filled
// twice.
void drawOutline(int x, int y, int width, int height, int thickness, uint16_t colour) {
  fillRect(x, y, x + thickness, y + height, colour);
  fillRect(x + width - thickness, y, x + width, y + height, colour);
  fillRect(x, y, x + width, y + thickness, colour);
  fillRect(x, y + height - thickness, x + width, y + height, colour);
}

void stretchBlit(platform::Surface& dest, int left, int top, int right, int bottom,
                 const platform::Surface& source) {
  dest.stretchBlit({left, top, right, bottom}, source);
}

}  // namespace screens
