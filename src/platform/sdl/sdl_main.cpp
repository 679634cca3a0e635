#include "platform/sdl/sdl_main.h"

#include <utility>

#include "platform/platform.h"
#include "platform/sdl/sdl_wave_out.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

int runOnSdl(int (*program)(), std::vector<ScheduledMessage> schedule) {
  // The sound output posts its notices through the window, so it goes first out.
  SdlWindow window;
  window.schedule(std::move(schedule));
  SdlWaveOut waveOut(window);
  backends() = {&window, &waveOut};
  const int code = program();
  backends() = {};
  return code;
}

}  // namespace platform
