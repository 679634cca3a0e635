// play: runs a level headless with recorded actions and writes a trace of every call.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "archive/dat_archive.h"
#include "commands.h"
#include "frames.h"
#include "gfx/main_data.h"
#include "level/build.h"
#include "level/level.h"
#include "platform/files.h"
#include "sim/sim.h"
#include "sim/trace.h"

namespace {

// The whole string must be consumed, but strtoll still allows a leading sign and whitespace. No
// errno check is made: an overflow saturates, so "99999999999999999999" becomes LLONG_MAX and is
// refused by every range check in this file.
std::optional<long long> parseInteger(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end != '\0') return std::nullopt;
  return v;
}

// Reads ACTIONS.json; prints the reason and returns nullopt when it is not usable.
std::optional<std::vector<sim::PlayAction>> readActions(const std::string& path) {
  auto bytes = platform::readFile(path);
  if (!bytes) {
    std::fprintf(stderr, "play: cannot read %s\n", path.c_str());
    return std::nullopt;
  }
  nlohmann::json doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    std::fprintf(stderr, "play: %s is not a JSON list\n", path.c_str());
    return std::nullopt;
  }
  std::vector<sim::PlayAction> actions;
  for (size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& e = doc[i];
    auto fail = [&](const char* why) {
      std::fprintf(stderr, "play: action %zu: %s\n", i, why);
      return std::nullopt;
    };
    auto integer = [&](const char* key) -> std::optional<int32_t> {
      if (!e.contains(key) || !e[key].is_number_integer()) return std::nullopt;
      return e[key].get<int32_t>();
    };
    if (!e.is_object()) return fail("not an object");
    const auto tick = integer("tick");
    // A tick must be a JSON integer of 1 or more; 0 and negative values are refused.
    if (!tick || *tick < 1) return fail("needs \"tick\" of 1 or more");
    if (!e.contains("op") || !e["op"].is_string()) return fail("needs \"op\"");
    sim::PlayAction a;
    a.tick = uint32_t(*tick);
    const std::string op = e["op"].get<std::string>();
    // Both assign ops share the skill check. Only "assign" also needs a position; "assignSelected"
    // leaves x and y unset.
    if (op == "assign" || op == "assignSelected") {
      const auto skill = integer("skill");
      if (!skill || !sim::isActionSkill(*skill)) return fail("unknown skill code");
      a.skill = *skill;
      if (op == "assign") {
        const auto x = integer("x"), y = integer("y");
        if (!x || !y) return fail("assign needs \"x\" and \"y\"");
        a.op = sim::PlayAction::Assign;
        a.x = *x;
        a.y = *y;
      } else {
        a.op = sim::PlayAction::AssignSelected;
      }
    } else if (op == "nuke") {
      a.op = sim::PlayAction::Nuke;
    } else if (op == "rate") {
      const auto delta = integer("delta");
      if (!delta) return fail("rate needs \"delta\"");
      a.op = sim::PlayAction::Rate;
      a.delta = *delta;
    } else if (op == "hold") {
      if (!e.contains("key") || !e["key"].is_string() || !e.contains("down") ||
          !e["down"].is_boolean()) {
        return fail("hold needs \"key\" and \"down\"");
      }
      const std::string key = e["key"].get<std::string>();
      // Only the two select keys can be held; `down` records whether the key is pressed or
      // released.
      if (key != "selectL" && key != "selectR") return fail("key must be selectL or selectR");
      a.op = sim::PlayAction::Hold;
      a.selectRight = key == "selectR";
      a.down = e["down"].get<bool>();
    } else {
      return fail("unknown op");
    }
    actions.push_back(a);
  }
  return actions;
}

}  // namespace

int cmdPlay(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::string mainPath, actionsPath, tracePath, framesDir;
  uint32_t oddTable = level::kNoOddTable;
  long long maxTicks = 1000000;  // far beyond any time limit; a guard against endless runs
  long long every = 0;
  std::optional<long long> fatalFall, pick;
  bool noPriority = false;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // value() moves `i` past the value it returns, so the outer loop does not see that value again
    // as an argument.
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "play: %s needs a value\n", a.c_str());
        return nullptr;
      }
      return &args[++i];
    };
    // Both bounds are inclusive. An out-of-range or malformed value prints its flag and returns
    // nullopt, which the callers turn into status 2.
    auto number = [&](long long lo, long long hi) -> std::optional<long long> {
      const std::string* v = value();
      if (!v) return std::nullopt;
      auto n = parseInteger(*v);
      if (!n || *n < lo || *n > hi) {
        std::fprintf(stderr, "play: bad value for %s: %s\n", a.c_str(), v->c_str());
        return std::nullopt;
      }
      return n;
    };
    // The nested conditional picks which string the value goes into.
    if (a == "--main" || a == "--actions" || a == "--trace" || a == "--frames") {
      const std::string* v = value();
      if (!v) return 2;
      (a == "--main" ? mainPath : a == "--actions" ? actionsPath : a == "--trace" ? tracePath : framesDir) = *v;
    } else if (a == "--odd-table") {
      auto n = number(0, 0xFFFFFFFFll);
      if (!n) return 2;
      oddTable = uint32_t(*n);
    } else if (a == "--max-ticks") {
      auto n = number(1, 0xFFFFFFFFll);
      if (!n) return 2;
      maxTicks = *n;
    } else if (a == "--every") {
      auto n = number(1, 0xFFFFFFFFll);
      if (!n) return 2;
      every = *n;
    } else if (a == "--fatal-fall") {
      // fatalFall and pick stay unset unless given, so run.options keeps its own defaults for
      // them.
      if (!(fatalFall = number(INT32_MIN, INT32_MAX))) return 2;
    } else if (a == "--pick") {
      if (!(pick = number(INT32_MIN, INT32_MAX))) return 2;
    } else if (a == "--no-priority") {
      noPriority = true;
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "play: unknown option %s\n", a.c_str());
      return 2;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2 || mainPath.empty() || tracePath.empty()) {
    std::fprintf(stderr, "play: needs LEVELFILE SECTION --main MAINDAT --trace OUT.jsonl\n");
    return 2;
  }
  const auto section = parseInteger(positional[1]);
  if (!section || *section < 0 || *section > 0xFFFF) {
    std::fprintf(stderr, "play: bad section %s\n", positional[1].c_str());
    return 2;
  }
  // --frames alone means a frame after every call, while --every without --frames is refused.
  if (!framesDir.empty() && every == 0) every = 1;
  if (framesDir.empty() && every != 0) {
    std::fprintf(stderr, "play: --every needs --frames\n");
    return 2;
  }

  std::vector<sim::PlayAction> actions;
  if (!actionsPath.empty()) {
    auto read = readActions(actionsPath);
    if (!read) return 1;
    actions = std::move(*read);
  }

  // The creature animations carry the frame counts and heights the rules use.
  {
    // Section 0 of the main archive is loaded before the level is built. The archive object lives
    // only inside this block.
    archive::DatArchive mainDat(mainPath);
    auto section0 = mainDat.fetchSection(0);
    if (!section0) {
      std::fprintf(stderr, "play: cannot read section 0 of %s\n", mainPath.c_str());
      return 1;
    }
    gfx::loadCreatureAnimations(*section0);
  }

  level::Level level;
  // The music track is fixed at 0 here.
  level::buildLevel(level, positional[0], uint32_t(*section), 0, oddTable);
  // A level that is not valid only triggers a warning: the run goes on and still writes a trace.
  if (!level.valid()) {
    std::fprintf(stderr, "play: the level was not built completely; it ends at once\n");
  }

  // The trace is opened only after the level is built, and an existing file is truncated.
  std::ofstream out(tracePath, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "play: cannot write %s\n", tracePath.c_str());
    return 1;
  }
  bool framesOk = true;
  sim::PlayRun run;
  run.maxTicks = uint32_t(maxTicks);
  if (fatalFall) run.options.fatalFallHeight = int32_t(*fatalFall);
  if (pick) run.options.pickDistance = int32_t(*pick);
  if (noPriority) run.options.selectionPriority = false;
  // The checksum is a standard zlib CRC-32. crc32(0, Z_NULL, 0) supplies its initial value.
  run.crc = [](std::span<const uint8_t> bytes) {
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), bytes.data(), uInt(bytes.size())));
  };
  // Each trace line ends in a newline, giving one JSON record per line.
  run.line = [&out](const std::string& line) { out << line << '\n'; };
  if (!framesDir.empty()) {
    if (framesDir.back() != '/') framesDir += '/';
    std::error_code ec;
    std::filesystem::create_directories(framesDir, ec);
    // With every = 10, frames are written after calls 10, 20, and so on, plus the last call. A
    // failed frame only sets framesOk, so the run still finishes.
    run.afterCall = [&](uint32_t n, bool last) {
      if ((n % uint64_t(every) == 0 || last) && !writeLevelFrame(level, framesDir, n)) {
        framesOk = false;
      }
    };
  }
  const uint32_t calls = sim::playLevel(level, actions, run);
  // Flushing before the state check catches write errors still held in the stream's buffer.
  out.flush();
  if (!out) {
    std::fprintf(stderr, "play: writing %s failed\n", tracePath.c_str());
    return 1;
  }
  // A failed frame is reported only after the trace is known to be complete.
  if (!framesOk) {
    std::fprintf(stderr, "play: some frames could not be written to %s\n", framesDir.c_str());
    return 1;
  }
  // The summary reads the counts the run left in the level.
  std::printf("%u calls; saved %d of %d (%d needed)\n", calls, level.creaturesSaved,
              level.totalCreatures, level.toSave);
  return 0;
}
