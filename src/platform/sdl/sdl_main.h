#pragma once
// The real machine: runs the program on the SDL window and sound output. The only
// way in from the program's entry point, so nothing above the platform sees SDL.

namespace platform {

// Installs the SDL backends, runs program, uninstalls them; returns program's result.
int runOnSdl(int (*program)());

}  // namespace platform
