#include "level/build.h"

namespace level {

void buildLevel(Level&, const std::string&, uint32_t, uint32_t, uint32_t) {}

void writeObjectTrigger(const LevelObject&, int, TriggerMap&) {}

}  // namespace level
