#include "level/level.h"

#include "audio/audio.h"

namespace level {

Level::Level() { sim::initList(creatures); }

Level::~Level() { destroyLevel(*this); }

void destroyLevel(Level& level) {
  if (!level.sharedWith) {
    delete level.graphicsSet;
    if (level.music) audio::destroyMusicTrack(level.music);
  } else {
    // Take this level out of the ring; the others keep the shared assets.
    Level* pred = level.sharedWith;
    while (pred->sharedWith != &level) pred = pred->sharedWith;
    pred->sharedWith = level.sharedWith == pred ? nullptr : level.sharedWith;
    level.sharedWith = nullptr;
  }
  level.graphicsSet = nullptr;
  level.music = nullptr;
  level.triggers.reset();
  level.terrain.reset();
  for (auto& o : level.objects) o.reset();
  while (level.creatures.next != &level.creatures) {
    sim::Wumpkin* w = level.creatures.next;
    sim::unlink(w);
    delete w;
  }
  level.selectedCreature = nullptr;
}

}  // namespace level
