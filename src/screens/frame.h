#pragma once
// The screen flow: one frame of the game, called by the shell on every frame
// timer tick, and the state the screens share (the level in use and the
// Store/Reload snapshot).
#include <cstdint>
#include <memory>

#include "level/level.h"

namespace screens {

// screenState holds a Screen while that screen runs, and its negative while it waits to
// be entered in the next frame; EnterMenu (0) also means the menu is to be entered.
enum Screen : int32_t { EnterMenu = 0, Menu = 1, Options = 2, Preview = 3, Play = 4, Results = 5 };

inline constexpr int32_t kSelectOnly = 102;

struct FlowState {
  int32_t screenState = EnterMenu;
  void enterNext(Screen s) { screenState = -s; }
  bool entering() const { return screenState <= 0; }
  std::unique_ptr<level::Level> activeLevel;
  std::unique_ptr<level::Level> snapshot;
  int32_t scrollX = 0;
  int32_t snapshotScrollX = 0;
  int32_t cursorSkill = 16;
  int32_t previousSkill = 16;
  int32_t snapshotSkill = 16;
  bool paused = false;
  bool fastForward = false;
};
FlowState& flow();
// Destroys the level and the snapshot and starts the flow over (shutdown, tests).
void resetFlow();

// One frame: reads the input since the last frame, advances the current screen and
// draws it into the back buffer. False when the game should close.
bool frameStep();

}  // namespace screens
