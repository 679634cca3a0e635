#pragma once
// Writer of a pack's progress file "levels.sav": one 8-byte record per level line of
// "levels.ini", in file order (best percentage saved, best time in seconds; both
// unsigned 32-bit little-endian).
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

struct LevelRecord {
  uint32_t mostSaved = 0;
  uint32_t bestTime = 0;
};

std::vector<uint8_t> levelsSavBytes(const std::vector<LevelRecord>& records);
bool writeLevelsSav(const std::string& path, const std::vector<LevelRecord>& records);

}  // namespace writers
