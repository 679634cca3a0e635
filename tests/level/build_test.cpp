// The level build over level directories made by our writers.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "audio/audio.h"
#include "fixture.h"
#include "gfx/bitmap.h"
#include "gfx/palette.h"
#include "level/build.h"
#include "level/graphics_set.h"
#include "writers/archive_writer.h"
#include "writers/mod_writer.h"

namespace level {
namespace {

using leveltest::TempDir;
using writers::LevelSpec;

class LevelBuild : public testing::Test {
 protected:
  void SetUp() override { leveltest::resetState(); }
  void TearDown() override { leveltest::resetState(); }

  // Writes the test set and the given levels, then builds section `section`.
  std::unique_ptr<Level> build(const std::vector<LevelSpec>& levels, uint32_t section = 0,
                               uint32_t music = 0, uint32_t odd = kNoOddTable) {
    leveltest::writeSet(dir, leveltest::testSet());
    leveltest::writeLevels(dir, levels);
    return buildAt(section, music, odd);
  }
  std::unique_ptr<Level> buildAt(uint32_t section = 0, uint32_t music = 0, uint32_t odd = kNoOddTable) {
    auto level = std::make_unique<Level>();
    buildLevel(*level, dir / "level000.dat", section, music, odd);  // lower case: found anyway
    return level;
  }

  static gfx::Rgb565 setColour(int i) {
    const auto s = leveltest::testSet();
    const gfx::Rgb565 c = gfx::vgaToRgb565(s.colours[size_t(3 * i)], s.colours[size_t(3 * i + 1)],
                                           s.colours[size_t(3 * i + 2)]);
    return c ? c : 0x0001;
  }
  static std::set<std::pair<int, int>> cellsWith(const TriggerMap& map, uint8_t value) {
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < kMapCells; ++i)
      if (map[size_t(i)] == value) cells.insert({i % kMapColumns, i / kMapColumns});
    return cells;
  }

  TempDir dir;
};

TEST_F(LevelBuild, SetsRuleValuesAndCounters) {
  LevelSpec spec;
  spec.rules = {40, 60, 30, 4, {1, 2, 3, 4, 5, 6, 7, 8}};
  spec.startX = 700;
  auto level = build({spec});
  ASSERT_TRUE(level->valid());
  EXPECT_EQ(level->startX, 700);
  EXPECT_EQ(level->minReleaseRate, 40);
  EXPECT_EQ(level->releaseRate, 40);
  EXPECT_EQ(level->totalCreatures, 60);
  EXPECT_EQ(level->toRelease, 60);
  EXPECT_EQ(level->toSave, 30);
  EXPECT_EQ(level->timeLimitSeconds, 240);
  EXPECT_EQ(level->timeLeftTicks, 4000);
  EXPECT_EQ(level->skillCounts, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(level->releaseCountdown, 20);
  EXPECT_EQ(level->startCountdown, 42);
  EXPECT_EQ(level->nextEntrance, 0);
  EXPECT_EQ(level->creaturesOut, 0);
  EXPECT_EQ(level->graphicsSet->loaded, true);
  // The set's colours are in the level palette, the first also as the brick colour.
  EXPECT_EQ(gfx::levelPalette()[8], setColour(0));
  EXPECT_EQ(gfx::levelPalette()[7], setColour(0));
  EXPECT_EQ(gfx::levelPalette()[15], setColour(7));
}

TEST_F(LevelBuild, PicksTheSectionOfTheLevelFile) {
  LevelSpec a, b;
  a.rules.totalCreatures = 11;
  b.rules.totalCreatures = 22;
  auto level = build({a, b}, 1);
  EXPECT_EQ(level->totalCreatures, 22);
}

TEST_F(LevelBuild, OddTableReplacesOnlyTheRuleValues) {
  LevelSpec spec;
  spec.rules = {10, 20, 5, 3, {1, 1, 1, 1, 1, 1, 1, 1}};
  spec.startX = 123;
  const writers::LevelRules odd0{70, 71, 72, 7, {0, 0, 0, 0, 0, 0, 0, 9}};
  const writers::LevelRules odd1{80, 81, 82, 8, {9, 0, 0, 0, 0, 0, 0, 0}};
  struct Case {
    uint32_t index;
    bool file;
    int releaseRate, total, toSave, seconds, climbers, diggers;
  };
  const Case cases[] = {
      {kNoOddTable, true, 10, 20, 5, 180, 1, 1},
      {1, true, 80, 81, 82, 480, 9, 0},
      {0, true, 70, 71, 72, 420, 0, 9},
      {1, false, 10, 20, 5, 180, 1, 1},  // no odd table: the level's own values
      {2, true, 0, 0, 0, 0, 0, 0},       // past the end of the table: read as zeros
  };
  leveltest::writeSet(dir, leveltest::testSet());
  leveltest::writeLevels(dir, {spec});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.file);
    std::filesystem::remove(dir / "ODDTABLE.DAT");
    if (c.file) {
      ASSERT_TRUE(writers::writeBytes(dir / "ODDTABLE.DAT", writers::writeOddTable({odd0, odd1})));
    }
    auto level = buildAt(0, 0, c.index);
    EXPECT_TRUE(level->valid());
    EXPECT_EQ(level->minReleaseRate, c.releaseRate);
    EXPECT_EQ(level->totalCreatures, c.total);
    EXPECT_EQ(level->toSave, c.toSave);
    EXPECT_EQ(level->timeLimitSeconds, c.seconds);
    EXPECT_EQ(level->skillCounts[0], c.climbers);
    EXPECT_EQ(level->skillCounts[7], c.diggers);
    EXPECT_EQ(level->startX, 123);
  }
}

TEST_F(LevelBuild, EntranceSlotOrders) {
  struct Case {
    int entrances;
    std::array<int, 4> slots;  // which entrance (1-based) each slot names; 0 = none
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0}}, {1, {1, 1, 1, 1}}, {2, {1, 2, 1, 2}},
      {3, {1, 2, 3, 2}}, {4, {1, 2, 3, 4}}, {5, {1, 2, 3, 4}},
  };
  leveltest::writeSet(dir, leveltest::testSet());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entrances);
    LevelSpec spec;
    spec.objects.push_back({40, 100, leveltest::kExitType});  // not an entrance
    for (int e = 0; e < c.entrances; ++e) spec.objects.push_back({100 * (e + 1) - 16, 10 * e, 1});
    leveltest::writeLevels(dir, {spec});
    auto level = buildAt();
    ASSERT_TRUE(level->valid());
    for (int s = 0; s < 4; ++s) {
      const int e = c.slots[size_t(s)];
      // Release point (left + 25, top + 13); without entrances the top-left corner.
      EXPECT_EQ(level->entranceX[size_t(s)], e ? 100 * e - 16 + 25 : 0) << s;
      EXPECT_EQ(level->entranceY[size_t(s)], e ? 10 * (e - 1) + 13 : 0) << s;
    }
    // Every entrance is an object, the fifth too.
    for (int e = 0; e < c.entrances; ++e) {
      ASSERT_TRUE(level->objects[size_t(e + 1)]);
      EXPECT_EQ(level->objects[size_t(e + 1)]->typeIndex, leveltest::kEntranceType);
    }
  }
}

TEST_F(LevelBuild, SteelAreasAreClippedToTheMap) {
  struct Case {
    writers::SteelSpec steel;
    int left, right, top, bottom;  // expected cells, inclusive; left > right: none
  };
  const Case cases[] = {
      {{10, 3, 4, 2}, 10, 13, 3, 4},
      {{-2, 0, 5, 1}, 0, 2, 0, 0},         // x = 2 cells: starts at 0, two columns fewer
      {{-4, 1, 6, 1}, 0, 1, 1, 1},
      {{-4, 1, 4, 1}, 1, 0, 0, 0},         // wholly left of the map
      {{396, 0, 16, 1}, 396, 399, 0, 0},   // cut at column 399
      {{400, 0, 4, 1}, 1, 0, 0, 0},        // starts right of the map
      {{507, 0, 16, 16}, 1, 0, 0, 0},
      {{0, 38, 1, 6}, 0, 0, 38, 39},       // cut at row 39
      {{0, 39, 1, 1}, 0, 0, 39, 39},
      {{0, 40, 1, 1}, 1, 0, 0, 0},         // below the map
      {{0, 45, 2, 2}, 1, 0, 0, 0},
      {{0, 127, 16, 16}, 1, 0, 0, 0},
  };
  leveltest::writeSet(dir, leveltest::testSet());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steel.left << "," << c.steel.top << " " << c.steel.width
                                    << "x" << c.steel.height);
    LevelSpec spec;
    spec.steel = {c.steel};
    leveltest::writeLevels(dir, {spec});
    auto level = buildAt();
    ASSERT_TRUE(level->triggers);
    std::set<std::pair<int, int>> want;
    for (int x = c.left; x <= c.right; ++x)
      for (int y = c.top; y <= c.bottom; ++y) want.insert({x, y});
    EXPECT_EQ(cellsWith(*level->triggers, Steel), want);
    EXPECT_EQ(cellsWith(*level->triggers, 0).size(), size_t(kMapCells) - want.size());
  }
}

TEST_F(LevelBuild, ObjectsGetTheirTypeFrameFlagsAndTriggerAreas) {
  LevelSpec spec;
  spec.steel = {{0, 0, 16, 16}};
  for (int i = 0; i < 5; ++i) spec.objects.push_back({600 + 40 * i, 100, leveltest::kDecorType});
  // Slot 5: a trap on the steel area; its cells take the trap value.
  spec.objects.push_back({8, 8, leveltest::kTrapType, true, true, true});
  spec.objects.push_back({64, 40, leveltest::kExitType});  // slot 6
  spec.objects.push_back({300, 20, 12});                   // slot 7: a type the set lacks
  // Slot 8: left edge -5 lies in column -2 (rounding down), so the area begins in column -1.
  spec.objects.push_back({-5, 4, leveltest::kExitType});
  auto level = build({spec});
  ASSERT_TRUE(level->valid());
  const TriggerMap& map = *level->triggers;

  const LevelObject* trap = level->objects[5].get();
  ASSERT_TRUE(trap);
  EXPECT_EQ(trap->type, level->graphicsSet->objectTypes[leveltest::kTrapType].get());
  EXPECT_EQ(trap->frame, 1);  // the type's start frame
  EXPECT_EQ(trap->x, 8);
  EXPECT_EQ(trap->y, 8);
  EXPECT_EQ(trap->drawFlags, uint32_t(gfx::NoOverwrite | gfx::OnlyOnTerrain | gfx::FlipVertical));
  EXPECT_EQ(trap->type->idleFrame, 0);
  EXPECT_EQ(trap->type->soundEffect, 9);
  // Area (0, 0) of 2 x 2 cells, from one row above the object's own: columns 2-3, rows 1-2.
  EXPECT_EQ(cellsWith(map, 0x85), (std::set<std::pair<int, int>>{{2, 1}, {3, 1}, {2, 2}, {3, 2}}));
  EXPECT_EQ(map[0 * kMapColumns + 2], Steel);

  // Exit: area (1, 1) of 2 x 1 cells: column 16 + 1, row 10 + 1 - 1.
  EXPECT_EQ(cellsWith(map, Exit), (std::set<std::pair<int, int>>{{17, 10}, {18, 10}}));

  const LevelObject* missing = level->objects[7].get();
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->type, nullptr);
  EXPECT_EQ(missing->typeIndex, 12);
  EXPECT_EQ(missing->frame, 0);

  ASSERT_TRUE(level->objects[8]);
  EXPECT_EQ(level->objects[8]->x, -5);
  for (int i = 9; i < 32; ++i) EXPECT_FALSE(level->objects[size_t(i)]) << i;
  // Objects are not drawn into the terrain.
  EXPECT_EQ(level->terrain->pixel(70, 45), 0);
}

TEST_F(LevelBuild, TerrainPiecesDrawInOrderUnderTheirFlags) {
  LevelSpec spec;
  spec.terrain = {
      {0, 0, 0},                         // 16 x 8 of colour 8
      {4, 0, 1, false, false, true},     // erase: cuts columns 4-11
      {0, 4, 1, true, false, false},     // no-overwrite: fills the cut only, rows 4-7
      {100, 10, 2, false, true, false},  // upside down: colour 10 on its bottom row
      {120, 10, 2},
      {200, 10, 5},                      // no such piece
      {-4, 155, 0},                      // clipped at the left and bottom edges
  };
  auto level = build({spec});
  ASSERT_TRUE(level->valid());
  const platform::Surface& t = *level->terrain;
  const gfx::Rgb565 c8 = setColour(0), c9 = setColour(1), c10 = setColour(2), c11 = setColour(3);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      gfx::Rgb565 want = c8;
      if (x >= 4 && x < 12) want = (y >= 4 && x < 8) ? c9 : 0;
      ASSERT_EQ(t.pixel(x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(t.pixel(100, 10), c11);
  EXPECT_EQ(t.pixel(100, 13), c10);
  EXPECT_EQ(t.pixel(120, 10), c10);
  EXPECT_EQ(t.pixel(120, 13), c11);
  EXPECT_EQ(t.pixel(200, 10), 0);
  EXPECT_EQ(t.pixel(0, 159), c8);
  EXPECT_EQ(t.pixel(11, 159), c8);
  EXPECT_EQ(t.pixel(12, 159), 0);
  EXPECT_EQ(t.pixel(0, 154), 0);
}

TEST_F(LevelBuild, SpecialBackgroundFormsTheLandscape) {
  writers::SpecialBackgroundSpec bg;
  for (int i = 0; i < 8; ++i) {
    bg.colours[size_t(3 * i)] = uint8_t(60 - 7 * i);
    bg.colours[size_t(3 * i + 1)] = uint8_t(6 * i);
    bg.colours[size_t(3 * i + 2)] = uint8_t(30);
  }
  bg.colours[15] = bg.colours[16] = bg.colours[17] = 0;  // colour 5 is black
  auto colourAt = [](int x, int y) { return uint8_t((x / 64 + y / 8) % 8); };
  for (int y = 0; y < writers::kSpecialHeight; ++y)
    for (int x = 0; x < writers::kSpecialWidth; ++x) bg.pixels.push_back(colourAt(x, y));
  ASSERT_TRUE(writers::writeBytes(dir / "VGASPEC2.DAT", writers::writeSpecialBackground(bg)));

  LevelSpec spec;
  spec.specialBackground = 3;
  spec.terrain = {{0, 0, 0}, {1400, 0, 0}};  // ignored under a special background
  spec.objects = {{700, 20, leveltest::kExitType}};
  auto level = build({spec});
  ASSERT_TRUE(level->valid());
  const platform::Surface& t = *level->terrain;
  for (int y = 0; y < kLevelHeight; ++y) {
    for (int x = 0; x < kLevelWidth; ++x) {
      gfx::Rgb565 want = 0;
      if (x >= 304 && x < 1264) {
        const int c = colourAt(x - 304, y);
        want = c == 0 ? 0 : gfx::vgaToRgb565(bg.colours[size_t(3 * c)], bg.colours[size_t(3 * c + 1)],
                                             bg.colours[size_t(3 * c + 2)]);
      }
      ASSERT_EQ(t.pixel(x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(cellsWith(*level->triggers, Exit).size(), 2u);
  // Palette: the set's first colour at 8 and 7, the background's colours 1-7 at 9-15,
  // black kept solid there.
  const auto& pal = gfx::levelPalette();
  EXPECT_EQ(pal[8], setColour(0));
  EXPECT_EQ(pal[7], setColour(0));
  for (int i = 1; i < 8; ++i) {
    const gfx::Rgb565 c = gfx::vgaToRgb565(bg.colours[size_t(3 * i)], bg.colours[size_t(3 * i + 1)],
                                           bg.colours[size_t(3 * i + 2)]);
    EXPECT_EQ(pal[size_t(8 + i)], c ? c : 0x0001) << i;
  }
  EXPECT_EQ(&gfx::currentPalette(), &gfx::levelPalette());
}

TEST_F(LevelBuild, DamagedSpecialBackgroundStopsAtTheBadStrip) {
  // Strip 0 well formed; strip 1 runs on past its 14400 bytes without an end mark.
  std::vector<uint8_t> section(24, 63);
  section.resize(40, 0);
  const auto strip0 = writers::encodeRle(std::vector<uint8_t>(14400, 0xFF));
  section.insert(section.end(), strip0.begin(), strip0.end());
  for (int i = 0; i < 200; ++i) section.insert(section.end(), {0x81, 0xFF});
  ASSERT_TRUE(writers::writeBytes(dir / "VGASPEC0.DAT", writers::writeArchive({writers::packSection(section)})));
  LevelSpec spec;
  spec.specialBackground = 1;
  auto level = build({spec});
  ASSERT_TRUE(level->valid());
  EXPECT_EQ(level->terrain->pixel(304, 0), 0xFFFF);
  EXPECT_EQ(level->terrain->pixel(1263, 39), 0xFFFF);
  EXPECT_EQ(level->terrain->pixel(304, 40), 0);
  EXPECT_EQ(level->terrain->pixel(800, 159), 0);
}

TEST_F(LevelBuild, MissingSpecialBackgroundLeavesTheLandscapeEmpty) {
  LevelSpec spec;
  spec.specialBackground = 4;
  spec.terrain = {{0, 0, 0}};
  auto level = build({spec});
  ASSERT_TRUE(level->valid());
  for (int x = 0; x < kLevelWidth; x += 7) EXPECT_EQ(level->terrain->pixel(x, 3), 0) << x;
  EXPECT_EQ(gfx::levelPalette()[15], setColour(7));  // the set's own colours
}

TEST_F(LevelBuild, StopsEarlyAndKeepsWhatItBuilt) {
  LevelSpec spec;
  spec.rules.totalCreatures = 33;
  spec.objects = {{100, 100, leveltest::kExitType}};
  spec.steel = {{10, 10, 2, 2}};
  const auto set = writers::writeGraphicsSet(leveltest::testSet());
  ASSERT_TRUE(set);
  leveltest::writeLevels(dir, {spec});

  {  // No descriptor file: an empty set, counters set, no trigger map and no objects.
    ASSERT_TRUE(writers::writeBytes(dir / "VGAGR0.DAT", set->graphics));
    auto level = buildAt();
    EXPECT_FALSE(level->valid());
    ASSERT_TRUE(level->graphicsSet);
    EXPECT_FALSE(level->graphicsSet->loaded);
    EXPECT_FALSE(level->graphicsSet->objectTypes[0]);
    EXPECT_TRUE(level->terrain);
    EXPECT_FALSE(level->triggers);
    EXPECT_EQ(level->totalCreatures, 33);
    EXPECT_FALSE(level->objects[0]);
  }
  ASSERT_TRUE(writers::writeBytes(dir / "GROUND0O.DAT", set->ground));
  {  // Damaged section 0 (piece images): the object types read so far stay with the set.
    auto damaged = set->graphics;
    damaged[1] ^= 0x5A;  // section 0's checksum
    ASSERT_TRUE(writers::writeBytes(dir / "VGAGR0.DAT", damaged));
    auto level = buildAt();
    EXPECT_FALSE(level->valid());
    ASSERT_TRUE(level->graphicsSet);
    EXPECT_FALSE(level->graphicsSet->loaded);
    EXPECT_TRUE(level->graphicsSet->objectTypes[0]);
    EXPECT_FALSE(level->graphicsSet->pieces[0]);
    EXPECT_FALSE(level->triggers);
  }
  {  // No section 1 (object frames): nothing but the colours.
    const size_t section0Size = size_t(set->graphics[8]) << 8 | set->graphics[9];
    ASSERT_TRUE(writers::writeBytes(
        dir / "VGAGR0.DAT", std::vector<uint8_t>(set->graphics.begin(), set->graphics.begin() + ptrdiff_t(section0Size))));
    auto level = buildAt();
    EXPECT_FALSE(level->valid());
    EXPECT_FALSE(level->graphicsSet->objectTypes[0]);
    EXPECT_EQ(gfx::levelPalette()[8], setColour(0));
  }
  ASSERT_TRUE(writers::writeBytes(dir / "VGAGR0.DAT", set->graphics));
  EXPECT_TRUE(buildAt()->valid());
  {  // No such section in the level file: no set, no music, no counters.
    auto level = buildAt(1);
    EXPECT_FALSE(level->valid());
    EXPECT_TRUE(level->terrain);
    EXPECT_FALSE(level->graphicsSet);
    EXPECT_FALSE(level->music);
    EXPECT_EQ(level->totalCreatures, 0);
  }
  {  // No terrain surface: nothing at all.
    platform::surfaceFaults().failCreateIn = 1;
    auto level = buildAt();
    EXPECT_FALSE(level->terrain);
    EXPECT_FALSE(level->graphicsSet);
    EXPECT_EQ(level->totalCreatures, 0);
  }
}

TEST_F(LevelBuild, GraphicsSetNumberNamesTheFiles) {
  auto set = leveltest::testSet();
  leveltest::writeSet(dir, set, 7);
  LevelSpec spec;
  spec.graphicsSet = 7;
  leveltest::writeLevels(dir, {spec});
  EXPECT_TRUE(buildAt()->valid());
  spec.graphicsSet = 0;
  leveltest::writeLevels(dir, {spec});
  EXPECT_FALSE(buildAt()->valid());
}

TEST_F(LevelBuild, LoadsTheMusicTrackOfTheLevelDirectory) {
  writers::ModSong song;
  song.samples[0] = {"square", writers::squareWave(32, 48), 0, 64, 0, 32};
  song.patterns.resize(1);
  song.patterns[0].at(0, 0) = {writers::modPeriod("C-2"), 1};
  song.orders = {0};
  ASSERT_TRUE(writers::writeBytes(dir / "music/track12.mod", writers::writeMod(song)));
  auto level = build({LevelSpec{}}, 0, 12);
  EXPECT_TRUE(audio::musicHasModule(level->music.get()));
  auto other = buildAt(0, 1);
  EXPECT_TRUE(other->music);
  EXPECT_FALSE(audio::musicHasModule(other->music.get()));
}

}  // namespace
}  // namespace level
