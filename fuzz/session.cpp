// The whole game through a scripted session: any keys (every action bound among them),
// the stylus anywhere, also off the screen, the wheel, and activation changes, on the
// demo data.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "demo/demo.h"
#include "screens/input.h"
#include "screens/settings.h"
#include "session/session.h"
#include "shell/shell.h"
#include "support/fuzz_support.h"

namespace {

// The demo program directory, made once per process.
const std::string& gameDir() {
  static const std::string dir = [] {
    const std::string d = fuzz::scratchDir() + "game/";
    demo::DemoOptions options;
    options.sourceDir = demo::defaultDemoSourceDir();
    options.outDir = d;
    std::string error;
    if (!demo::writeDemo(options, error)) {
      std::fprintf(stderr, "session fuzz: %s\n", error.c_str());
      std::abort();
    }
    return d;
  }();
  return dir;
}

// Default settings with every action bound. Written before each run: the options
// screen may have saved others.
void writeSettings(const std::string& dir) {
  shell::resetProcessState();
  for (int a = 0; a < screens::kActionCount; ++a)
    screens::input().keyBindings[size_t(a)].key = fuzz::sessionActionKey(a);
  if (!screens::saveSettings(dir)) std::abort();
  shell::resetProcessState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = gameDir();
  // Every run starts with no level solved and the same settings.
  std::error_code ec;
  std::filesystem::remove(dir + "demo/levels.sav", ec);
  writeSettings(dir);
  fuzz::SessionInput in = fuzz::decodeSessionInput(data, size);
  session::SessionConfig config;
  config.programDirectory = dir;
  config.events = std::move(in.events);
  config.frames = in.frames;
  const session::SessionResult result = session::runSession(config);
  if (result.status != 0) std::abort();  // the demo data always starts
  shell::resetProcessState();
  return 0;
}
