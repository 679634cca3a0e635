// session: runs the game itself without a window on recorded input and writes a
// trace of every frame.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/files.h"
#include "session/session.h"
#include "shell/event_script.h"

namespace {

// Accepts only a plain decimal number from 1 to 0x7FFFFFFF. A sign, an empty string, 0 or trailing
// characters are rejected; for "10x", end stops at 'x', so the result is empty. The upper bound
// keeps the later uint32_t casts exact.
std::optional<long long> parseCount(const std::string& s) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return std::nullopt;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end != '\0' || v < 1 || v > 0x7FFFFFFFll) return std::nullopt;
  return v;
}

}  // namespace

int cmdSession(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::string inputPath, tracePath, shotsDir;
  std::optional<long long> frames, every;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--input" || a == "--trace" || a == "--shots" || a == "--frames" ||
        a == "--shot-every") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "session: %s needs a value\n", a.c_str());
        return 2;
      }
      // Moves past the value as well, so it is not read again as an argument.
      const std::string& v = args[++i];
      if (a == "--frames" || a == "--shot-every") {
        auto n = parseCount(v);
        if (!n) {
          std::fprintf(stderr, "session: bad value for %s: %s\n", a.c_str(), v.c_str());
          return 2;
        }
        (a == "--frames" ? frames : every) = n;
      } else {
        (a == "--input" ? inputPath : a == "--trace" ? tracePath : shotsDir) = v;
      }
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "session: unknown option %s\n", a.c_str());
      return 2;
    } else {
      positional.push_back(a);
    }
  }
  // Exactly one positional argument, the game directory, is required.
  if (positional.size() != 1 || inputPath.empty() || !frames || tracePath.empty()) {
    std::fprintf(stderr,
                 "session: needs GAMEDIR --input EVENTS.json --frames N --trace OUT.jsonl\n");
    return 2;
  }
  // --shots alone is allowed; the shot interval then defaults to 1 below.
  if (every && shotsDir.empty()) {
    std::fprintf(stderr, "session: --shot-every needs --shots\n");
    return 2;
  }

  const auto bytes = platform::readFile(inputPath);
  if (!bytes) {
    std::fprintf(stderr, "session: cannot read %s\n", inputPath.c_str());
    return 2;
  }
  std::string error;
  // The frame count is passed to the parser along with the events.
  auto events = shell::parseEventScript(*bytes, uint32_t(*frames), error);
  if (!events) {
    std::fprintf(stderr, "session: %s: %s\n", inputPath.c_str(), error.c_str());
    return 2;
  }

  // The trace file is opened and truncated before the game runs, so a path that cannot be written
  // fails without running a session.
  std::ofstream out(tracePath, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "session: cannot write %s\n", tracePath.c_str());
    return 2;
  }
  session::SessionConfig config;
  config.programDirectory = positional[0];
  config.events = std::move(*events);
  config.frames = uint32_t(*frames);
  // Captures the stream by reference. It stays valid because out lives until this function
  // returns, which is after runSession.
  config.line = [&out](const std::string& line) { out << line << '\n'; };
  config.shotsDirectory = shotsDir;
  config.shotEvery = every ? uint32_t(*every) : 1;

  const session::SessionResult result = session::runSession(config);
  out.flush();
  // A game that did not start is reported before the stream is checked, and the message boxes
  // collected by the session are printed with it.
  if (result.status != 0) {
    std::fprintf(stderr, "session: the game did not start\n");
    for (const std::string& text : result.messageBoxes) std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
  }
  // Checked after the flush, so a failure on any earlier trace line also shows up here.
  if (!out) {
    std::fprintf(stderr, "session: writing %s failed\n", tracePath.c_str());
    return 1;
  }
  if (result.shotsFailed) {
    std::fprintf(stderr, "session: some pictures could not be written to %s\n", shotsDir.c_str());
    return 1;
  }
  std::printf("%u frames\n", result.framesRun);
  return 0;
}
