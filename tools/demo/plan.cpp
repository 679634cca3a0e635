/*
 * Reads the same pack.json and level files the pack is built from, but takes only each level's
 * "plan": an array of steps. Each step names a skill, a Wumpkin state and a column range, with an
 * optional direction, count and ordering constraint. Skill and state names are matched against two
 * fixed tables of codes. readPlans walks files and levels in pack order and stops at the first
 * problem, giving nullopt and a message instead of a partial list.
 */
#include "demo/plan.h"

#include <nlohmann/json.hpp>

#include "level/wumpkin.h"
#include "sim/sim.h"
#include "demo/art.h"

namespace demo {

namespace {

using nlohmann::json;

// Parsing with exceptions off yields a discarded value on bad JSON, which becomes nullopt and a
// message in error.
std::optional<json> readJson(const std::string& path, std::string& error) {
  auto text = readText(path);
  if (!text) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    error = path + " is not JSON";
    return std::nullopt;
  }
  return j;
}

// Pairs a name used in the plan JSON with the number the simulator or level code uses for it.
struct Named {
  const char* name;
  int32_t code;
};

// Names must match exactly. "wait" maps to kPlanWait, a step that gives no skill.
constexpr Named kSkills[] = {
    {"climber", sim::Climber}, {"floater", sim::Floater}, {"bomber", sim::Bomber},
    {"blocker", sim::Blocker}, {"builder", sim::Builder}, {"basher", sim::Basher},
    {"miner", sim::Miner},     {"digger", sim::Digger},   {"wait", kPlanWait},
};

constexpr Named kStates[] = {
    {"walking", level::Walking},     {"jumping", level::Jumping},
    {"building", level::Building},   {"shrugging", level::Shrugging},
    {"bashing", level::Bashing},     {"mining", level::Mining},
    {"digging", level::Digging},     {"blocking", level::Blocking},
    {"climbing", level::Climbing},   {"hoisting", level::Hoisting},
    {"floating", level::Floating},   {"falling", level::Falling},
    {"ohno", level::OhNo},
};

// A linear scan that returns the code of the first entry with an equal name. Taking the array by
// reference keeps its length N.
template <size_t N>
std::optional<int32_t> lookUp(const Named (&table)[N], const std::string& name) {
  for (const Named& n : table)
    if (name == n.name) return n.code;
  return std::nullopt;
}

// The step fails, echoed whole in error, if skill or state is missing or unknown, or if x is not
// an array of two integers. A dir other than "right" or "left" (or none) means either direction.
// times defaults to 1 and after to 0. Their ranges are checked by readPlans, which knows the
// plan's length.
std::optional<PlanStep> step(const json& j, std::string& error) {
  PlanStep s;
  auto skill = lookUp(kSkills, j.value("skill", ""));
  auto state = lookUp(kStates, j.value("state", ""));
  const json x = j.value("x", json::array());
  if (!skill || !state || !x.is_array() || x.size() != 2 || !x[0].is_number_integer() ||
      !x[1].is_number_integer()) {
    error = "a step needs a skill, a state and x [from, to]: " + j.dump();
    return std::nullopt;
  }
  s.skill = *skill;
  s.state = *state;
  s.x0 = x[0];
  s.x1 = x[1];
  const std::string dir = j.value("dir", "");
  s.dir = dir == "right" ? 1 : dir == "left" ? -1 : 0;
  s.times = j.value("times", 1);
  s.after = j.value("after", 0);
  return s;
}

}  // namespace

// Walks levelFiles and their levels in the same order as writePack. groupIndex is therefore the
// file's position in levelFiles, and levelIndex the level's position within its file, matching the
// packs built from them.
std::optional<std::vector<LevelPlan>> readPlans(const std::string& sourceDir, std::string& error) {
  const std::string src = sourceDir + "/pack/";
  auto pack = readJson(src + "pack.json", error);
  if (!pack) return std::nullopt;
  std::vector<LevelPlan> out;
  int groupIndex = 0;
  for (const auto& f : pack->value("levelFiles", json::array())) {
    auto file = readJson(src + f.get<std::string>(), error);
    if (!file) return std::nullopt;
    int levelIndex = 0;
    for (const auto& l : file->value("levels", json::array())) {
      LevelPlan plan;
      plan.group = file->value("group", "");
      plan.groupIndex = groupIndex;
      plan.levelIndex = levelIndex++;
      plan.name = l.value("name", "");
      if (!l.contains("plan") || !l["plan"].is_array()) {
        error = "level '" + plan.name + "' has no plan";
        return std::nullopt;
      }
      for (const auto& j : l["plan"]) {
        auto s = step(j, error);
        if (!s) {
          // step's message gets the level's name in front.
          error = "level '" + plan.name + "': " + error;
          return std::nullopt;
        }
        plan.steps.push_back(*s);
      }
      // Checked once all steps are parsed. after may equal the number of steps but not exceed it,
      // and times must be at least 1. With 3 steps, after may be 0 to 3.
      for (const PlanStep& s : plan.steps)
        if (s.after < 0 || size_t(s.after) > plan.steps.size() || s.times < 1) {
          error = "level '" + plan.name + "': a step's times or after is out of range";
          return std::nullopt;
        }
      out.push_back(std::move(plan));
    }
    ++groupIndex;
  }
  return out;
}

}  // namespace demo
