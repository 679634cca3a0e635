#pragma once
// How each demo level is meant to be solved, as steps a player (or a test) can follow:
// the "plan" of every level in data/demo/pack/levels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace demo {

// Give `skill` (a sim::SkillCode, or kPlanWait) to Wumpkins in `state` standing in
// columns x0..x1 and facing `dir` (1 right, -1 left, 0 either), `times` of them, once
// the first `after` steps of the plan are used up.
struct PlanStep {
  int32_t skill = 0;
  int32_t state = 0;
  int x0 = 0, x1 = 0;
  int dir = 0;
  int times = 1;
  int after = 0;
};

// A step that gives nothing: it only waits until some Wumpkin matches.
inline constexpr int32_t kPlanWait = 0;

struct LevelPlan {
  std::string group;  // the group's name
  int groupIndex = 0;
  int levelIndex = 0;  // within the group
  std::string name;
  std::vector<PlanStep> steps;
};

// Every level's plan in pack order; nullopt with a reason when a level has none or a
// step does not parse.
std::optional<std::vector<LevelPlan>> readPlans(const std::string& sourceDir, std::string& error);

}  // namespace demo
