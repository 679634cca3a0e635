/*
 * Releases what a level holds, clearing the selected pointer before the list it points into.
 */
#include "level/level.h"

namespace level {

void destroyLevel(Level& level) {
  level.selectedCreature = nullptr;
  level.creatures.clear();
  level.graphicsSet.reset();
  level.music.reset();
  level.triggers.reset();
  level.terrain.reset();
  for (auto& o : level.objects) o.reset();
}

}  // namespace level
