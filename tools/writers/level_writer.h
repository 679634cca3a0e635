#pragma once
// Writers of the DOS level records (2048 bytes, big-endian), level files (archives
// of such records, one per section) and "ODDTABLE.DAT" (56-byte rule records).
#include <array>
#include <cstdint>
#include <vector>

namespace writers {

// The rule values of a level; written as 16-bit fields of which the game reads the
// low byte.
struct LevelRules {
  uint8_t releaseRate = 50;
  uint8_t totalCreatures = 10;
  uint8_t toSave = 5;
  uint8_t timeLimitMinutes = 5;
  // Climber, Floater, Bomber, Blocker, Builder, Basher, Miner, Digger.
  std::array<uint8_t, 8> skillCounts{};
};

// One placed object. The format cannot tell an object of type 0 at (-16, 0) from an
// unused entry: such an object reads back as empty.
struct LevelObjectSpec {
  int x = 0;  // left edge in level pixels, -16 to 65519
  int y = 0;  // top edge, 0 to 65535
  uint8_t type = 0;  // 0 to 15 selects the set's object type; 1 is an entrance
  bool noOverwrite = false;    // draw only where there is no terrain
  bool onlyOnTerrain = false;  // draw only over terrain
  bool flipVertical = false;
};

// One terrain piece to draw. Erase is not stored when noOverwrite is set (the game
// ignores it then anyway).
struct TerrainSpec {
  int x = 0;  // left edge, -16 to 4079
  int y = 0;  // top edge, -260 to 251
  int piece = 0;  // 0 to 63
  bool noOverwrite = false;
  bool flipVertical = false;
  bool erase = false;
};

// A steel area in 4-pixel cells. The area at (-4, 0) of 1 by 1 cells reads back as
// an unused entry (it lies outside the level anyway).
struct SteelSpec {
  int left = 0;    // left column, -4 to 507
  int top = 0;     // top row, 0 to 127
  int width = 1;   // 1 to 16 cells
  int height = 1;  // 1 to 16 cells
};

struct LevelSpec {
  LevelRules rules;
  uint16_t startX = 0;  // the scroll position the level opens with
  uint8_t graphicsSet = 0;  // GROUND<n>O.DAT / VGAGR<n>.DAT
  uint16_t specialBackground = 0;  // 0 = none, n = VGASPEC<n-1>.DAT
  std::vector<LevelObjectSpec> objects;  // up to 32, written to slots 0, 1, ...
  std::vector<TerrainSpec> terrain;      // up to 400, drawn in this order
  std::vector<SteelSpec> steel;          // up to 32
};

// The 2048-byte record. Unused entries are filled as the DOS files fill them
// (terrain 0xFF 0xFF 0xFF 0xFF, objects and steel 0). Empty when a list is too long
// or a value lies outside its stated range.
std::vector<uint8_t> writeLevelRecord(const LevelSpec& level);

// A level file: each record (2048 bytes, e.g. from writeLevelRecord) packed as one
// section. Empty when a record is empty or cannot be packed.
std::vector<uint8_t> writeLevelFile(const std::vector<std::vector<uint8_t>>& records);
std::vector<uint8_t> writeLevelFile(const std::vector<LevelSpec>& levels);

// "ODDTABLE.DAT": record k at offset 56 * k; bytes 24 to 55 of each record are 0.
std::vector<uint8_t> writeOddTable(const std::vector<LevelRules>& records);

}  // namespace writers
