#pragma once
// The DOS level record (2048 bytes, big-endian) and the odd-table record that can
// replace its rule values. The parsers read past the end of a short span as zeros.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace level {

inline constexpr size_t kLevelRecordSize = 2048;
inline constexpr size_t kOddTableRecordSize = 56;
inline constexpr int kObjectSlots = 32;
inline constexpr int kTerrainEntries = 400;
inline constexpr int kSteelEntries = 32;

// Bytes 0 to 23 of both record kinds; each 16-bit field is read through its low byte.
struct RuleValues {
  uint8_t releaseRate = 0;
  uint8_t totalCreatures = 0;
  uint8_t toSave = 0;
  uint8_t timeLimitMinutes = 0;
  std::array<uint8_t, 8> skillCounts{};  // Climber, Floater, Bomber, Blocker, Builder, Basher, Miner, Digger
};

struct ObjectEntry {
  uint16_t x = 0;  // left edge + 16
  uint16_t y = 0;  // top edge
  uint8_t typeByte = 0;
  uint8_t flagsByte = 0;  // bit 7 NoOverwrite, bit 6 OnlyOnTerrain
  uint8_t flipByte = 0;   // bit 7 FlipVertical

  bool empty() const { return x == 0 && y == 0 && typeByte == 0; }
  bool isEntrance() const { return typeByte == 1; }
  int typeIndex() const { return typeByte & 15; }
  int32_t left() const { return int32_t(x) - 16; }
  uint32_t drawFlags() const;  // gfx::DrawFlags
};

// A terrain entry decoded: where the piece's top-left corner goes and how it is drawn.
struct TerrainEntry {
  int32_t x = 0;  // left edge, -16 to 4079
  int32_t y = 0;  // top edge, -260 to 251
  int piece = 0;  // 0 to 63
  uint32_t flags = 0;  // gfx::DrawFlags: NoOverwrite, FlipVertical, Erase
};

// A steel entry as stored, in 4-pixel cells.
struct SteelEntry {
  int32_t x = 0;  // left column + 4
  int32_t y = 0;
  int32_t widthField = 0;   // width - 1
  int32_t heightField = 0;  // height - 1
  bool empty() const { return x == 0 && y == 0 && widthField == 0 && heightField == 0; }
};

struct LevelRecord {
  RuleValues rules;
  uint16_t startX = 0;
  uint8_t graphicsSet = 0;
  uint16_t specialBackground = 0;  // 0 = none, n = VGASPEC<n-1>.DAT
  std::array<ObjectEntry, kObjectSlots> objects{};
  std::array<TerrainEntry, kTerrainEntries> terrain{};
  std::array<SteelEntry, kSteelEntries> steel{};
};

struct OddTableRecord {
  RuleValues rules;
};

RuleValues parseRuleValues(std::span<const uint8_t> bytes);
ObjectEntry parseObjectEntry(std::span<const uint8_t> bytes);
TerrainEntry parseTerrainEntry(std::span<const uint8_t> bytes);
SteelEntry parseSteelEntry(std::span<const uint8_t> bytes);
LevelRecord parseLevelRecord(std::span<const uint8_t> bytes);
// Record k of a whole "ODDTABLE.DAT"; bytes past the end of the file read as 0.
OddTableRecord parseOddTableRecord(std::span<const uint8_t> file, uint32_t index);

}  // namespace level
