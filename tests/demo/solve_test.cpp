// Plays the demo levels through the simulation with the plan each level's source
// gives, and checks that it saves enough Wumpkins: a level design that cannot be
// solved with its skill stock fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "archive/dat_archive.h"
#include "audio/audio.h"
#include "gfx/main_data.h"
#include "gfx/palette.h"
#include "packs/packs.h"
#include "sim/sim.h"
#include "demo/demo.h"
#include "demo/pack.h"
#include "demo/plan.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

bool matches(const sim::Wumpkin* w, const demo::PlanStep& s) {
  if (w->state != s.state || int(w->x) < s.x0 || int(w->x) > s.x1) return false;
  if (s.dir == 1 && !w->facingRight) return false;
  if (s.dir == -1 && w->facingRight) return false;
  return true;
}

// Runs the level to its end; returns the number saved.
int play(level::Level& level, std::vector<demo::PlanStep> steps) {
  for (int tick = 0; tick < 20000; ++tick) {
    for (size_t i = 0; i < steps.size(); ++i) {
      demo::PlanStep& s = steps[i];
      bool ready = s.times > 0;
      for (int k = 0; k < s.after && ready; ++k) ready = steps[size_t(k)].times == 0;
      if (!ready) continue;
      for (sim::Wumpkin& candidate : level.creatures) {
        sim::Wumpkin* const w = &candidate;
        if (!matches(w, s)) continue;
        if (s.skill == demo::kPlanWait) {
          --s.times;
          break;
        }
        level.selectedCreature = w;
        // Refused (say, already a climber): try the next.
        if (sim::assignToSelected(level, s.skill, {})) {
          --s.times;
          break;
        }
      }
    }
    if (sim::tickLevel(level, {})) break;
  }
  return level.creaturesSaved;
}

TEST(DemoSolutions, EveryLevelCanBeSolvedWithItsSkills) {
  const scratch::Dir tmp("solve");
  const fs::path& root = tmp.root();
  demo::DemoOptions options;
  options.sourceDir = std::string(WK_SOURCE_DIR) + "/data/demo";
  options.outDir = root.string();
  std::string error;
  ASSERT_TRUE(demo::writeDemo(options, error)) << error;
  audio::resetAudio();
  // The states wrap their frames at the animation lengths, so the animations must be loaded.
  archive::DatArchive mainDat(root.string() + "/main.dat");
  auto section0 = mainDat.fetchSection(0);
  ASSERT_TRUE(section0);
  gfx::loadCreatureAnimations(*section0);

  std::string planError;
  const auto plans = demo::readPlans(options.sourceDir, planError);
  ASSERT_TRUE(plans) << planError;

  packs::LevelPack pack;
  packs::loadLevelPack(pack, root.string() + "/" + demo::kPackDirName + "/");
  std::map<std::string, const packs::LevelEntry*> entries;
  for (const auto& g : pack.groups)
    for (const auto& e : g->levels) entries[e->name] = e.get();
  EXPECT_EQ(entries.size(), plans->size()) << "two levels share a name";
  for (const demo::LevelPlan& s : *plans) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(entries.count(s.name));
    auto level = packs::openLevel(entries[s.name]);
    ASSERT_TRUE(level && level->valid());
    int saved = play(*level, s.steps);
    EXPECT_GE(saved, level->toSave) << "saved " << saved << " of " << level->totalCreatures;
  }
  for (auto& slot : gfx::mainData().creatures.slots) slot.reset();
}

}  // namespace
