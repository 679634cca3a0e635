// A pack's "levels.ini" and "levels.sav", then the navigation and the progress write.
#include <cstdint>

#include "packs/packs.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first part, led by its 4-byte length, becomes levels.ini; everything after it becomes
  // levels.sav.
  auto parts = fuzz::splitParts(data, size, 2);
  fuzz::writeScratch("pack/levels.ini", parts[0]);
  fuzz::writeScratch("pack/levels.sav", parts[1]);
  packs::LevelPack pack;
  packs::loadLevelPack(pack, fuzz::scratchDir() + "pack/");
  // Four rounds alternate both flags, so each value is tried twice while the level and the group
  // step forward.
  for (int i = 0; i < 4; ++i) {
    packs::LevelGroup* group = packs::currentGroup(&pack);
    packs::listedLevelCount(group, i % 2 == 0);
    packs::mayStartLevel(group, 2, i % 2 == 1);
    if (packs::LevelEntry* entry = packs::currentLevel(group)) packs::recordResult(*entry, 50, 30);
    packs::advanceLevel(group);
    packs::nextGroup(&pack);
  }
  // Writes the results recorded in the loop.
  packs::savePackProgress(pack);
  return 0;
}
