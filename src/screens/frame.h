#pragma once
// The screen flow: one frame of the game, called by the shell on every frame
// timer tick, and the state the screens share (the level in use and the
// Store/Reload snapshot).
#include <cstdint>
#include <memory>

#include "level/level.h"

namespace screens {

enum Screen : int32_t { Menu = 1, Options = 2, Preview = 3, Play = 4, Results = 5 };

inline constexpr int32_t kSelectOnly = 102;

struct FlowState {
  // > 0: the screen running; -n: enter screen n next frame; 0: enter the menu.
  int32_t screenState = 0;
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
