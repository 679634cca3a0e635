#pragma once
// Keys, key bindings and the stylus, as the window procedure leaves them for the
// next frame.
#include <array>
#include <cstdint>

namespace screens {

struct KeyBinding {
  const char* name;
  int32_t key;  // virtual-key code; 0 = none
  uint8_t latched;
  uint8_t pressed;
};

enum Action : int {
  NavUp = 0,
  NavDown,
  NavLeft,
  NavRight,
  ScrollLeft,
  ScrollRight,
  Select,
  SkillClimber,
  SkillFloater,
  SkillBomber,
  SkillBlocker,
  SkillBuilder,
  SkillBasher,
  SkillMiner,
  SkillDigger,
  Nuke,
  Assign,
  ReleasePlus,
  ReleaseMinus,
  SelectLeft,
  SelectRight,
  Pause,
  FastForward,
  Turbo,
  Crawl,
  Store,
  Reload,
  ExitAction,
  kActionCount
};

struct Point {
  int32_t x = -1;
  int32_t y = -1;
  bool absent() const { return x == -1 && y == -1; }
};

struct InputState {
  std::array<KeyBinding, kActionCount> keyBindings;
  uint32_t lastKeyDown = 0;
  Point tapPoint;
  Point heldPoint;
  int32_t clientWidth = 320;
  int32_t clientHeight = 240;
  // Wheel notches since the screens last looked (positive: up the list); they clear it.
  int32_t wheelNotches = 0;
};
InputState& input();
// Back to the built-in bindings with nothing pressed or held (start of a run, tests).
void resetInput();
inline KeyBinding& binding(Action a) { return input().keyBindings[a]; }

void onKeyDown(uint32_t virtualKey);
void onKeyUp(uint32_t virtualKey);
void onStylusDown(uintptr_t position);  // x in the low 16 bits, y in the high 16 bits
void onStylusMove(uintptr_t position);
void onStylusUp();
// Adds to wheelNotches, held within +-kMaxWheelNotches so that no flood of wheel events
// can overflow it.
inline constexpr int32_t kMaxWheelNotches = 1000;
void onWheel(int32_t notches);
void clearPressed();
const char* keyName(uint32_t virtualKey);

}  // namespace screens
