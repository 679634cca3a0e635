#pragma once
// A playable level as it stands in memory: terrain, trigger map, objects,
// Wumpkins and the rule counters.
#include <array>
#include <cstdint>
#include <list>
#include <memory>

#include "gfx/bitmap.h"
#include "platform/surface.h"
#include "level/wumpkin.h"

namespace audio {
class MusicTrack;
}

namespace level {

inline constexpr int kLevelWidth = 1600;
inline constexpr int kLevelHeight = 160;
inline constexpr int kMapColumns = 400;
inline constexpr int kMapRows = 40;
inline constexpr int kMapCells = kMapColumns * kMapRows;

enum TriggerValue : uint8_t {
  Exit = 1,
  Water = 2,
  Fire = 3,
  OneWayLeft = 4,
  OneWayRight = 5,
  Steel = 6,
  TurnRightBit = 0x20,
  TurnLeftBit = 0x40,
  TrapBit = 0x80,
};

using TriggerMap = std::array<uint8_t, kMapCells>;
// The landscape, kLevelWidth by kLevelHeight; a pixel of 0x0000 is empty space.
using TerrainSurface = platform::Surface;

struct ObjectType {
  std::unique_ptr<gfx::Bitmap> bitmap;
  uint8_t soundEffect = 0;
  uint8_t triggerEffect = 0;
  int32_t triggerTop = 0;
  int32_t triggerLeft = 0;
  int32_t triggerWidth = 0;
  int32_t triggerHeight = 0;
  int32_t startFrame = 0;
  int32_t idleFrame = -1;  // 0: rests on frame 0 until triggered; -1: always animates
};

struct GraphicsSet {
  // Declared before the object types so that the object types are released first.
  std::array<std::unique_ptr<gfx::Bitmap>, 64> pieces;
  std::array<std::unique_ptr<ObjectType>, 16> objectTypes;
  bool loaded = false;
};

struct LevelObject {
  const ObjectType* type = nullptr;  // null when the set has no such type
  int typeIndex = 0;                 // low 4 bits of the record's type byte
  int32_t frame = 0;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t drawFlags = 0;
};

struct Level {
  Level() = default;
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  // Shared with the level's copies (Store, Reload); the last holder releases them.
  std::shared_ptr<GraphicsSet> graphicsSet;
  std::shared_ptr<audio::MusicTrack> music;  // deleter audio::destroyMusicTrack
  // Oldest first. A list keeps every Wumpkin at its address while others come and go,
  // so selectedCreature can point at one; it is cleared when that Wumpkin leaves.
  std::list<Wumpkin> creatures;
  Wumpkin* selectedCreature = nullptr;
  std::array<std::unique_ptr<LevelObject>, 32> objects;
  std::unique_ptr<platform::Surface> terrain;
  std::unique_ptr<TriggerMap> triggers;
  int32_t startX = 0;
  int32_t releaseRate = 0;
  std::array<int32_t, 4> entranceX{};
  std::array<int32_t, 4> entranceY{};
  int32_t nextEntrance = 0;
  int32_t releaseCountdown = 20;
  int32_t minReleaseRate = 0;
  int32_t startCountdown = 42;
  int32_t timeLimitSeconds = 0;
  int32_t timeLeftTicks = 0;
  uint8_t nuking = 0;
  int32_t totalCreatures = 0;
  int32_t toSave = 0;
  int32_t toRelease = 0;
  int32_t creaturesOut = 0;
  int32_t creaturesSaved = 0;
  std::array<uint8_t, 8> skillCounts{};

  // Has its graphics set, terrain surface and trigger map.
  bool valid() const { return graphicsSet && terrain && triggers; }
};

// Releases everything the level owns and its share of the set and the music; leaves
// the level empty, its counters as they were.
void destroyLevel(Level& level);

}  // namespace level
