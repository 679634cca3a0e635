/*
 * Holds the process-wide input state and settings as function-local statics, built on first use.
 * Input starts with the default key bindings, and resetInput restores the whole input state,
 * bindings included.
 */
#include "shell/input.h"
#include "shell/settings.h"

namespace shell {

namespace {
// One binding per action, in action order; more entries than kActionCount fail to compile, and
// fewer leave the rest value-initialised.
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

InputState freshInput() {
  InputState s;
  s.keyBindings = kDefaultBindings;
  return s;
}

}  // namespace

InputState& input() {
  // Built on the first call, so the defaults are in place before any caller reads them.
  static InputState state = freshInput();
  return state;
}

// Replaces every field, not just the bindings.
void resetInput() { input() = freshInput(); }

Settings& settings() {
  static Settings s;
  return s;
}

}  // namespace shell
