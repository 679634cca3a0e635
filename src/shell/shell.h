#pragma once
// Program entry, the window procedure and the orderly start-up and shutdown of
// the game, on whatever window backend platform::backends() holds.
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace shell {

inline constexpr const char* kClassName = "WUMPKINS";
inline constexpr const char* kTitle = "Wumpkins";

struct ShellState {
  std::string programDirectory;            // ends in its separator
  platform::Window* mainWindow = nullptr;  // set once the window exists
  bool active = false;                     // frames run only while the window is active
  bool shutDown = false;                   // shutdownGame has run
  bool startFailed = false;                // start-up failed and asked for the close
  uint64_t framesStepped = 0;              // timer messages that ran the frame step
};
ShellState& shellState();
// Forgets the window and the run.
void resetShell();
// Puts the process-wide state of every subsystem back as a fresh process has it: the
// one reset for tests and fuzzers. The installed backends stay as they are.
void resetProcessState();

// The directory part of a program path: up to and including its last '/' or '\\';
// the whole path when it has neither.
std::string directoryOf(const std::string& programPath);

// The start-up loading after the packs: the pictures and fonts of "main.dat" and
// "GUI.DAT" (telling the player when "main.dat" cannot be read), the two list scroll
// bars, and the volumes, which load the sound effects. False on failure.
bool loadGameData(const std::string& programDirectory);

// The program: start-up, message loop, shutdown. Always returns 0.
int programEntry();
// Start-up up to the shown window; false when there is no window (another copy
// runs, or the window could not be made), in which case the program ends.
bool startUp();
// Runs the message loop until the quit message; returns its exit code 0.
int messageLoop();

void windowProc(const platform::Message& m);
// Releases everything the game loaded; guarded, so it is safe after a failed start.
void shutdownGame();

}  // namespace shell
