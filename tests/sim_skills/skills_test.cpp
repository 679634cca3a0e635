// Builders, bashers, miners, diggers and bombers, run through updateWumpkin on a
// small world of our own.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "sim/states.h"
#include "sim/scene.h"

using namespace sim;
using simtest::Scene;

namespace {

using simtest::kRock;

// Read from the level palette at each call, so it matches whatever palette the scene has loaded
// rather than a copy taken earlier.
uint16_t brickColour() { return gfx::levelPalette()[7]; }

// ---- Building ----

TEST(Building, StairOfTwelveBricksThenShrugAndANewStair) {
  Scene wd;
  wd.fill(0, 101, 1600, 160);
  Wumpkin* w = wd.addWithSkill(100, 100, Building);

  // Nine updates leave the row empty and the tenth lays the first brick, so each brick appears on
  // tick 10 of its cycle.
  wd.run(w, 9);
  EXPECT_EQ(wd.px(100, 100), 0) << "no brick before the tenth tick";
  // The tenth tick lays a six-pixel brick at columns 100..105, starting at the builder's own
  // column when facing right.
  wd.update(w);
  for (int c = 100; c <= 105; ++c) EXPECT_EQ(wd.px(c, 100), brickColour()) << c;
  EXPECT_EQ(wd.px(99, 100), 0);
  EXPECT_EQ(wd.px(106, 100), 0);

  // Six more updates (ticks 11..16) leave the builder in place; the seventeenth moves it two
  // columns forward and one row up, onto the brick it just laid.
  wd.run(w, 6);
  EXPECT_EQ(w->x, 100u);
  EXPECT_EQ(w->y, 100u) << "no step before the seventeenth tick";
  wd.update(w);
  EXPECT_EQ(w->x, 102u);
  EXPECT_EQ(w->y, 99u);

  // Eleven more 16-tick cycles complete twelve bricks: x = 100 + 2*12 = 124 and y = 100 - 12 = 88,
  // with brick k on row 100-k at columns 100+2k..105+2k.
  wd.run(w, 11 * 16);
  EXPECT_EQ(w->state, Shrugging);
  EXPECT_EQ(w->x, 124u);
  EXPECT_EQ(w->y, 88u);
  for (int k = 0; k < 12; ++k)
    for (int c = 100 + 2 * k; c <= 105 + 2 * k; ++c)
      EXPECT_EQ(wd.px(c, 100 - k), brickColour()) << "brick " << k << " column " << c;
  // Of the twelve bricks, only the ninth, tenth and eleventh... no: the test counts three Build
  // sounds in total across the stair, one for each of the final three bricks.
  EXPECT_EQ(wd.count(audio::Build), 3) << "only the last three bricks sound";

  // Seven updates keep the Shrugging state and the eighth returns the builder to Walking to the
  // right.
  wd.run(w, 7);
  EXPECT_EQ(w->state, Shrugging);
  wd.update(w);
  EXPECT_EQ(w->state, Walking);
  EXPECT_EQ(w->dx, 1);

  // Giving Building again starts a fresh stair from the top of the first one.
  assignSkill(w, Building);
  // The extra tick covers the step that leads into Shrugging, so the second stair ends at 124+24 =
  // 148 and 88-12 = 76.
  wd.run(w, 12 * 16 + 1);
  EXPECT_EQ(w->state, Shrugging) << "a second full stair";
  EXPECT_EQ(w->x, 148u);
  EXPECT_EQ(w->y, 76u);
}

TEST(Building, BricksOnlyFillEmptyPixels) {
  struct Case {
    bool right;
    uint32_t x;
    int first, last;  // brick columns
  };
  // Facing left from x 200, the brick spans 196..201, the mirror of 100..105 when facing right
  // from x 100.
  for (const Case c : {Case{true, 100, 100, 105}, Case{false, 200, 196, 201}}) {
    Scene wd;
    wd.fill(0, 101, 1600, 160);
    // (100+105)/2 = 102 and (196+201)/2 = 198; that pixel is set to 0x1234 beforehand and must
    // keep that colour instead of becoming brick.
    const int middle = (c.first + c.last) / 2;
    wd.fill(middle, 100, middle + 1, 101, 0x1234);
    Wumpkin* w = wd.addWithSkill(c.x, 100, Building, c.right);
    wd.run(w, 10);
    for (int col = c.first; col <= c.last; ++col)
      EXPECT_EQ(wd.px(col, 100), col == middle ? 0x1234 : brickColour()) << col;
    EXPECT_EQ(wd.px(c.first - 1, 100), 0);
    EXPECT_EQ(wd.px(c.last + 1, 100), 0);
  }
}

TEST(Building, BlockedAtHeadHeightTurnsOnePixelHigher) {
  struct Case {
    int obstacleX, obstacleY;
    uint32_t x;  // where the builder stands after the step
  };
  // Each obstacle is a single pixel at head height, and the builder's final x depends on where
  // that pixel is. In every case the builder ends up walking left one row higher, at y 99.
  for (const Case c : {Case{101, 99, 100}, Case{102, 99, 101}, Case{104, 91, 102}}) {
    Scene wd;
    wd.fill(0, 101, 1600, 160);
    wd.fill(c.obstacleX, c.obstacleY, c.obstacleX + 1, c.obstacleY + 1);
    Wumpkin* w = wd.addWithSkill(100, 100, Building);
    wd.run(w, 17);
    EXPECT_EQ(w->state, Walking) << c.obstacleX;
    EXPECT_FALSE(w->facingRight);
    EXPECT_EQ(w->dx, -1);
    EXPECT_EQ(w->x, c.x);
    EXPECT_EQ(w->y, 99u);
  }
}

TEST(Building, AtTheLeftEdgeStepsOffTheLevel) {
  Scene wd;
  wd.fill(0, 101, 1600, 160);
  // Facing left at x 1, the step two columns to the left wraps the unsigned x below zero.
  Wumpkin* w = wd.addWithSkill(1, 100, Building, false);
  wd.run(w, 17);
  EXPECT_EQ(w->state, Building);
  // uint32_t(-1) is the wrapped value of 1 - 2. It is still Building here, and the next update
  // removes it from play.
  EXPECT_EQ(w->x, uint32_t(-1));
  EXPECT_EQ(wd.update(w), Removed);
}

// ---- Bashing ----

TEST(Bashing, NothingAheadStopsAtTheFrameFiveCheck) {
  Scene wd;
  wd.fill(0, 101, 1600, 160);
  Wumpkin* w = wd.addWithSkill(100, 100, Bashing);
  // The check happens on the sixth update. Five updates leave the basher bashing, and with nothing
  // ahead the sixth sends it walking on, still facing right.
  wd.run(w, 5);
  EXPECT_EQ(w->state, Bashing);
  wd.update(w);
  EXPECT_EQ(w->state, Walking);
  EXPECT_TRUE(w->facingRight);
}

TEST(Bashing, TunnelsThroughAWallAndWalksOnIntoFreeSpace) {
  Scene wd;
  wd.fill(0, 101, 1600, 160);
  wd.fill(110, 80, 130, 101);
  Wumpkin* w = wd.addWithSkill(100, 100, Bashing);
  int ticks = 0;
  // The 300-tick cap stops the loop from running forever if the basher never leaves Bashing; the
  // expectations below then fail instead.
  while (w->state == Bashing && ticks < 300) {
    wd.update(w);
    ++ticks;
  }
  EXPECT_EQ(w->state, Walking);
  EXPECT_TRUE(w->facingRight);
  // The wall spans columns 110..129, so bashing continues until the check has passed the wall's
  // last column.
  EXPECT_GE(w->x, 122u) << "stops only once the wall is behind the check";
  for (int c = 110; c < 130; ++c) {
    EXPECT_EQ(wd.px(c, 95), 0) << "tunnel at column " << c;
    EXPECT_EQ(wd.px(c, 85), kRock) << "roof at column " << c;
  }
  EXPECT_EQ(wd.px(115, 101), kRock) << "the floor stays";
  EXPECT_TRUE(wd.sounds.empty());
}

TEST(Bashing, CellAheadByItsLowThreeBits) {
  struct Case {
    uint8_t cell;
    bool turns;
    int steelSounds;
  };
  const Case cases[] = {
      {level::Steel, true, 1},
      {level::OneWayLeft, true, 0},   // wrong way for a right-facing basher: silent
      {level::OneWayRight, false, 0},
      {level::TrapBit | 6, true, 1},  // a trap in slot 6 reads as steel
      {level::TrapBit | 4, true, 0},
  };
  for (const Case& c : cases) {
    Scene wd;
    wd.fill(0, 101, 1600, 160);
    wd.fill(110, 80, 130, 101);
    // The trigger cells start at column 112, so columns 110 and 111 are plain rock that the basher
    // reaches before the special cells.
    wd.cellsOver(112, 80, 130, 100, c.cell);
    Wumpkin* w = wd.addWithSkill(100, 100, Bashing);
    wd.run(w, 40);
    SCOPED_TRACE(int(c.cell));
    // For a basher that turns, facingRight becomes 0, so this compares "now faces left" with
    // c.turns.
    EXPECT_EQ(w->facingRight == 0, c.turns);
    EXPECT_EQ(wd.count(audio::SteelHit), c.steelSounds);
    if (c.turns) {
      EXPECT_EQ(w->state, Walking);
      for (int r = 92; r <= 100; ++r) EXPECT_EQ(wd.px(112, r), kRock) << "guarded pixels stay";
    } else {
      EXPECT_EQ(w->state, Bashing);
    }
  }
}

TEST(Bashing, NoGroundMakesItFall) {
  Scene wd;
  Wumpkin* w = wd.addWithSkill(100, 100, Bashing);
  // With no terrain at all, a single update turns the basher into a faller and drops it three
  // rows, from 100 to 103.
  wd.update(w);
  EXPECT_EQ(w->state, Falling);
  EXPECT_EQ(w->y, 103u);
}

// ---- Mining ----

TEST(Mining, CutsBothMasksBeforeTheSteelTest) {
  struct Case {
    uint8_t cell;
    bool turns;
    int steelSounds;
  };
  for (const Case c : {Case{level::Steel, true, 1}, Case{level::OneWayLeft, true, 0},
                       Case{level::OneWayRight, false, 0}}) {
    SCOPED_TRACE(int(c.cell));
    Scene wd;
    wd.fill(0, 101, 1600, 160);
    wd.cellsOver(0, 100, 1600, 160, c.cell);
    Wumpkin* w = wd.addWithSkill(100, 100, Mining);
    // Three updates sink the miner one row, to 101, and cut the first mask. No steel sound is made
    // yet, even over steel cells.
    wd.run(w, 3);
    EXPECT_EQ(w->y, 101u);
    // Mask B from row 102 upwards; steel pixels go like any other.
    for (int col = 101; col <= 107; ++col) EXPECT_EQ(wd.px(col, 101), 0) << col;
    for (int col = 103; col <= 106; ++col) EXPECT_EQ(wd.px(col, 102), 0) << col;
    EXPECT_EQ(wd.px(102, 102), kRock);
    EXPECT_EQ(wd.px(100, 101), kRock);
    EXPECT_TRUE(wd.sounds.empty());

    // The fourth update moves the miner one column forward and one row down, to (102, 102). The
    // cell test comes only then, after both masks have cut steel pixels.
    wd.update(w);
    EXPECT_EQ(w->x, 102u);
    EXPECT_EQ(w->y, 102u);
    EXPECT_EQ(w->facingRight == 0, c.turns);
    EXPECT_EQ(w->state, c.turns ? Walking : Mining);
    EXPECT_EQ(wd.count(audio::SteelHit), c.steelSounds);
  }
}

TEST(Mining, MirroredFacingLeft) {
  Scene wd;
  wd.fill(0, 101, 1600, 160);
  Wumpkin* w = wd.addWithSkill(100, 100, Mining, false);
  wd.run(w, 3);
  // Columns 93..99 mirror 101..107 around the miner's column 100, which stays uncut in both
  // directions.
  for (int col = 93; col <= 99; ++col) EXPECT_EQ(wd.px(col, 101), 0) << col;
  EXPECT_EQ(wd.px(100, 101), kRock);
  EXPECT_EQ(wd.px(92, 101), kRock);
}

TEST(Mining, NearTheTopCutsOnlyAsManyRowsAsTheFeetRow) {
  Scene wd;
  wd.fill(0, 0, 1600, 160);
  Wumpkin* w = wd.addWithSkill(100, 5, Mining);
  wd.run(w, 2);  // sinks to row 6, then mask A with six rows
  EXPECT_EQ(w->y, 6u);
  EXPECT_EQ(wd.px(100, 1), 0);
  EXPECT_EQ(wd.px(99, 1), 0);
  EXPECT_EQ(wd.px(100, 0), kRock) << "the seventh row of the mask is not cut";
}

TEST(Mining, FallsAtTheBottomRowWithoutCuttingBelowIt) {
  Scene wd;
  wd.fill(0, 100, 1600, 160);
  // Terrain fills rows 100..159, so a miner at y 158 sinks onto row 159, the last row the scene
  // fills.
  Wumpkin* w = wd.addWithSkill(100, 158, Mining);
  wd.run(w, 3);
  EXPECT_EQ(w->y, 159u);
  for (int col = 101; col <= 107; ++col) EXPECT_EQ(wd.px(col, 159), 0) << col;
  EXPECT_EQ(wd.px(100, 159), kRock);
  EXPECT_EQ(wd.px(108, 159), kRock);
  // With nothing below row 159, the next update makes the miner fall, and no row under it is cut.
  wd.update(w);
  EXPECT_EQ(w->state, Falling);
}

// ---- Digging ----

TEST(Digging, OnSteelClearsItsFeetRowsThenStops) {
  Scene wd;
  wd.fill(0, 101, 1600, 160);
  // The 0x1111 block covers columns 90..109 and rows 97..100, so both the cut and the untouched
  // pixels can be seen around the digger.
  wd.fill(90, 97, 110, 101, 0x1111);  // something in the digger's way
  wd.cellsOver(0, 100, 1600, 160, level::Steel);
  Wumpkin* w = wd.addWithSkill(100, 100, Digging);
  // On steel, one update clears columns 96..104 (x-4..x+4) on rows 99 and 100 only. The rock on
  // row 101 below stays and the digger walks on.
  wd.update(w);
  for (int col = 96; col <= 104; ++col) {
    EXPECT_EQ(wd.px(col, 100), 0) << col;
    EXPECT_EQ(wd.px(col, 99), 0) << col;
    EXPECT_EQ(wd.px(col, 98), 0x1111) << col;
    EXPECT_EQ(wd.px(col, 101), kRock) << col;
  }
  EXPECT_EQ(wd.px(95, 100), 0x1111);
  EXPECT_EQ(wd.px(105, 100), 0x1111);
  EXPECT_EQ(w->state, Walking);
  EXPECT_EQ(w->y, 100u);
  EXPECT_EQ(wd.count(audio::SteelHit), 1);
}

TEST(Digging, SinksOnePixelEveryEightTicksAndFallsThroughAThinFloor) {
  struct Case {
    int floorRows;
    int ticks;
    int32_t state;
    uint32_t y;
  };
  // With a one-row floor, nine ticks dig through row 101 and the digger falls to y 102. With
  // twenty rows, seventeen ticks sink it two pixels to y 103, one pixel every eight ticks.
  for (const Case c : {Case{1, 9, Falling, 102}, Case{20, 17, Digging, 103}}) {
    Scene wd;
    wd.fill(0, 101, 1600, 101 + c.floorRows);
    Wumpkin* w = wd.addWithSkill(100, 100, Digging);
    // Every tick except the last keeps Digging, so the transition happens on exactly the tick
    // c.ticks.
    wd.run(w, c.ticks - 1);
    EXPECT_EQ(w->state, Digging) << c.floorRows;
    wd.update(w);
    EXPECT_EQ(w->state, c.state) << c.floorRows;
    EXPECT_EQ(w->y, c.y) << c.floorRows;
    EXPECT_EQ(wd.px(96, 101), 0);
    EXPECT_EQ(wd.px(104, 101), 0);
    EXPECT_EQ(wd.px(95, 101), kRock);
    EXPECT_EQ(wd.px(105, 101), kRock);
  }
}

// ---- Bomber ----

TEST(Bomber, BlockerCountsDownStandsSixteenTicksAndBlowsAHole) {
  Scene wd;
  wd.fill(0, 101, 1600, 160);
  wd.fill(0, 60, 1600, 80);  // a ceiling within the blast
  Wumpkin* w = wd.addWithSkill(100, 100, Blocking);
  // assignSkill sets a countdown of 78 ticks on a blocker; the asserts below count it down.
  assignSkill(w, Exploding);
  ASSERT_EQ(w->bombCountdown, 78);

  // After 77 ticks the blocker still stands, its field is in place and no sound has played.
  wd.run(w, 77);
  EXPECT_EQ(w->state, Blocking);
  EXPECT_EQ(wd.cell(24, 24), level::TurnLeftBit);
  EXPECT_TRUE(wd.sounds.empty());
  // The 78th tick starts OhNo and plays the OhNo sound.
  wd.update(w);
  EXPECT_EQ(w->state, OhNo);
  EXPECT_EQ(wd.sounds, std::vector<unsigned>{audio::OhNo});
  // OhNo lasts sixteen ticks: fifteen more keep the state, and the sixteenth switches to Exploding
  // with the Explode sound.
  wd.run(w, 15);
  EXPECT_EQ(w->state, OhNo);
  wd.update(w);
  EXPECT_EQ(w->state, Exploding);
  EXPECT_EQ(wd.sounds, (std::vector<unsigned>{audio::OhNo, audio::Explode}));
  EXPECT_EQ(wd.px(100, 101), kRock) << "the terrain changes only in the next update";

  // The update after Exploding cuts the terrain, empties the level's creature list and reports
  // Removed.
  EXPECT_EQ(wd.update(w), Removed);
  EXPECT_TRUE(wd.level.creatures.empty());
  // The explosion mask around the feet (100, 100).
  EXPECT_EQ(wd.px(100, 101), 0);
  EXPECT_EQ(wd.px(92, 101), 0);
  EXPECT_EQ(wd.px(107, 101), 0);
  EXPECT_EQ(wd.px(91, 101), kRock);
  EXPECT_EQ(wd.px(108, 101), kRock);
  // At row 108, eight rows below the feet, the mask has narrowed to columns 97..102, and row 109
  // is untouched.
  EXPECT_EQ(wd.px(97, 108), 0);
  EXPECT_EQ(wd.px(102, 108), 0);
  EXPECT_EQ(wd.px(103, 108), kRock);
  EXPECT_EQ(wd.px(100, 109), kRock);
  EXPECT_EQ(wd.px(92, 87), 0x0000) << "air stays air";
  EXPECT_EQ(wd.px(100, 79), kRock) << "the ceiling is beyond the mask";
  // The blocker at (100, 100) put its field in cell columns 24 and 26 over rows 23..25. The
  // explosion clears all of it.
  for (int row = 23; row <= 25; ++row) {
    EXPECT_EQ(wd.cell(24, row), 0) << row;
    EXPECT_EQ(wd.cell(26, row), 0) << row;
  }
}

TEST(Bomber, StandingOnSteelOrWaterLeavesTheTerrain) {
  struct Case {
    uint8_t cell;
    bool cuts;
  };
  const Case cases[] = {
      {0, true},
      {level::OneWayLeft, true},
      {level::Steel, false},
      {level::TurnLeftBit | level::Water, false},  // water under a blocker's field
      {level::TrapBit | 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.cell));
    Scene wd;
    wd.fill(0, 101, 1600, 160);
    // The cells cover pixel columns 96..103 and rows 100..103 under the bomber's feet. Only an
    // empty cell or OneWayLeft lets the blast cut the terrain.
    wd.cellsOver(96, 100, 104, 104, c.cell);
    // Starting directly in Exploding skips the countdown, so a single update both makes the blast
    // and removes the bomber.
    Wumpkin* w = wd.add(100, 100, Exploding);
    EXPECT_EQ(wd.update(w), Removed);
    EXPECT_EQ(wd.px(100, 101) == 0, c.cuts);
  }
}

TEST(Bomber, FallingBomberExplodesInTheSameTick) {
  Scene wd;
  wd.fill(0, 120, 1600, 160);
  Wumpkin* w = wd.add(100, 50, Falling);
  w->bombCountdown = 1;
  // With a countdown of 1, one update goes through OhNo into Exploding: both sounds play and y
  // stays 50, with no fall.
  wd.update(w);
  EXPECT_EQ(w->state, Exploding);
  EXPECT_EQ(w->y, 50u);
  EXPECT_EQ(wd.sounds, (std::vector<unsigned>{audio::OhNo, audio::Explode}));
}

TEST(Bomber, OhNoDropsAtMostThreePixelsATick) {
  Scene wd;
  wd.fill(0, 106, 1600, 160);
  Wumpkin* w = wd.add(100, 100, Walking);
  w->bombCountdown = 1;
  wd.update(w);  // steps ahead, then the countdown ends
  EXPECT_EQ(w->state, OhNo);
  EXPECT_EQ(w->y, 103u);
  // From y 103, the ground at row 106 stops the drop after two rows, at 105. The following update
  // leaves both y and x unchanged.
  wd.update(w);
  EXPECT_EQ(w->y, 105u);
  wd.update(w);
  EXPECT_EQ(w->y, 105u);
  EXPECT_EQ(w->x, 101u);
}

TEST(Bomber, ExplosionClearsTheNeighbouringBlockersFieldWhereTheyOverlap) {
  Scene wd;
  wd.fill(0, 101, 1600, 160);
  // One update is enough for the blocker to write its field, which the asserts then check.
  Wumpkin* blocker = wd.addWithSkill(100, 100, Blocking);
  wd.update(blocker);
  for (int row = 23; row <= 25; ++row) {
    ASSERT_EQ(wd.cell(24, row), level::TurnLeftBit);
    ASSERT_EQ(wd.cell(26, row), level::TurnRightBit);
  }
  // A bomber in the air right above it: field rows 22..24.
  Wumpkin* bomber = wd.add(101, 96, Falling);
  bomber->bombCountdown = 1;
  wd.update(bomber);
  ASSERT_EQ(bomber->state, Exploding);
  EXPECT_EQ(wd.update(bomber), Removed);
  // The bomber's field is rows 22..24, so only rows 23 and 24 overlap the blocker's 23..25 and are
  // cleared. Row 25 keeps both turn bits.
  for (int row = 23; row <= 24; ++row) {
    EXPECT_EQ(wd.cell(24, row), 0) << row;
    EXPECT_EQ(wd.cell(26, row), 0) << row;
  }
  EXPECT_EQ(wd.cell(24, 25), level::TurnLeftBit);
  EXPECT_EQ(wd.cell(26, 25), level::TurnRightBit);
}

// ---- Memory safety at the level's edges ----

// A terrain with guard pixels on every side and a trigger map with guard rows, so that
// a write outside the level shows up even without a sanitizer.
struct GuardedWorld {
  // Sixteen guard pixels on each side are wider than any of the masks or offsets these steps use.
  static constexpr int kGuard = 16;
  static constexpr int kPitch = level::kLevelWidth + 2 * kGuard;
  static constexpr uint16_t kGuardPixel = 0xBEEF;
  static constexpr uint8_t kGuardCell = 0xFF;
  // The vector holds kLevelHeight + 32 rows of kPitch pixels, every one preset to the guard
  // colour.
  std::vector<uint16_t> pixels =
      std::vector<uint16_t>(size_t(kPitch) * (level::kLevelHeight + 2 * kGuard), kGuardPixel);
  // Rows of kMapColumns cells, all preset to 0xFF. The first four rows sit before t.map, and
  // everything after kMapCells is also guard.
  std::vector<uint8_t> cells = std::vector<uint8_t>(size_t(level::kMapColumns) * (40 + 8), kGuardCell);
  Terrain t;

  GuardedWorld() {
    // t.pixels points past the top guard rows and the left guard columns, so negative indices
    // (down to -16) still stay inside the vector.
    t.pixels = pixels.data() + kGuard * kPitch + kGuard;
    t.pitch = kPitch;
    // Only the kMapCells from here on are zeroed; the guard rows before and after keep 0xFF.
    t.map = cells.data() + 4 * level::kMapColumns;
    std::fill_n(t.map, level::kMapCells, uint8_t(0));
  }
  // Sets every row of columns x-40..x+39, clamped to 0..1599, so the area each step can reach has
  // a known kind of ground.
  void fillAround(int64_t x, uint16_t v) {
    for (int r = 0; r < level::kLevelHeight; ++r)
      for (int64_t c = std::max<int64_t>(0, x - 40); c < std::min<int64_t>(1600, x + 40); ++c)
        t.pixels[r * kPitch + c] = v;
  }
  // Checks every guard pixel in the border frame and every guard cell outside the map. Any changed
  // value means a write landed outside the level.
  bool guardsIntact() const {
    for (int r = -kGuard; r < level::kLevelHeight + kGuard; ++r)
      for (int c = -kGuard; c < level::kLevelWidth + kGuard; ++c) {
        const bool inside = r >= 0 && r < level::kLevelHeight && c >= 0 && c < level::kLevelWidth;
        if (!inside && t.pixels[r * kPitch + c] != kGuardPixel) return false;
      }
    // i counts from the start of the vector, so the map starts at 4*kMapColumns, matching the
    // offset used in the constructor.
    for (size_t i = 0; i < cells.size(); ++i) {
      const bool inside = i >= 4u * level::kMapColumns && i < 4u * level::kMapColumns + level::kMapCells;
      if (!inside && cells[i] != kGuardCell) return false;
    }
    return true;
  }
};

TEST(Edges, NoStepTouchesAnythingOutsideTheTerrainOrMap) {
  simtest::loadTestAnimations();
  GuardedWorld g;
  using Step = StepEnd (*)(Wumpkin&, Terrain&, int32_t&, const Options&);
  // Each state is paired with the step function for that state, so every step runs on a creature
  // already in that state.
  const std::pair<int32_t, Step> steps[] = {
      {Building, stepBuilding}, {Shrugging, stepShrugging}, {Bashing, stepBashing},
      {Mining, stepMining},     {Digging, stepDigging},     {OhNo, stepOhNo},
  };
  // Columns near both edges, including 0 and 1599, so masks that extend left or right of the
  // creature reach past the level.
  const uint32_t xs[] = {0, 1, 2, 3, 4, 7, 8, 9, 1590, 1591, 1592, 1595, 1596, 1597, 1598, 1599};
  // Rows 0..14 are near the top. The last ones go from 156 up to 165, past row 159, the bottom row
  // the Mining test uses.
  const uint32_t ys[] = {0, 1, 2, 5, 6, 7, 8, 9, 12, 13, 14, 156, 157, 158, 159, 160, 163, 165};
  for (const uint32_t x : xs) {
    for (const uint32_t y : ys) {
      for (const bool right : {false, true}) {
        for (const uint16_t ground : {kRock, uint16_t(0)}) {
          for (const auto& [state, step] : steps) {
            g.fillAround(x, ground);
            // Frames from -1 through 33 reach every frame-dependent branch of each step, including
            // the frame -1 that a new skill starts with.
            for (int32_t frame = -1; frame <= 33; ++frame) {
              Wumpkin w;
              w.x = x;
              w.y = y;
              w.state = state;
              w.facingRight = right;
              w.frame = frame;
              // With bricksLaid at 11, the builder is on the last of the twelve bricks that make
              // up a full stair.
              w.bricksLaid = 11;
              int32_t dy = 0;
              step(w, g.t, dy, Options{});
            }
          }
          Wumpkin w;
          w.x = x;
          w.y = y;
          w.state = Exploding;
          w.facingRight = right;
          int32_t dy = 0;
          // Exploding must end in Removed everywhere, including positions partly or wholly outside
          // the level.
          EXPECT_EQ(stepExploding(w, g.t, dy, Options{}), StepEnd::Removed);
        }
      }
    }
    // The guards are checked once for each x, after every y, direction, ground and state, so a
    // failure names the column responsible.
    ASSERT_TRUE(g.guardsIntact()) << "x " << x;
  }
  // loadTestAnimations changed the shared creature animations and palette, so both are restored
  // for later tests.
  sim::releaseCreatureAnimations();
  gfx::resetPalettes();
}

}  // namespace
