// Plays the demo levels through the simulation with the solution each level's source
// describes, and checks that it saves enough Wumpkins: a level design that cannot be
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
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

// Give `skill` to the Wumpkins in `state` standing in columns x0..x1 and facing `dir`
// (1 right, -1 left, 0 either), at most `times` of them, once `after` earlier steps
// are done.
struct Step {
  int32_t skill;
  int32_t state;
  int x0, x1;
  int dir;
  int times;
  int after = 0;  // this many steps before it must be used up first
};

// A step that gives nothing: it only waits until some Wumpkin matches.
constexpr int32_t kWait = 0;

struct Solution {
  const char* level;
  std::vector<Step> steps;
};

bool matches(const sim::Wumpkin* w, const Step& s) {
  if (w->state != s.state || int(w->x) < s.x0 || int(w->x) > s.x1) return false;
  if (s.dir == 1 && !w->facingRight) return false;
  if (s.dir == -1 && w->facingRight) return false;
  return true;
}

// Runs the level to its end; returns the number saved.
int play(level::Level& level, std::vector<Step> steps) {
  for (int tick = 0; tick < 20000; ++tick) {
    for (size_t i = 0; i < steps.size(); ++i) {
      Step& s = steps[i];
      bool ready = s.times > 0;
      for (int k = 0; k < s.after && ready; ++k) ready = steps[size_t(k)].times == 0;
      if (!ready) continue;
      for (sim::Wumpkin& candidate : level.creatures) {
        sim::Wumpkin* const w = &candidate;
        if (!matches(w, s)) continue;
        if (s.skill == kWait) {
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

  using namespace sim;
  const int Any = 0, R = 1, L = -1;
  const std::vector<Solution> solutions = {
      {"First steps", {}},
      {"Mind the gap", {{Builder, Walking, 248, 251, R, 1}}},
      {"Straight down", {{Digger, Walking, 188, 194, Any, 1}}},
      {"Solid wall", {{Basher, Walking, 190, 199, R, 1}}},
      {"Tall tower", {{Climber, Walking, 0, 1600, Any, 10}}},
      {"Long way down", {{Floater, Walking, 0, 250, Any, 10}}},
      {"Stand firm", {{Blocker, Walking, 240, 250, R, 1}}},
      {"Thin floor", {{Bomber, Walking, 150, 200, Any, 1}}},
      {"Under the hill", {{Miner, Walking, 228, 232, R, 1}}},
      {"Arrows", {{Basher, Walking, 190, 199, R, 1}}},
      {"Hot coals",
       {{Builder, Walking, 250, 252, R, 1},
        {Blocker, Walking, 200, 204, R, 1, 1},
        {Builder, Shrugging, 0, 1600, Any, 1, 1},
        {kWait, Shrugging, 0, 1600, Any, 1, 3},
        {Bomber, Blocking, 0, 1600, Any, 1, 4}}},
      {"Cold water",
       {{Builder, Walking, 250, 252, R, 1},
        {Blocker, Walking, 200, 204, R, 1, 1},
        {Builder, Shrugging, 0, 1600, Any, 1, 1},
        {kWait, Shrugging, 0, 1600, Any, 1, 3},
        {Bomber, Blocking, 0, 1600, Any, 1, 4}}},
      {"Steel floor", {{Digger, Walking, 44, 52, Any, 1}}},
      {"Crusher alley",
       {{Builder, Walking, 274, 276, R, 1},
        {Blocker, Walking, 230, 234, R, 1, 1},
        {Builder, Walking, 384, 388, R, 1, 1},
        {kWait, Shrugging, 380, 1600, Any, 1, 3},
        {Bomber, Blocking, 0, 1600, Any, 1, 4}}},
      {"Four doors", {}},
      {"Crystal island", {{Climber, Walking, 0, 1600, Any, 10}}},
      {"Rush hour", {}},
  };
  (void)L;

  packs::LevelPack pack;
  packs::loadLevelPack(pack, root.string() + "/" + demo::kPackDirName + "/");
  std::map<std::string, const packs::LevelEntry*> entries;
  for (const auto& g : pack.groups)
    for (const auto& e : g->levels) entries[e->name] = e.get();
  EXPECT_EQ(entries.size(), solutions.size()) << "a level has no solution here";
  for (const Solution& s : solutions) {
    SCOPED_TRACE(s.level);
    ASSERT_TRUE(entries.count(s.level));
    auto level = packs::openLevel(entries[s.level]);
    ASSERT_TRUE(level && level->valid());
    int saved = play(*level, s.steps);
    EXPECT_GE(saved, level->toSave) << "saved " << saved << " of " << level->totalCreatures;
  }
  for (auto& slot : gfx::mainData().creatures.slots) slot.reset();
}

}  // namespace
