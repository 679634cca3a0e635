#pragma once
// The 320 by 240 back buffer every screen draws into, the primary surface it is
// presented through, and the three small drawing operations the screens use
// besides bitmaps and text.
#include <cstdint>
#include <memory>

#include "platform/surface.h"

namespace platform {
class Window;
}

namespace screens {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 240;

struct DisplayState {
  platform::Window* display = nullptr;  // the display the picture goes to; null until initDisplay
  std::unique_ptr<platform::Surface> primarySurface;
  std::unique_ptr<platform::Surface> backBuffer;
};
DisplayState& displayState();
inline platform::Surface* backBuffer() { return displayState().backBuffer.get(); }

// Attaches the display of window. False when there is none to draw on.
bool initDisplay(platform::Window& window);
// Creates the primary surface, then the back buffer; false as soon as one fails.
bool createSurfaces();
// Copies the whole back buffer to the primary surface and hands it to the display.
void presentFrame();
// Releases the back buffer, the primary surface and the display, in that order.
void releaseDisplay();

// Fills left..right-1 by top..bottom-1 of the back buffer.
void fillRect(int left, int top, int right, int bottom, uint16_t colour);
// The border of a rectangle, thickness pixels wide, as four fills: left, right, top, bottom.
void drawOutline(int x, int y, int width, int height, int thickness, uint16_t colour);
// The whole source, scaled (nearest pixel) into left..right-1 by top..bottom-1 of dest.
void stretchBlit(platform::Surface& dest, int left, int top, int right, int bottom,
                 const platform::Surface& source);

}  // namespace screens
