#pragma once
#include <cstdint>
#include <string>

#include "level/level.h"

namespace level {

inline constexpr uint32_t kNoOddTable = 0xFFFFFFFFu;

// Fills a new level from section `section` of the level file at path. Stops early on
// failure and leaves what it built so far (check Level::valid()).
void buildLevel(Level& level, const std::string& path, uint32_t section, uint32_t musicTrack,
                uint32_t oddTableIndex);

// Writes the trigger area of the object in `slot` into the map.
void writeObjectTrigger(const LevelObject& object, int slot, TriggerMap& map);

}  // namespace level
