/*
 * Runs a level headlessly and writes its state as JSON lines. playLevel swaps the audio effect
 * hook for one that collects requested sound numbers, then orders the actions by tick. For each
 * call of tickLevel it first applies that tick's actions through applyPlayAction and emits an
 * action line for each. After the call it emits one tick line built by appendLevelState, with a
 * terrain checksum from terrainBytes when a crc function is given. The previous hook is put back
 * after the loop.
 */
#include "sim/trace.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

#include "audio/audio.h"
#include "sim/sim.h"

namespace sim {

namespace {
const char* jsonBool(bool b) { return b ? "true" : "false"; }
}  // namespace

// A code passes when it is SelectOnly or skillPanelIndex gives it a nonzero index; any code with
// index 0 is refused.
bool isActionSkill(int32_t code) { return code == SelectOnly || skillPanelIndex(code) != 0; }

bool applyPlayAction(level::Level& level, const PlayAction& a, Options& options) {
  // An op value outside the enumerators leaves the switch and gives false; Nuke and Rate always
  // report true.
  switch (a.op) {
    case PlayAction::Assign: return assignAtCursor(level, a.x, a.y, a.skill, options);
    case PlayAction::AssignSelected: return assignToSelected(level, a.skill, options);
    case PlayAction::Nuke: startNuke(level); return true;
    case PlayAction::Rate: changeReleaseRate(level, a.delta); return true;
    case PlayAction::Hold:
      (a.selectRight ? options.selectRightHeld : options.selectLeftHeld) = a.down;
      return true;
  }
  return false;
}

std::vector<uint8_t> terrainBytes(const level::Level& level) {
  std::vector<uint8_t> out;
  if (!level.terrain) return out;
  const platform::Surface& s = *level.terrain;
  // Clamped to the smaller of the level size and the surface size, so a full surface gives 1600 *
  // 160 * 2 = 512000 bytes and a smaller one gives fewer.
  const int w = std::min(level::kLevelWidth, s.width());
  const int h = std::min(level::kLevelHeight, s.height());
  out.resize(size_t(w) * size_t(h) * 2);
  uint8_t* dst = out.data();
  for (int y = 0; y < h; ++y) {
    // Rows are found by stride, which may exceed the width; only the first w pixels of each row
    // are taken, so any padding is dropped.
    const uint16_t* row = s.data() + size_t(y) * size_t(s.strideInPixels());
    // On a little-endian host a row's memory already has the wanted byte order and is copied
    // whole; otherwise each pixel is split low byte first, so 0x1234 becomes 0x34, 0x12.
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(dst, row, size_t(w) * 2);
      dst += size_t(w) * 2;
    } else {
      for (int x = 0; x < w; ++x) {
        *dst++ = uint8_t(row[x] & 0xFF);
        *dst++ = uint8_t(row[x] >> 8);
      }
    }
  }
  return out;
}

std::string actionTraceLine(size_t index, uint32_t tick, bool result) {
  // index is the action's position in the caller's list, not its place in the order of
  // application.
  return "{\"action\":" + std::to_string(index) + ",\"tick\":" + std::to_string(tick) +
         ",\"result\":" + jsonBool(result) + "}";
}

void appendLevelState(std::string& s, const level::Level& level, bool over,
                      const std::vector<unsigned>* sounds, std::optional<uint32_t> terrainCrc) {
  // Every member this lambda writes starts with a comma, which is why "over" is written first
  // without one.
  auto num = [&](const char* key, int64_t v) {
    s += ",\"";
    s += key;
    s += "\":";
    s += std::to_string(v);
  };
  s += "\"over\":";
  s += jsonBool(over);
  num("timeLeft", level.timeLeftTicks);
  num("toRelease", level.toRelease);
  num("out", level.creaturesOut);
  num("saved", level.creaturesSaved);
  num("rate", level.releaseRate);
  num("releaseCountdown", level.releaseCountdown);
  num("startCountdown", level.startCountdown);
  num("nextEntrance", level.nextEntrance);
  s += ",\"nuking\":";
  s += jsonBool(level.nuking != 0);
  s += ",\"skills\":[";
  for (size_t i = 0; i < level.skillCounts.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(level.skillCounts[i]);
  }
  s += "],\"selected\":";
  // The position of the selected Wumpkin in creature order; it stays -1, written as null, when
  // nothing is selected or the pointer matches no Wumpkin.
  int64_t selected = -1;
  int64_t index = 0;
  for (const Wumpkin& w : level.creatures) {
    if (&w == level.selectedCreature) selected = index;
    ++index;
  }
  s += selected < 0 ? "null" : std::to_string(selected);
  if (sounds) {
    s += ",\"sounds\":[";
    for (size_t i = 0; i < sounds->size(); ++i) {
      if (i) s += ',';
      const char* name = audio::soundName((*sounds)[i]);
      s += '"';
      // A sound number without a name is written as "?".
      s += name ? name : "?";
      s += '"';
    }
    s += ']';
  }
  s += ",\"objects\":[";
  for (size_t i = 0; i < level.objects.size(); ++i) {
    if (i) s += ',';
    // Empty slots are written as null, so each position in the array stays equal to its slot
    // index.
    s += level.objects[i] ? std::to_string(level.objects[i]->frame) : "null";
  }
  s += "],\"w\":[";
  bool first = true;
  for (const Wumpkin& w : level.creatures) {
    if (!first) s += ',';
    first = false;
    // Widened to int64_t so the bool fields print as 0 or 1; the order of this array is the order
    // of the fields in the trace.
    const int64_t fields[] = {w.x,          w.y,           w.state,       w.facingRight,
                              w.frame,      w.dx,          w.fallCounter, w.bricksLaid,
                              w.bombCountdown, w.isClimber, w.isFloater,   w.cellBelow,
                              w.cellAhead};
    s += '[';
    for (size_t i = 0; i < std::size(fields); ++i) {
      if (i) s += ',';
      s += std::to_string(fields[i]);
    }
    s += ']';
  }
  s += "],\"terrainCrc\":";
  s += terrainCrc ? std::to_string(*terrainCrc) : "null";
}

std::string tickTraceLine(const level::Level& level, uint32_t n, bool over,
                          const std::vector<unsigned>& sounds, std::optional<uint32_t> terrainCrc) {
  std::string s;
  s.reserve(256);
  // The comma follows the tick member because appendLevelState begins with "over" and adds no
  // leading comma of its own.
  s += "{\"t\":" + std::to_string(n) + ',';
  appendLevelState(s, level, over, &sounds, terrainCrc);
  s += '}';
  return s;
}

uint32_t playLevel(level::Level& level, const std::vector<PlayAction>& actions, const PlayRun& run) {
  std::vector<unsigned> sounds;
  auto& hook = audio::audioState().onEffectRequested;
  // The old hook is moved out and restored before returning, so sounds are collected only during
  // this run; the capture of sounds by reference does not outlive it.
  auto previousHook = std::move(hook);
  hook = [&sounds](unsigned number) { sounds.push_back(number); };

  // Action indices by tick, list order kept among those of one tick.
  std::vector<size_t> order(actions.size());
  std::iota(order.begin(), order.end(), size_t(0));
  // stable_sort keeps list order among actions that share a tick.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return actions[a].tick < actions[b].tick; });
  size_t nextAction = 0;
  Options options = run.options;

  uint32_t n = 0;
  while (n < run.maxTicks) {
    ++n;
    while (nextAction < order.size() && actions[order[nextAction]].tick < n) ++nextAction;
    for (; nextAction < order.size() && actions[order[nextAction]].tick == n; ++nextAction) {
      const size_t i = order[nextAction];
      const bool result = applyPlayAction(level, actions[i], options);
      if (run.line) run.line(actionTraceLine(i, n, result));
    }
    // Cleared after the actions, so the tick line lists only sounds requested inside tickLevel;
    // any sound an action requested is dropped.
    sounds.clear();
    const bool over = tickLevel(level, options);
    std::optional<uint32_t> crc;
    if (level.terrain && run.crc) crc = run.crc(terrainBytes(level));
    if (run.line) run.line(tickTraceLine(level, n, over, sounds, crc));
    // With maxTicks 0 the loop never runs and 0 is returned; otherwise last is true on exactly the
    // final call.
    const bool last = over || n == run.maxTicks;
    if (run.afterCall) run.afterCall(n, last);
    if (over) break;
  }
  hook = std::move(previousHook);
  return n;
}

}  // namespace sim
