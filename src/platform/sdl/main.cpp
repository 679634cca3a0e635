// Entry point of the game on SDL2: the window and the sound output, then the shell.
#include "platform/platform.h"
#include "platform/sdl/sdl_wave_out.h"
#include "platform/sdl/sdl_window.h"
#include "shell/shell.h"

int main() {
  // The sound output posts its notices through the window, so it goes first out.
  platform::SdlWindow window;
  platform::SdlWaveOut waveOut(window);
  platform::backends() = {&window, &waveOut};
  const int code = shell::programEntry();
  platform::backends() = {};
  return code;
}
