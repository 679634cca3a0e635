#pragma once
// The frame of each screen, called by frameStep for the screen that runs.
#include <string_view>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/font.h"
#include "screens/display.h"
#include "screens/frame.h"
#include "screens/input.h"
#include "screens/screen_text.h"

namespace screens {

// False when the player quits.
bool menuFrame(FlowState& f);
void optionsFrame(FlowState& f);
// False when the current group or its current level entry is missing.
bool previewFrame(FlowState& f);
void playFrame(FlowState& f);
void resultsFrame(FlowState& f);

// The background tile of the preview and results screens, down the whole screen.
void drawTiledBackground();

// A picture over the whole back buffer, unkeyed; nothing without the picture or the buffer.
inline void drawScreenPicture(const gfx::Bitmap* picture) {
  if (platform::Surface* back = backBuffer(); back && picture)
    gfx::blitBitmap(*picture, *back, kScreenWidth, kScreenHeight, 0, 0, 0, false);
}

// Text into the back buffer; nothing without the font or the buffer.
inline void drawString(const gfx::Font* font, std::string_view text, int x, int y) {
  if (platform::Surface* back = backBuffer(); back && font)
    gfx::drawText(*font, *back, kScreenWidth, kScreenHeight, text, x, y);
}

// The lines in their fonts into the back buffer.
void drawLines(const std::vector<TextLine>& lines);

// Key flags: the screens test and clear them by action.
inline bool pressed(Action a) { return binding(a).pressed != 0; }
inline void clearFlag(Action a) { binding(a).pressed = 0; }
inline void setFlag(Action a) { binding(a).pressed = 1; }

}  // namespace screens
