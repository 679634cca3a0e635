#pragma once
// Scripted sessions for tests: a program directory with the demo data, and a run of the
// real program on it in this process with its trace lines parsed. Linked with
// wumpkins_session and wumpkins_demo.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "demo/demo.h"
#include "screens/settings.h"
#include "session/session.h"
#include "shell/shell.h"
#include "shell/event_script.h"
#include "support/scratch.h"

namespace sessiontest {

// A scratch program directory holding the whole demo data. ok() is false (with the
// reason in error) when it could not be written.
struct DemoDir : scratch::Dir {
  DemoDir() : scratch::Dir("session") {
    demo::DemoOptions options;
    options.sourceDir = demo::defaultDemoSourceDir();
    options.outDir = path();
    written = demo::writeDemo(options, error);
  }
  bool ok() const { return written; }
  bool written = false;
  std::string error;
};

// Writes programDirectory's "config.sav": the default settings and bindings as `change`
// leaves them. The process state is fresh before and after. False when it was not written.
inline bool writeSettings(const std::string& programDirectory,
                          const std::function<void(screens::Settings&)>& change) {
  shell::resetProcessState();
  change(screens::settings());
  const bool saved = screens::saveSettings(programDirectory);
  shell::resetProcessState();
  return saved;
}

// An events file built up event by event.
struct Script {
  nlohmann::json list = nlohmann::json::array();
  Script& keyDown(uint32_t f, int key) { return add({{"frame", f}, {"key", key}, {"down", true}}); }
  Script& keyUp(uint32_t f, int key) { return add({{"frame", f}, {"key", key}, {"down", false}}); }
  // Down in frame f, up in the next.
  Script& press(uint32_t f, int key) { return keyDown(f, key).keyUp(f + 1, key); }
  Script& tap(uint32_t f, int x, int y) { return add({{"frame", f}, {"tap", {x, y}}}); }
  Script& stylus(uint32_t f, const char* kind, int x, int y) {
    return add({{"frame", f}, {"stylus", kind}, {"x", x}, {"y", y}});
  }
  Script& wheel(uint32_t f, int notches) { return add({{"frame", f}, {"wheel", notches}}); }
  // PLAY on the menu in frame 2, PLAY on the preview in frame 4: frame 5 plays.
  Script& startLevel() { return tap(2, 260, 140).tap(4, 200, 100); }
  // An attempt that runs by itself: from a preview entered in frame f, PLAY two frames
  // later and fast forward two frames after that.
  Script& attempt(uint32_t f) { return tap(f + 2, 200, 100).tap(f + 4, 285, 170); }
  // PLAY on the menu in frame 2, then the attempt.
  Script& firstAttempt() { return tap(2, 260, 140).attempt(2); }
  Script& add(nlohmann::json e) {
    list.push_back(std::move(e));
    return *this;
  }
  std::string text() const { return list.dump(); }
};

struct Run {
  // The session's status (0 ran, 1 the game did not start), or 2 when the events were
  // refused, with the reason in error and nothing run.
  int status = 0;
  std::string error;
  std::vector<std::string> raw;               // the trace lines as written
  std::vector<nlohmann::ordered_json> lines;  // the same, parsed; keys in written order
  std::vector<std::string> messageBoxes;
  std::map<uint32_t, std::vector<uint16_t>> pictures;  // Options::keepPictures, by frame
  // Frame f (counted from 1) as the trace describes it.
  const nlohmann::ordered_json& frame(uint32_t f) const { return lines.at(f - 1); }
};

struct Options {
  std::string shotsDirectory;  // empty: no pictures
  uint32_t shotEvery = 1;
  std::vector<uint32_t> keepPictures;  // frames whose presented picture Run::pictures keeps
};

// Runs `frames` frames of the program in programDirectory with the events of an events
// file's text (see shell::parseEventScript).
inline Run runSession(const std::string& programDirectory, uint32_t frames,
                      const std::string& eventsJson = "[]", const Options& options = {}) {
  Run run;
  const auto* text = reinterpret_cast<const uint8_t*>(eventsJson.data());
  auto events = shell::parseEventScript(std::span(text, eventsJson.size()), frames, run.error);
  if (!events) {
    run.status = 2;
    return run;
  }
  session::SessionConfig config;
  config.programDirectory = programDirectory;
  config.events = std::move(*events);
  config.frames = frames;
  config.shotsDirectory = options.shotsDirectory;
  config.shotEvery = options.shotEvery;
  if (!options.keepPictures.empty())
    config.picture = [&run, &options](uint32_t frame, const std::vector<uint16_t>& picture) {
      for (uint32_t keep : options.keepPictures)
        if (keep == frame) run.pictures[frame] = picture;
    };
  config.line = [&run](const std::string& line) {
    run.raw.push_back(line);
    run.lines.push_back(nlohmann::ordered_json::parse(line, nullptr, false));
  };
  const session::SessionResult result = session::runSession(config);
  run.status = result.status;
  run.messageBoxes = result.messageBoxes;
  return run;
}

}  // namespace sessiontest
