#pragma once
// The frame of each screen, called by frameStep for the screen that runs.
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

// Key flags: the screens test and clear them by action.
inline bool pressed(Action a) { return binding(a).pressed != 0; }
inline void clearFlag(Action a) { binding(a).pressed = 0; }
inline void setFlag(Action a) { binding(a).pressed = 1; }

}  // namespace screens
