#pragma once
// The simulation: a level advanced tick by tick, and the rules the player acts through.
#include <cstdint>

#include "level/level.h"
#include "platform/surface.h"
#include "sim/wumpkin.h"

namespace sim {

enum UpdateResult : int32_t {
  Saved = 29,
  Alive = 100,
  Removed = 101,
  // Any value with bit 0x80: a trap cell, the Wumpkin is alive and still linked.
};

// Skill codes: a skill is named by the state it leads to (SelectOnly in wumpkin.h).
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
bool tickLevel(level::Level& level);  // true when the level is over
int32_t updateWumpkin(Wumpkin* w, uint16_t* pixels, int pitch, uint8_t* triggers, int mapWidth);
Wumpkin* spawnWumpkin(level::Level& level, uint32_t x, uint32_t y);
// Builds `copy` (a fresh Level) as an independent copy of source sharing its set and music.
void copyLevel(level::Level& copy, level::Level& source);

// ---- Objects ----
void animateObject(level::LevelObject& object);
bool fireTrap(level::LevelObject& object);

// ---- Rules ----
void assignSkill(Wumpkin* w, int32_t code);
bool isBombing(const Wumpkin* w);
int32_t assignScore(const Wumpkin* w, int32_t code, int32_t px, int32_t py);
bool assignAtCursor(level::Level& level, int32_t px, int32_t py, int32_t code);
bool assignToSelected(level::Level& level, int32_t code);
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
