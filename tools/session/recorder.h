#pragma once
// Solutions as replays: each demo level played through the real program on the headless
// window as a player would (the level chosen in the menu, PLAY on the preview, skills
// from the panel given by tapping Wumpkins in the view), following the level's plan,
// and kept as the events file that does it all again.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "demo/plan.h"

namespace session {

struct Solution {
  int groupIndex = 0;
  int levelIndex = 0;
  std::string name;
  nlohmann::json events = nlohmann::json::array();  // in the events file's form
  // Frames to run: the last one shows the menu again after the results were left.
  uint32_t frames = 0;
  uint32_t total = 0, needed = 0, saved = 0;
  uint32_t percent = 0;  // of the total saved, as the progress file records it
  bool passed = false;
};

// The progress every solution starts from: in the pack directory's "levels.sav" the levels
// before `levelIndex` in group `groupIndex` are passed and no other is, so the menu lists
// the level and lets it start. False when the pack cannot be read or the file written.
bool writeStartingProgress(const std::string& packDirectory, int groupIndex, int levelIndex);

// Records the plan's level in the program at programDirectory (its pack in packDirectory,
// the only one there; default settings), from the starting progress; then runs the events
// again without looking and checks that they pass with the same count. nullopt with the
// reason in `error` when the level could not be passed so or the replay differs.
std::optional<Solution> recordSolution(const std::string& programDirectory,
                                       const std::string& packDirectory,
                                       const demo::LevelPlan& plan, std::string& error);

// Runs a solution's events from the starting progress and checks that its level is
// played, passed with the recorded count and recorded in the progress file. Empty when
// so, else what differs.
std::string replaySolution(const std::string& programDirectory, const std::string& packDirectory,
                           const Solution& solution);

// An events file's text: the list, one event a line.
std::string eventsText(const nlohmann::json& events);

}  // namespace session
