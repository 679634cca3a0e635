// The game's executable: the program on the real machine. `--input EVENTS.json`
// replays an events file into the window, mixed with live input.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/sdl_main.h"
#include "shell/event_script.h"
#include "shell/shell.h"

namespace {

constexpr int kUsageError = 2;

int usage(const char* reason) {
  std::fprintf(stderr, "wumpkins: %s\nusage: wumpkins [--input EVENTS.json]\n", reason);
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  const char* eventsPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--input" && !eventsPath) {
      if (i + 1 == argc) return usage("--input needs an events file");
      eventsPath = argv[++i];
    } else {
      return usage(("unexpected argument " + std::string(arg)).c_str());
    }
  }

  // Everything about the file is settled before anything starts.
  std::vector<platform::ScheduledMessage> schedule;
  if (eventsPath) {
    const auto bytes = platform::readFile(eventsPath);
    if (!bytes) {
      std::fprintf(stderr, "wumpkins: cannot read the events file %s\n", eventsPath);
      return kUsageError;
    }
    std::string error;
    auto events = shell::parseEventScript(*bytes, 0, error);
    if (!events) {
      std::fprintf(stderr, "wumpkins: %s: %s\n", eventsPath, error.c_str());
      return kUsageError;
    }
    schedule = std::move(*events);
  }
  return platform::runOnSdl(shell::programEntry, std::move(schedule));
}
