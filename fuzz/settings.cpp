// "config.sav" of any size and content, and the places that use its values at once.
#include <cstdint>

#include "screens/input.h"
#include "screens/settings.h"
#include "shell/shell.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::writeScratch("config.sav", std::span<const uint8_t>(data, size));
  shell::resetProcessState();
  screens::loadSettings(fuzz::scratchDir());
  // Whatever the file held, the key names must stay printable and the frame timer
  // must get an interval.
  for (const auto& b : screens::input().keyBindings) (void)screens::keyName(uint32_t(b.key));
  (void)screens::frameInterval(screens::settings().gameSpeed);
  return 0;
}
