#pragma once
// A headless run of a level with recorded player actions, described call by call as
// one JSON object per line. The data tool's play command and the trace tests share it.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "level/level.h"
#include "sim/sim.h"

namespace sim {

struct PlayAction {
  enum Op { Assign, AssignSelected, Nuke, Rate, Hold };
  uint32_t tick = 0;  // applied just before this call of tickLevel (counted from 1)
  Op op = Nuke;
  int32_t x = 0, y = 0;  // Assign: level coordinates
  int32_t skill = 0;     // Assign, AssignSelected: skill code
  int32_t delta = 0;     // Rate
  bool selectRight = false;  // Hold: Select R rather than Select L
  bool down = false;         // Hold
};

// The skill codes an action may name: the eight skills and SelectOnly.
bool isActionSkill(int32_t code);
// Applies one action; the result of the rule it calls (true for those without one).
// A Hold action changes the held keys in `options`.
bool applyPlayAction(level::Level& level, const PlayAction& action, Options& options);

// The terrain as little-endian 16-bit values row by row (1600 x 160); empty without terrain.
std::vector<uint8_t> terrainBytes(const level::Level& level);

std::string actionTraceLine(size_t index, uint32_t tick, bool result);
// The level's state as JSON members without the braces, from "over" to "terrainCrc"
// (null when absent). With `sounds`, their names follow "selected".
void appendLevelState(std::string& s, const level::Level& level, bool over,
                      const std::vector<unsigned>* sounds, std::optional<uint32_t> terrainCrc);
// The state after call n. terrainCrc is written as null when absent.
std::string tickTraceLine(const level::Level& level, uint32_t n, bool over,
                          const std::vector<unsigned>& sounds, std::optional<uint32_t> terrainCrc);

struct PlayRun {
  uint32_t maxTicks = 0;
  std::function<uint32_t(std::span<const uint8_t>)> crc;  // of terrainBytes
  std::function<void(const std::string&)> line;           // receives each trace line
  std::function<void(uint32_t n, bool last)> afterCall;   // optional
  Options options;  // at the start; Hold actions change the held keys
};
// Calls tickLevel until it returns true or maxTicks calls have run, applying the
// actions (sorted by nothing: list order among those of the same tick) before their
// call. Returns the number of calls made.
uint32_t playLevel(level::Level& level, const std::vector<PlayAction>& actions, const PlayRun& run);

}  // namespace sim
