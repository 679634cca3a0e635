#pragma once
// The demo data written from a copy of its sources with the easy group's levels edited,
// for session tests that need a level made to show their case.
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "demo/demo.h"
#include "support/scratch.h"

namespace sessiontest {

// Selects the constructor that edits the whole list of the easy group's levels.
struct EditLevels {};

struct ChangedDemo : scratch::Dir {
  // `change` edits the first level.
  explicit ChangedDemo(const std::function<void(nlohmann::json& level)>& change)
      : ChangedDemo(EditLevels{}, [&change](nlohmann::json& levels) { change(levels[0]); }) {}
  // `change` edits the array of levels (their order is the group's).
  ChangedDemo(EditLevels, const std::function<void(nlohmann::json& levels)>& change)
      : scratch::Dir("changed") {
    const std::string source = path() + "source";
    std::filesystem::copy(demo::defaultDemoSourceDir(), source,
                          std::filesystem::copy_options::recursive);
    const std::string levels = source + "/pack/levels/easy.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(levels));
    change(doc["levels"]);
    std::ofstream(levels) << doc.dump(1);
    demo::DemoOptions options;
    options.sourceDir = source;
    options.outDir = game();
    written = demo::writeDemo(options, error);
  }
  // The program directory; the pack is game() + "demo/".
  std::string game() const { return path() + "game/"; }
  bool written = false;
  std::string error;
};

}  // namespace sessiontest
