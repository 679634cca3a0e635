// record: writes the demo program into GAMEDIR from the demo sources, plays every level
// there through the game's screens as its plan says, and keeps each run that passes as
// an events file in OUTDIR with a manifest of them all.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "commands.h"
#include "demo/demo.h"
#include "demo/pack.h"
#include "demo/plan.h"
#include "session/recorder.h"
#include "shell/shell.h"
#include "writers/file_out.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* kUsage = "usage: wumpkins-data record GAMEDIR --source DIR --out DIR\n";

// "Mind the gap" -> "mind-the-gap".
std::string slug(const std::string& name) {
  // Runs of anything other than a lowercase letter or digit become one dash, leading ones are
  // dropped, and capitals are lowered first. For example, "Mind the gap!" gives "mind-the-gap-",
  // and the trailing dash is stripped below. A name with no letters or digits at all becomes
  // "level".
  std::string s;
  for (char c : name) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c >= 'A' && c <= 'Z') {
      s += char(c - 'A' + 'a');
    } else if (word) {
      s += c;
    } else if (!s.empty() && s.back() != '-') {
      s += '-';
    }
  }
  while (!s.empty() && s.back() == '-') s.pop_back();
  return s.empty() ? "level" : s;
}

bool writeText(const std::string& path, const std::string& text) {
  return writers::writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Built by hand rather than dumped whole, so that the comment lines and each level entry stand on
// their own lines. Each entry itself is dumped compactly on one line.
std::string manifestText(const std::vector<json>& entries) {
  std::string text =
      "{\n"
      "  \"comment\": [\n"
      "    \"Written by wumpkins-data record: each level's solution played through the menu,\",\n"
      "    \"the preview and the play screen. A run starts from the progress where the levels\",\n"
      "    \"before its level in the group are passed, and shows the menu again in its last "
      "frame.\"\n"
      "  ],\n"
      "  \"levels\": [";
  for (size_t i = 0; i < entries.size(); ++i) {
    // Only the first entry goes without a leading comma.
    text += i ? ",\n    " : "\n    ";
    text += entries[i].dump();
  }
  return text + "\n  ]\n}\n";
}

}  // namespace

int cmdRecord(const std::vector<std::string>& args) {
  std::string gameDir, sourceDir, outDir;
  for (size_t i = 0; i < args.size(); ++i) {
    // A flag that is the last argument has no value. It falls through to the final branch and
    // prints the usage, as does a second positional argument.
    if ((args[i] == "--source" || args[i] == "--out") && i + 1 < args.size()) {
      (args[i] == "--source" ? sourceDir : outDir) = args[i + 1];
      ++i;
    } else if (gameDir.empty() && args[i].rfind("--", 0) != 0) {
      gameDir = args[i];
    } else {
      std::fprintf(stderr, "%s", kUsage);
      return 2;
    }
  }
  if (gameDir.empty() || sourceDir.empty() || outDir.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  // Later paths are built by plain concatenation onto gameDir, such as gameDir + "config.sav", so
  // it must end in a slash.
  if (gameDir.back() != '/') gameDir += '/';

  std::string error;
  demo::DemoOptions options;
  options.sourceDir = sourceDir;
  options.outDir = gameDir;
  // The demo program is written into GAMEDIR before anything is played, so every run uses data
  // freshly built from the sources.
  if (!demo::writeDemo(options, error)) {
    std::fprintf(stderr, "record: %s\n", error.c_str());
    return 1;
  }
  // Solutions are played with the default settings, as a new player has them.
  std::error_code ec;
  // The error code is ignored because a missing settings file is the normal case.
  fs::remove(gameDir + "config.sav", ec);
  const auto plans = demo::readPlans(sourceDir, error);
  if (!plans) {
    std::fprintf(stderr, "record: %s\n", error.c_str());
    return 1;
  }
  fs::create_directories(outDir, ec);
  const std::string packDir = gameDir + demo::kPackDirName + "/";

  std::vector<json> entries;
  std::set<std::string> written;
  int failed = 0;
  for (size_t i = 0; i < plans->size(); ++i) {
    const demo::LevelPlan& plan = (*plans)[i];
    char number[8];
    // The number is the plan's position counted from 1, for example "03" for the third plan.
    // Together with the slug it gives names like "03-mind-the-gap.json".
    std::snprintf(number, sizeof number, "%02u", unsigned(i + 1));
    const std::string file = std::string(number) + "-" + slug(plan.name) + ".json";
    // A level that fails is counted and skipped, so the remaining levels are still recorded.
    const auto s = session::recordSolution(gameDir, packDir, plan, error);
    if (!s) {
      ++failed;
      std::printf("%s %s/%s: NOT RECORDED: %s\n", number, plan.group.c_str(), plan.name.c_str(),
                  error.c_str());
      continue;
    }
    if (!writeText((fs::path(outDir) / file).string(), session::eventsText(s->events))) {
      ++failed;
      std::printf("%s %s/%s: cannot write %s\n", number, plan.group.c_str(), plan.name.c_str(),
                  file.c_str());
      continue;
    }
    // Remembers each file written in this run, for the cleanup of stale files below.
    written.insert(file);
    std::printf("%s %s/%s: passed, saved %u of %u (%u needed) in %u frames\n", number,
                plan.group.c_str(), plan.name.c_str(), s->saved, s->total, s->needed, s->frames);
    // Flushes so that progress shows as each level finishes even when stdout is a pipe.
    std::fflush(stdout);
    json entry;
    entry["group"] = s->groupIndex;
    entry["level"] = s->levelIndex;
    entry["name"] = s->name;
    entry["file"] = file;
    entry["frames"] = s->frames;
    entry["total"] = s->total;
    entry["needed"] = s->needed;
    entry["saved"] = s->saved;
    entry["percent"] = s->percent;
    entry["passed"] = s->passed;
    entries.push_back(std::move(entry));
  }
  shell::resetProcessState();

  // Solutions of levels that are gone or renamed go too.
  const std::regex solutionName("[0-9][0-9]-.*\\.json");
  // Removes every two-digit numbered solution not written in this run. This includes the old file
  // of a level that failed this time. manifest.json does not match the pattern and is kept.
  for (const auto& e : fs::directory_iterator(outDir, ec)) {
    const std::string name = e.path().filename().string();
    if (std::regex_match(name, solutionName) && !written.count(name)) fs::remove(e.path(), ec);
  }
  // The manifest is written even when some levels failed, and it lists only the runs that were
  // recorded.
  if (!writeText((fs::path(outDir) / "manifest.json").string(), manifestText(entries))) {
    std::fprintf(stderr, "record: cannot write the manifest in %s\n", outDir.c_str());
    return 1;
  }
  if (failed) {
    std::printf("%d of %zu levels not recorded\n", failed, plans->size());
    return 1;
  }
  std::printf("%zu levels recorded\n", plans->size());
  return 0;
}
