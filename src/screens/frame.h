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
  // The play screen's own variables; they keep their values across levels.
  int32_t tapWindow = 0;   // frames left for a second tap (nuke, double-tap assign)
  int32_t rateHold = 0;    // release-rate accumulator while a rate key or button is held
  int32_t crawlCount = 2;  // frames left without a tick while Crawl is held
  // The menu's record column: the most saved rather than the best time.
  bool showMostSaved = true;
  bool listDragging = false;  // the list's thumb is held
  // What the last frame did, for traces and tests.
  int32_t frameTicks = 0;  // level ticks run
  bool levelOver = false;  // a tick reported the level over
};
FlowState& flow();
// Destroys the level and the snapshot and starts the flow over (shutdown, tests).
void resetFlow();

// One frame: reads the input since the last frame, advances the current screen and
// draws it into the back buffer. False when the game should close.
bool frameStep();

// Opens the current level of the current pack and group as the active level, puts
// its miniature into the panel's map and scrolls to its start. False when it could
// not be opened (the active level is then none).
bool openCurrentLevel();
// Replaces the snapshot with a copy of the active level, the scroll and the skill.
void storeSnapshot();

}  // namespace screens
