#pragma once
// The real machine: runs the program on the SDL window and sound output. The only
// way in from the program's entry point, so nothing above the platform sees SDL.
#include <vector>

#include "platform/platform.h"

namespace platform {

// Installs the SDL backends, runs program, uninstalls them; returns program's result.
// The scheduled messages are mixed into the window's live input.
int runOnSdl(int (*program)(), std::vector<ScheduledMessage> schedule = {});

}  // namespace platform
