// Decoding of level and odd-table records, and our writer's encoding of them.
#include <gtest/gtest.h>

#include "gfx/bitmap.h"
#include "level/level_record.h"
#include "writers/level_writer.h"

namespace level {
namespace {

// The cases pin down the 4-byte terrain layout. x is the low nibble of byte 0 with byte 1, minus
// 16, so {0x01, 0x40} gives 0x140 - 16 = 304. y is signed byte 2 times 2, plus bit 7 of byte 3,
// minus 4, so 0x2A gives 84 + 1 - 4 = 81. The piece is the low six bits of byte 3, so 0xBF gives
// 63. The flags come from the top three bits of byte 0.
TEST(TerrainEntry, DecodesPositionPieceAndFlags) {
  struct Case {
    std::array<uint8_t, 4> bytes;
    int x, y, piece;
    uint32_t flags;
  };
  // The edge cases hold the extremes. 0x0FFF - 16 = 4079 is the largest x. 0x80 in byte 2 gives
  // -128 * 2 - 4 = -260, the smallest y. An all-0xFF entry still decodes to a real piece.
  const Case cases[] = {
      {{0x10, 0x00, 0x00, 0x05}, -16, -4, 5, 0},  // bit 4 of byte 0 does not count
      {{0xA0, 0x00, 0x00, 0x00}, -16, -4, 0, gfx::NoOverwrite},  // erase ignored under no-overwrite
      {{0x60, 0x00, 0x00, 0x00}, -16, -4, 0, gfx::Erase | gfx::FlipVertical},
      {{0x80, 0x00, 0x00, 0x00}, -16, -4, 0, gfx::NoOverwrite},
      {{0x00, 0x20, 0xFF, 0x00}, 16, -6, 0, 0},  // signed byte 2: y = -2
      {{0x00, 0x20, 0xFF, 0x80}, 16, -5, 0, 0},
      {{0x01, 0x40, 0x2A, 0xBF}, 304, 81, 63, 0},  // x high nibble; y = 0x2A * 2 + 1
      {{0x0F, 0xFF, 0x7F, 0xC0}, 4079, 251, 0, 0},  // byte 3 bit 6 not read
      {{0xFF, 0xFF, 0xFF, 0xFF}, 4079, -5, 63, gfx::NoOverwrite | gfx::FlipVertical},  // filler
      {{0x00, 0x00, 0x80, 0x00}, -16, -260, 0, 0},
  };
  for (const Case& c : cases) {
    // The raw bytes name the failing case, since the loop otherwise reports no index.
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const TerrainEntry t = parseTerrainEntry(c.bytes);
    EXPECT_EQ(t.x, c.x);
    EXPECT_EQ(t.y, c.y);
    EXPECT_EQ(t.piece, c.piece);
    EXPECT_EQ(t.flags, c.flags);
  }
}

// Steel packs x as byte 0 shifted left once with bit 7 of byte 1, so 0x0A, 0x85 gives 21. The test
// compares x - 4 with 17 because the writer adds 4 to the spec's x. y is the low seven bits of
// byte 1. Byte 2 holds width - 1 in its high nibble and height - 1 in its low nibble: 0x31 gives 4
// by 2.
TEST(SteelEntry, DecodesCellsAndSize) {
  const uint8_t bytes[] = {0x0A, 0x85, 0x31, 0x00};
  const SteelEntry s = parseSteelEntry(bytes);
  EXPECT_EQ(s.x - 4, 17);
  EXPECT_EQ(s.y, 5);
  EXPECT_EQ(s.widthField + 1, 4);
  EXPECT_EQ(s.heightField + 1, 2);
  EXPECT_FALSE(s.empty());
  const uint8_t zeros[] = {0, 0, 0, 0x77};  // byte 3 is not read
  EXPECT_TRUE(parseSteelEntry(zeros).empty());
}

// Emptiness looks only at the raw x, y and type. Bytes 4, 6 and 7 may hold anything, as the first
// entry shows. left() is the raw x minus 16, so raw 16 is the left edge and raw 256 is 240. y is
// bytes 2 and 3 read high byte first.
TEST(ObjectEntry, EmptinessTypeAndFlags) {
  const uint8_t empty[] = {0, 0, 0, 0, 0x55, 0, 0xFF, 0xFF};
  EXPECT_TRUE(parseObjectEntry(empty).empty());
  const uint8_t leftEdge[] = {0, 16, 0, 0, 0, 0, 0, 0};  // type 0 at the left edge is an object
  const ObjectEntry o = parseObjectEntry(leftEdge);
  EXPECT_FALSE(o.empty());
  EXPECT_EQ(o.left(), 0);
  const uint8_t flagged[] = {0x01, 0x00, 0x12, 0x34, 0, 0x31, 0xC0, 0x80};
  const ObjectEntry f = parseObjectEntry(flagged);
  EXPECT_EQ(f.left(), 240);
  EXPECT_EQ(f.y, 0x1234);
  EXPECT_EQ(f.typeIndex(), 1);
  EXPECT_FALSE(f.isEntrance());  // the whole byte must be 1
  EXPECT_EQ(f.drawFlags(), uint32_t(gfx::NoOverwrite | gfx::OnlyOnTerrain | gfx::FlipVertical));
}

// Every field goes through writeLevelRecord and back through parseLevelRecord. This checks writer
// and reader against each other, not each against a fixed layout.
TEST(LevelRecord, WriterRoundTripsEveryField) {
  writers::LevelSpec spec;
  spec.rules = {33, 80, 60, 9, {1, 2, 3, 4, 5, 6, 7, 8}};
  spec.startX = 0x1234;
  spec.graphicsSet = 3;
  spec.specialBackground = 0x0102;
  spec.objects = {{-16, 0, 0, false, false, false}, {500, 70, 15, true, true, true}};
  spec.terrain = {{-16, -260, 0, false, false, false}, {4079, 251, 63, true, true, true},
                  {100, -3, 7, false, true, true}, {7, -2, 1, false, false, false}};
  spec.steel = {{-4, 1, 1, 1}, {507, 127, 16, 16}, {17, 5, 4, 2}};
  const auto bytes = writers::writeLevelRecord(spec);
  ASSERT_EQ(bytes.size(), kLevelRecordSize);
  EXPECT_EQ(bytes[0], 0);  // rule values in the low bytes
  const LevelRecord r = parseLevelRecord(bytes);

  EXPECT_EQ(r.rules.releaseRate, 33);
  EXPECT_EQ(r.rules.totalCreatures, 80);
  EXPECT_EQ(r.rules.toSave, 60);
  EXPECT_EQ(r.rules.timeLimitMinutes, 9);
  EXPECT_EQ(r.rules.skillCounts, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(r.startX, 0x1234);
  EXPECT_EQ(r.graphicsSet, 3);
  EXPECT_EQ(r.specialBackground, 0x0102);

  EXPECT_TRUE(r.objects[0].empty());  // type 0 at (-16, 0) cannot be told from an unused entry
  EXPECT_EQ(r.objects[1].left(), 500);
  EXPECT_EQ(r.objects[1].y, 70);
  EXPECT_EQ(r.objects[1].typeIndex(), 15);
  EXPECT_EQ(r.objects[1].drawFlags(), uint32_t(gfx::NoOverwrite | gfx::OnlyOnTerrain | gfx::FlipVertical));
  // Only the two written objects may come back filled; the remaining slots must read as unused.
  for (int i = 2; i < kObjectSlots; ++i) EXPECT_TRUE(r.objects[size_t(i)].empty());

  for (size_t i = 0; i < spec.terrain.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& want = spec.terrain[i];
    EXPECT_EQ(r.terrain[i].x, want.x);
    EXPECT_EQ(r.terrain[i].y, want.y);
    EXPECT_EQ(r.terrain[i].piece, want.piece);
    // Under no-overwrite the erase bit is not decoded, so the expected flags drop Erase whenever
    // noOverwrite is set.
    uint32_t flags = (want.noOverwrite ? gfx::NoOverwrite : 0u) | (want.flipVertical ? gfx::FlipVertical : 0u) |
                     (want.erase && !want.noOverwrite ? gfx::Erase : 0u);
    EXPECT_EQ(r.terrain[i].flags, flags);
  }
  // Terrain starts at offset 288 with 4 bytes per entry and ends at 1888, which is 400 entries.
  // The writer fills every unused entry with 0xFF.
  for (size_t i = 288 + 4 * spec.terrain.size(); i < 1888; ++i) ASSERT_EQ(bytes[i], 0xFF);

  // The spec's -4 is stored as 0 and 507 as 511, so parsed x is always the spec value plus 4.
  EXPECT_EQ(r.steel[0].x, 0);
  EXPECT_EQ(r.steel[0].y, 1);
  EXPECT_EQ(r.steel[1].x, 511);
  EXPECT_EQ(r.steel[1].y, 127);
  EXPECT_EQ(r.steel[1].widthField, 15);
  EXPECT_EQ(r.steel[1].heightField, 15);
  // The third steel entry sits at 1888 + 2 * 4. Its bytes must equal the ones the steel decoding
  // test reads.
  const uint8_t* s2 = &bytes[1888 + 8];
  EXPECT_EQ(std::vector<uint8_t>(s2, s2 + 4), (std::vector<uint8_t>{0x0A, 0x85, 0x31, 0x00}));
  for (size_t i = 3; i < kSteelEntries; ++i) EXPECT_TRUE(r.steel[i].empty());
}

// The writer signals a spec it cannot encode by returning an empty vector, not by clipping. The
// cases sit one past each limit: 33 objects, 401 terrain entries, 33 steel entries, x 4080, y 252,
// piece 64, type 16, steel y 128 and width 17.
TEST(LevelRecord, WriterRefusesWhatTheFormatCannotHold) {
  const auto bad = [](auto change) {
    writers::LevelSpec spec;
    change(spec);
    return writers::writeLevelRecord(spec).empty();
  };
  EXPECT_TRUE(bad([](auto& s) { s.objects.resize(33); }));
  EXPECT_TRUE(bad([](auto& s) { s.terrain.resize(401); }));
  EXPECT_TRUE(bad([](auto& s) { s.steel.resize(33); }));
  EXPECT_TRUE(bad([](auto& s) { s.terrain = {{4080, 0, 0}}; }));
  EXPECT_TRUE(bad([](auto& s) { s.terrain = {{0, 252, 0}}; }));
  EXPECT_TRUE(bad([](auto& s) { s.terrain = {{0, 0, 64}}; }));
  EXPECT_TRUE(bad([](auto& s) { s.objects = {{0, 0, 16}}; }));
  EXPECT_TRUE(bad([](auto& s) { s.steel = {{0, 128, 1, 1}}; }));
  EXPECT_TRUE(bad([](auto& s) { s.steel = {{0, 0, 17, 1}}; }));
  // Full tables at exactly 400 terrain, 32 object and 32 steel entries must still be accepted.
  EXPECT_FALSE(bad([](auto& s) { s.terrain.resize(400); s.objects.resize(32); s.steel.resize(32); }));
}

// parseOddTableRecord reads the record at index times kOddTableRecordSize. An index at or past the
// end yields all-zero rules, not an error.
TEST(OddTable, RecordsAtTheirOffsetAndZerosPastTheEnd) {
  writers::LevelRules a{10, 20, 30, 4, {1, 1, 1, 1, 1, 1, 1, 1}};
  writers::LevelRules b{99, 100, 1, 2, {9, 8, 7, 6, 5, 4, 3, 2}};
  const auto file = writers::writeOddTable({a, b});
  ASSERT_EQ(file.size(), 2 * kOddTableRecordSize);
  const auto r1 = parseOddTableRecord(file, 1).rules;
  EXPECT_EQ(r1.releaseRate, 99);
  EXPECT_EQ(r1.totalCreatures, 100);
  EXPECT_EQ(r1.toSave, 1);
  EXPECT_EQ(r1.timeLimitMinutes, 2);
  EXPECT_EQ(r1.skillCounts[7], 2);
  // Past the end, including an index whose offset would wrap in 32 bits.
  for (uint32_t index : {2u, 0x20000001u, 0xFFFFFFFEu}) {
    const auto r = parseOddTableRecord(file, index).rules;
    EXPECT_EQ(r.releaseRate, 0) << index;
    EXPECT_EQ(r.totalCreatures, 0) << index;
  }
}

}  // namespace
}  // namespace level
