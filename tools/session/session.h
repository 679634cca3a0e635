#pragma once
// A scripted session: the real program on the headless window, fed recorded window
// messages, described after every frame timer message as one JSON object per line.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/event_script.h"

namespace session {

struct SessionConfig {
  std::string programDirectory;                // the game's directory
  std::vector<platform::ScheduledMessage> events;  // as parseEventScript reads them
  uint32_t frames = 0;                         // timer messages before the window is closed
  std::function<void(const std::string&)> line;  // receives each trace line (optional)
  // Pictures: shotsDirectory + "frame-NNNNNN.png" of every shotEvery-th frame and of the
  // last one. Empty directory: none.
  std::string shotsDirectory;
  uint32_t shotEvery = 1;
  // Receives the last presented picture (320 x 240, row by row; all 0 before the first
  // present) after each frame's trace line (optional).
  std::function<void(uint32_t frame, const std::vector<uint16_t>& picture)> picture;
  // A player who watches: called after each frame's trace line with the frame's number,
  // while the game's state still shows that frame. The messages it puts into `next` are
  // delivered before the next frame, as events of frame + 1 would be; returning false
  // ends the run there, as when the frames run out (optional).
  std::function<bool(uint32_t frame, std::vector<platform::Message>& next)> interact;
};

struct SessionResult {
  // 0: the run completed (also when the game closed itself); 1: the game did not start.
  int status = 0;
  uint32_t framesRun = 0;                 // trace lines written
  std::vector<std::string> messageBoxes;  // the text of every message box shown
  bool shotsFailed = false;               // a picture could not be written
};

// Resets the process state, runs shell::programEntry on a headless window and wave-out
// and puts the backends and the audio effect hook back as they were afterwards.
SessionResult runSession(const SessionConfig& config);

}  // namespace session
