// The level build from a fuzzed level file, graphics set, special background and
// odd table, then a few hundred ticks of play with a nuke, so that the simulation
// meets whatever terrain and trigger map the build made.
//
// Input: joinParts of {level file, GROUND file, VGAGR file, VGASPEC file, ODDTABLE.DAT,
// control}, control = {section, odd-table record (0xFF: none)}. The set and special
// background are stored under the numbers the chosen record names, so that a fuzzed
// record still meets the fuzzed set rather than a missing file.
#include <cstdint>
#include <string>

#include "archive/dat_archive.h"
#include "level/build.h"
#include "level/level_record.h"
#include "sim/sim.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = fuzz::splitParts(data, size, 6);
  const uint8_t section = parts[5].size() > 0 ? parts[5][0] : 0;
  const uint8_t odd = parts[5].size() > 1 ? parts[5][1] : 0xFF;

  uint32_t set = 0, special = 0;
  {
    auto file = archive::DatArchive::fromBytes({parts[0].begin(), parts[0].end()});
    if (auto bytes = file.fetchSection(section)) {
      level::LevelRecord record = level::parseLevelRecord(*bytes);
      set = record.graphicsSet;
      special = record.specialBackground;
    }
  }
  // Numbers past 9 name files with other characters; those builds meet a missing file.
  const std::string n = std::to_string(set < 10 ? set : 0);
  const std::string s = std::to_string(special >= 1 && special <= 10 ? special - 1 : 0);
  fuzz::writeScratch("level.dat", parts[0]);
  fuzz::writeScratch("GROUND" + n + "O.DAT", parts[1]);
  fuzz::writeScratch("VGAGR" + n + ".DAT", parts[2]);
  fuzz::writeScratch("VGASPEC" + s + ".DAT", parts[3]);
  fuzz::writeScratch("ODDTABLE.DAT", parts[4]);

  level::Level level;
  level::buildLevel(level, fuzz::scratchDir() + "level.dat", section, 0,
                    odd == 0xFF ? level::kNoOddTable : odd);
  for (int t = 0; t < 400; ++t) {
    if (t == 120) sim::startNuke(level);
    if (t % 7 == 0)
      sim::assignAtCursor(level, (t * 37) % 1600, (t * 11) % 160, 4 + (t % 3) * 4, {});
    if (sim::tickLevel(level, {})) break;
  }
  return 0;
}
