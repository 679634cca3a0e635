#pragma once
// The simulation: a level advanced tick by tick, and the rules the player acts through.
#include <cstddef>
#include <cstdint>

#include "level/level.h"
#include "level/wumpkin.h"
#include "platform/surface.h"

namespace sim {

using level::SelectOnly;
using level::Wumpkin;
using level::WumpkinState;
using enum level::WumpkinState;

// What the player's options and held keys decide inside the simulation.
struct Options {
  int32_t fatalFallHeight = 63;
  int32_t pickDistance = 15;
  bool selectionPriority = true;
  bool selectLeftHeld = false;  // the Select L key is held
  bool selectRightHeld = false;
};

// What updateWumpkin reports. Saved and Removed: the Wumpkin has left play and the
// caller takes it out of the level. A trap result is the trigger cell under the feet,
// which has bit 0x80 and names the trap's object slot in its low five bits; the
// Wumpkin is still in play unless the trap fires.
enum UpdateResult : int32_t {
  Saved = 29,
  Alive = 100,
  Removed = 101,
};
inline UpdateResult trapResult(uint8_t cell) { return UpdateResult(cell); }
inline bool isTrap(UpdateResult r) { return (int32_t(r) & level::TrapBit) != 0; }
inline size_t trapObjectSlot(UpdateResult r) { return size_t(int32_t(r) & 0x1F); }

// Skill codes: a skill is named by the state it leads to (SelectOnly in level/wumpkin.h).
enum SkillCode : int32_t {
  Climber = Climbing,
  Floater = Floating,
  Bomber = Exploding,
  Blocker = Blocking,
  Builder = Building,
  Basher = Bashing,
  Miner = Mining,
  Digger = Digging,
};

// ---- Tick driver ----
bool tickLevel(level::Level& level, const Options& options);  // true when the level is over
// One Wumpkin's update in the locked terrain; it never takes w out of the level.
UpdateResult updateWumpkin(Wumpkin* w, uint16_t* pixels, int pitch, uint8_t* triggers,
                           int mapWidth, const Options& options);
// Appends a falling Wumpkin; null when out of memory.
Wumpkin* spawnWumpkin(level::Level& level, uint32_t x, uint32_t y);
// Builds `copy` (a fresh Level) as an independent copy of source sharing its set and music.
void copyLevel(level::Level& copy, level::Level& source);

// ---- Objects ----
void animateObject(level::LevelObject& object);
bool fireTrap(level::LevelObject& object);

// ---- Rules ----
void assignSkill(Wumpkin* w, int32_t code);
bool isBombing(const Wumpkin* w);
int32_t assignScore(const Wumpkin* w, int32_t code, int32_t px, int32_t py,
                    const Options& options);
bool assignAtCursor(level::Level& level, int32_t px, int32_t py, int32_t code,
                    const Options& options);
bool assignToSelected(level::Level& level, int32_t code, const Options& options);
void changeReleaseRate(level::Level& level, int32_t delta);
void startNuke(level::Level& level);
int skillPanelIndex(int32_t code);
int32_t skillFromPanelIndex(int index);
const char* displayName(const Wumpkin* w);

// ---- Drawing ----
void drawLevelView(level::Level& level, platform::Surface& backBuffer, int scrollX);
void drawLevelObject(const level::LevelObject& object, platform::Surface& backBuffer, int clipWidth,
                     int clipHeight, int scrollX);
void drawWumpkin(const Wumpkin* w, platform::Surface& backBuffer, int clipWidth, int clipHeight,
                 int scrollX);
void releaseCreatureAnimations();

}  // namespace sim
