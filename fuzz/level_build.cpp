// The level build from a fuzzed level file, graphics set, special background and
// odd table, then a few hundred ticks of play with a nuke, so that the simulation
// meets whatever terrain and trigger map the build made.
#include <cstdint>

#include "level/build.h"
#include "sim/sim.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = fuzz::splitParts(data, size, 6);
  fuzz::writeScratch("level.dat", parts[0]);
  fuzz::writeScratch("GROUND0O.DAT", parts[1]);
  fuzz::writeScratch("VGAGR0.DAT", parts[2]);
  fuzz::writeScratch("VGASPEC0.DAT", parts[3]);
  fuzz::writeScratch("ODDTABLE.DAT", parts[4]);
  const uint8_t control = parts[5].empty() ? 0 : parts[5][0];
  level::Level level;
  level::buildLevel(level, fuzz::scratchDir() + "level.dat", control & 3, 0,
                    (control & 4) ? (control >> 3) : level::kNoOddTable);
  for (int t = 0; t < 400; ++t) {
    if (t == 120) sim::startNuke(level);
    if (t % 7 == 0) sim::assignAtCursor(level, (t * 37) % 1600, (t * 11) % 160, 4 + (t % 3) * 4);
    if (sim::tickLevel(level)) break;
  }
  return 0;
}
