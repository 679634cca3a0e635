/*
 * Keeps one process-wide input state that the window's key, stylus and wheel handlers write and
 * the screens read each frame. The state is built on first use from the default binding table. A
 * key-down marks every binding with that code as pressed and records the first key held in
 * lastKeyDown. A key-up clears those bindings again, except latched ones, which stay pressed until
 * a screen clears them. Stylus positions arrive as packed x/y and are scaled to 320x240 screen
 * space: the tap point is set on down, and the held point follows moves until up.
 */
#include "screens/input.h"

#include <algorithm>
#include <cstdio>

namespace screens {

namespace {

// Entries follow the Action enum's order. A code may appear twice (Nav. L and Scroll L share one),
// so one press sets both. Latched entries are not released by onKeyUp.
constexpr std::array<KeyBinding, kActionCount> kDefaultBindings = {{
    {"Nav. U", 0x26, 0, 0},   {"Nav. D", 0x28, 0, 0},   {"Nav. L", 0x25, 0, 0},
    {"Nav. R", 0x27, 0, 0},   {"Scroll L", 0x25, 0, 0}, {"Scroll R", 0x27, 0, 0},
    {"Select", 0x41, 0, 0},   {"Climber", 0x53, 0, 0},  {"Floater", 0x44, 0, 0},
    {"Bomber", 0x46, 0, 0},   {"Blocker", 0x47, 0, 0},  {"Builder", 0x48, 0, 0},
    {"Basher", 0x4A, 0, 0},   {"Miner", 0x4B, 0, 0},    {"Digger", 0x4C, 0, 0},
    {"Nuke", 0, 0, 0},        {"Assign", 0, 0, 0},      {"Release+", 0, 0, 0},
    {"Release-", 0, 0, 0},    {"Select L", 0, 0, 0},    {"Select R", 0, 0, 0},
    {"Pause", 0, 1, 0},       {"Fast Fwd", 0, 0, 0},    {"Turbo", 0, 0, 0},
    {"Crawl", 0, 0, 0},       {"Store", 0x71, 1, 0},    {"Reload", 0x70, 1, 0},
    {"Exit", 0x0D, 1, 0},
}};

// Only the bindings are copied. Every other field keeps its member initializer: a 320x240 client
// area, no tap or held point, and no wheel notches.
InputState freshInput() {
  InputState s;
  s.keyBindings = kDefaultBindings;
  return s;
}

// The handheld sends the two "Windows" key codes together with some hardware buttons.
constexpr uint32_t kLeftWindowsKey = 0x5B;
constexpr uint32_t kRightWindowsKey = 0x5C;

// Client pixels to screen pixels, e.g. x 320 in a 640-wide client gives 320*320/640 = 160.
Point scaled(uintptr_t position) {
  const InputState& s = input();
  const int64_t x = int64_t(position & 0xFFFF);
  const int64_t y = int64_t((position >> 16) & 0xFFFF);
  Point p;
  // A window never reports a zero-sized client area, but a division by it must not happen.
  p.x = s.clientWidth > 0 ? int32_t(x * 320 / s.clientWidth) : 0;
  p.y = s.clientHeight > 0 ? int32_t(y * 240 / s.clientHeight) : 0;
  return p;
}

}  // namespace

// A function-local static, built from the defaults on its first call.
InputState& input() {
  static InputState state = freshInput();
  return state;
}

// Replaces the whole state, client size included.
void resetInput() { input() = freshInput(); }

void onKeyDown(uint32_t virtualKey) {
  if (virtualKey == kLeftWindowsKey || virtualKey == kRightWindowsKey) return;
  InputState& s = input();
  // Only the first key held is recorded. Later keys are ignored until that one goes up, which is
  // what the options screen's key capture reads.
  if (s.lastKeyDown == 0) s.lastKeyDown = virtualKey;
  for (KeyBinding& b : s.keyBindings)
    if (uint32_t(b.key) == virtualKey) b.pressed = 1;
}

// A latched binding stays pressed after its key goes up, so the screen acting on it must clear it.
void onKeyUp(uint32_t virtualKey) {
  InputState& s = input();
  if (s.lastKeyDown == virtualKey) s.lastKeyDown = 0;
  for (KeyBinding& b : s.keyBindings)
    if (uint32_t(b.key) == virtualKey && !b.latched) b.pressed = 0;
}

void onStylusDown(uintptr_t position) {
  InputState& s = input();
  // The tap is consumed and reset by a screen; the held point stays until onStylusUp.
  s.tapPoint = scaled(position);
  s.heldPoint = s.tapPoint;
}

void onStylusMove(uintptr_t position) {
  InputState& s = input();
  // A move with no stylus down is ignored.
  if (!s.heldPoint.absent()) s.heldPoint = scaled(position);
}

void onStylusUp() { input().heldPoint = Point{}; }

void onWheel(int32_t notches) {
  int32_t& n = input().wheelNotches;
  // The sum is taken in 64 bits before clamping, e.g. 995 plus 10 becomes 1000.
  n = int32_t(std::clamp<int64_t>(int64_t(n) + notches, -kMaxWheelNotches, kMaxWheelNotches));
}

void clearPressed() {
  // Latched bindings are cleared as well.
  for (KeyBinding& b : input().keyBindings) b.pressed = 0;
}

const char* keyName(uint32_t k) {
  // Shared by the one-character and formatted names; valid until the next call.
  static char buffer[16];
  switch (k) {
    case 0: return "---";
    case 8: return "Backspc";
    case 9: return "Tab";
    case 12: return "Clear";
    case 13: return "Return";
    case 16: return "Shift";
    case 17: return "Ctrl";
    case 20: return "Caps";
    case 27: return "Esc";
    case 32: return "Space";
    case 33: return "Pg.Up";
    case 34: return "Pg.Down";
    case 35: return "End";
    case 36: return "Home";
    case 37: return "Left";
    case 38: return "Up";
    case 39: return "Right";
    case 40: return "Down";
    case 45: return "Insert";
    case 46: return "Delete";
    case 106: return "Num *";
    case 107: return "Num +";
    case 109: return "Num -";
    case 110: return "Num .";
    case 111: return "Num /";
    case 186: return ";";
    case 187: return "=";
    case 188: return ",";
    case 189: return "-";
    case 190: return ".";
    case 191: return "/";
    case 192: return "~";
    case 219: return "[";
    case 220: return "\\";
    case 221: return "]";
    case 222: return "'";
    default: break;
  }
  // Digit and letter codes name themselves. 96..105 become Num0..Num9, and 112..123 become F1..F12
  // (112 - 111 = 1). Any other code gives its low byte in brackets, e.g. 300 gives "[44]".
  if ((k >= 48 && k <= 57) || (k >= 65 && k <= 90)) {
    buffer[0] = char(k);
    buffer[1] = 0;
  } else if (k >= 96 && k <= 105) {
    std::snprintf(buffer, sizeof buffer, "Num%i", int(k - 96));
  } else if (k >= 112 && k <= 123) {
    std::snprintf(buffer, sizeof buffer, "F%i", int(k - 111));
  } else {
    std::snprintf(buffer, sizeof buffer, "[%i]", int(k % 256));
  }
  return buffer;
}

}  // namespace screens
