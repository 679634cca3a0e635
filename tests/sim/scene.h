#pragma once
// Levels built in memory for the simulation tests: an empty 1600 x 160 terrain, a
// cleared trigger map, a graphics set without pictures, and the creature animations
// at their real frame counts and sizes (all pixels empty).
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "level/level.h"
#include "sim/sim.h"

namespace simtest {

// Fills the 38 creature-animation slots with blank bitmaps of the game's sizes.
void loadBlankCreatureAnimations();

// A level ready to tick: start sequence over, nothing to release, a long time limit.
// Wumpkins placed with add() count as in play.
struct Scene {
  level::Level level;

  Scene();
  // Solid terrain over columns x0..x1-1 and rows y0..y1-1.
  void fill(int x0, int y0, int x1, int y1, uint16_t colour = 0x1234);
  void clear(int x0, int y0, int x1, int y1) { fill(x0, y0, x1, y1, 0); }
  // A floor whose top row is `top`, over columns x0..x1-1 (ten rows thick).
  void floor(int x0, int x1, int top) { fill(x0, top, x1, top + 10); }
  // Sets the trigger cells over cell columns c0..c1-1 and rows r0..r1-1.
  void cells(int c0, int r0, int c1, int r1, uint8_t value);
  uint8_t cell(int col, int row) const { return (*level.triggers)[size_t(row) * 400 + col]; }
  bool solid(int x, int y) const { return level.terrain->pixel(x, y) != 0; }

  // Appends a Wumpkin in `state` at (x, y) and counts it as in play.
  sim::Wumpkin* add(uint32_t x, uint32_t y, int32_t state = sim::Walking, bool right = true);
  std::vector<sim::Wumpkin*> wumpkins();
  sim::Wumpkin* first() { return wumpkins().empty() ? nullptr : wumpkins().front(); }

  // An object type of the scene's graphics set (index 0 to 15) and an object of it.
  level::ObjectType& type(int index, int frames, int idleFrame, uint8_t sound = 0);
  level::LevelObject& object(int slot, int typeIndex, int frame = 0);

  bool tick() { return sim::tickLevel(level); }
  // Ticks n times; stops early when the level is over. Returns the last result.
  bool ticks(int n);
};

// Records the effects the simulation asks for; resets settings, keys and audio hook.
struct SoundLog {
  std::vector<std::string> names;
  SoundLog();
  ~SoundLog();
  void clear() { names.clear(); }
};

// Puts settings and input back to their defaults.
void resetShell();

}  // namespace simtest
