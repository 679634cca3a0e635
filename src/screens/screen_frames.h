#pragma once
// The frame of each screen, called by frameStep for the screen that runs.
#include <cstdio>
#include <string>
#include <string_view>

#include "gfx/font.h"
#include "screens/display.h"
#include "screens/frame.h"
#include "screens/input.h"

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

// What an attempt needs and achieved, from the level's counts (bytes) and clock.
struct AttemptCounts {
  uint32_t total = 0, needed = 0, saved = 0;
  uint32_t percent = 0, neededPercent = 0;  // 0 for a level without Wumpkins
  int32_t secondsLeft = 0;                  // rounded up to whole seconds
  int32_t secondsTaken = 0;
  bool passed = false;
};
AttemptCounts attemptCounts(const level::Level& lv);

// Text into the back buffer; nothing without the font or the buffer.
inline void drawString(const gfx::Font* font, std::string_view text, int x, int y) {
  if (platform::Surface* back = backBuffer(); back && font)
    gfx::drawText(*font, *back, kScreenWidth, kScreenHeight, text, x, y);
}

// Seconds as minutes and two-digit seconds, "3:07".
inline std::string clockText(uint32_t seconds) {
  char text[24];
  std::snprintf(text, sizeof text, "%i:%02i", int(seconds / 60), int(seconds % 60));
  return text;
}

// Key flags: the screens test and clear them by action.
inline bool pressed(Action a) { return binding(a).pressed != 0; }
inline void clearFlag(Action a) { binding(a).pressed = 0; }
inline void setFlag(Action a) { binding(a).pressed = 1; }

}  // namespace screens
