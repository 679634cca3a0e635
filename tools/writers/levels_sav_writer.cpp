/*
 * Serialises progress records as consecutive 8-byte little-endian pairs, most saved then best
 * time, and writes them to a file.
 */
#include "writers/levels_sav_writer.h"

#include "platform/bytes.h"
#include "writers/file_out.h"

namespace writers {

std::vector<uint8_t> levelsSavBytes(const std::vector<LevelRecord>& records) {
  std::vector<uint8_t> out;
  out.reserve(records.size() * 8);
  for (const LevelRecord& r : records) {
    platform::putLE32(out, r.mostSaved);
    platform::putLE32(out, r.bestTime);
  }
  return out;
}

bool writeLevelsSav(const std::string& path, const std::vector<LevelRecord>& records) {
  // An empty list still writes an empty file.
  return writeBytes(path, levelsSavBytes(records));
}

}  // namespace writers
