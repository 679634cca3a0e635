// The recorded solutions of the demo levels (data/demo/solutions), replayed by the data
// tool's session command on a freshly written demo program: each one chooses its level,
// plays it, passes it with the recorded count and leaves the pass in the progress file.
// A level whose solution stops working, or that has none, fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "demo/demo.h"
#include "demo/pack.h"
#include "demo/plan.h"
#include "packs/packs.h"
#include "screens/frame.h"
#include "session/recorder.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kSourceDir = std::string(WK_SOURCE_DIR) + "/data/demo";
// Ends with a slash, so manifest file names are appended directly.
const std::string kSolutionsDir = kSourceDir + "/solutions/";

json readManifest() {
  std::ifstream in(kSolutionsDir + "manifest.json");
  // Parsing without exceptions turns a missing or malformed manifest into a discarded value. It
  // and a manifest without "levels" both give an empty array, which fails the tests below instead
  // of throwing.
  json manifest = json::parse(in, nullptr, false);
  if (manifest.is_discarded()) return json::array();
  return manifest.value("levels", json::array());
}

TEST(Replays, TheManifestHasOneSolutionForEveryLevelOfThePack) {
  std::string error;
  const auto plans = demo::readPlans(kSourceDir, error);
  ASSERT_TRUE(plans) << error;
  std::map<std::pair<int, int>, std::string> levels;
  for (const demo::LevelPlan& p : *plans) levels[{p.groupIndex, p.levelIndex}] = p.name;

  std::map<std::pair<int, int>, int> solutions;
  for (const json& e : readManifest()) {
    // Entries without a group or level get -1, which matches no plan and is reported as no such
    // level.
    const std::pair<int, int> at{e.value("group", -1), e.value("level", -1)};
    const std::string name = e.value("name", "");
    // Counted per place, so a place with two entries gives 2 and fails the check that each level
    // has exactly one solution.
    ++solutions[at];
    EXPECT_TRUE(levels.count(at) && levels[at] == name)
        << name << ": no such level in the pack at " << at.first << "/" << at.second;
    EXPECT_TRUE(fs::exists(kSolutionsDir + e.value("file", "?"))) << name << ": no events file";
  }
  for (const auto& [at, name] : levels)
    EXPECT_EQ(solutions[at], 1) << name << ": solutions in " << kSolutionsDir
                                << "manifest.json (record again: see the README)";
}

// Why the entry's replay does not show its level passed as recorded; empty when it does.
std::string replayProblem(const std::string& game, const scratch::Dir& work, const json& e) {
  const int group = e.value("group", -1), level = e.value("level", -1);
  const uint32_t frames = e.value("frames", 0u), saved = e.value("saved", 0u);
  const std::string pack = game + demo::kPackDirName + "/";
  // The progress file is written before the session runs, so the recorded input finds its level
  // open to choose.
  if (!session::writeStartingProgress(pack, group, level)) return "no starting progress";
  // Every entry writes the same trace and stdout files in the work directory, so each replay
  // overwrites the one before it.
  const std::string cmd = std::string(WK_DATA_TOOL) + " session " + game + " --input " +
                          kSolutionsDir + e.value("file", "?") + " --frames " +
                          std::to_string(frames) + " --trace " + work / "trace.jsonl" + " >" +
                          work / "stdout" + " 2>&1";
  const int status = std::system(cmd.c_str());
  // A session ended by a signal or by a non-zero exit status counts as a failure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the session command failed";

  std::ifstream trace(work / "trace.jsonl");
  uint32_t lines = 0;
  bool played = false;
  json end, last;
  // Each trace line is one frame, so the line count must equal the recorded frame count.
  for (std::string text; std::getline(trace, text);) {
    ++lines;
    last = json::parse(text, nullptr, false);
    if (last.is_discarded()) return "trace line " + std::to_string(lines) + " is not JSON";
    if (last["screen"] == int(screens::Play) && last["group"] == group &&
        last["levelIndex"] == level)
      played = true;
    // Only the first frame whose sim reports over is kept; later frames do not replace it.
    if (end.is_null() && last["sim"].is_object() && last["sim"]["over"] == true) end = last["sim"];
  }
  if (lines != frames) return "ran " + std::to_string(lines) + " frames";
  if (!played) return "never played the level";
  if (end.is_null()) return "the level never ended";
  // The saved count must match the recording exactly and reach the entry's needed count, which is
  // 1 when the entry does not give one.
  if (end["saved"] != saved || saved < e.value("needed", 1u))
    return "saved " + end["saved"].dump() + ", recorded " + std::to_string(saved);
  // The last frame of the trace must be back on the menu screen.
  if (last["screen"] != int(screens::Menu)) return "did not leave the results for the menu";

  packs::LevelPack progress;
  // The pack is loaded again after the run, so the entry reflects the progress file the session
  // wrote.
  packs::loadLevelPack(progress, pack);
  const packs::LevelEntry* entry =
      size_t(group) < progress.groups.size()
          ? packs::levelAt(progress.groups[size_t(group)].get(), uint32_t(level))
          : nullptr;
  if (!entry) return "the pack has no such level";
  // The saved percentage must match the recording, and a best time of 0 means no pass was stored.
  if (entry->mostSaved != e.value("percent", 0u) || entry->bestTime == 0)
    return "levels.sav records " + std::to_string(entry->mostSaved) + "% in " +
           std::to_string(entry->bestTime) + " s";
  return "";
}

TEST(Replays, EverySolutionPassesItsLevelThroughTheScreens) {
  // A fresh demo is written for the replays, separate from the one used by the other test suite.
  const scratch::Dir game("replay_game"), work("replay_work");
  demo::DemoOptions options;
  options.sourceDir = kSourceDir;
  options.outDir = game.path();
  std::string error;
  ASSERT_TRUE(demo::writeDemo(options, error)) << error;
  const json manifest = readManifest();
  ASSERT_FALSE(manifest.empty()) << "no solutions in " << kSolutionsDir;
  for (const json& e : manifest)
    EXPECT_EQ(replayProblem(game.path(), work, e), "")
        << e.value("name", "?") << " (" << e.value("file", "?") << ")";
}

}  // namespace
