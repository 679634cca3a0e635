// Walking, jumping, climbing, falling, floating and blocking over in-memory terrain.
#include <gtest/gtest.h>

#include "scene.h"

using simtest::Scene;
using simtest::SoundLog;

namespace {

struct MovementTest : ::testing::Test {
  SoundLog sounds;
};

// Runs until w leaves `state` (or n ticks); returns the ticks taken.
int runWhile(Scene& s, const sim::Wumpkin* w, int32_t state, int n = 400) {
  int t = 0;
  while (w->state == state && t < n) {
    s.tick();
    ++t;
  }
  return t;
}

TEST_F(MovementTest, WalkerMeetsStepsAndDrops) {
  // A walker on a floor with feet on row 99 steps onto column 50, where the floor
  // rises (positive) or drops (negative) by h pixels.
  struct Case { int h; int32_t state; uint32_t y; bool right; };
  const Case cases[] = {
      {1, sim::Walking, 98, true},  {2, sim::Walking, 97, true},  {3, sim::Jumping, 97, true},
      {6, sim::Jumping, 97, true},  {7, sim::Walking, 99, false}, {-1, sim::Walking, 100, true},
      {-3, sim::Walking, 102, true}, {-4, sim::Falling, 103, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    Scene s;
    s.floor(0, 200, 100);
    if (c.h > 0) s.fill(50, 100 - c.h, 200, 100);
    else s.clear(50, 100, 200, 100 - c.h);
    sim::Wumpkin* w = s.add(49, 99);
    s.add(10, 99);  // keeps the level in play
    s.tick();
    EXPECT_EQ(w->x, 50u);
    EXPECT_EQ(w->state, c.state);
    EXPECT_EQ(w->y, c.y);
    EXPECT_EQ(bool(w->facingRight), c.right);
    if (c.state == sim::Jumping) {
      // Rises two pixels a tick, then walks on with its feet on top of the step.
      EXPECT_EQ(w->dx, 0);
      runWhile(s, w, sim::Jumping, 10);
      EXPECT_EQ(w->state, sim::Walking);
      EXPECT_EQ(w->y, uint32_t(99 - c.h));
      EXPECT_EQ(w->x, 50u);
    }
  }
}

TEST_F(MovementTest, WallTurnsAWalkerWithoutLosingItsPhaseAndStopsAClimber) {
  for (bool climber : {false, true}) {
    Scene s;
    s.floor(0, 200, 100);
    s.fill(50, 80, 60, 100);
    sim::Wumpkin* w = s.add(49, 99);
    w->isClimber = climber;
    w->frame = 5;
    s.tick();
    if (climber) {
      EXPECT_EQ(w->state, sim::Climbing);
      EXPECT_EQ(w->frame, 0);
      EXPECT_EQ(w->dx, 0);
    } else {
      EXPECT_EQ(w->state, sim::Walking);
      EXPECT_EQ(w->frame, 6);
      EXPECT_EQ(w->dx, -1);
      EXPECT_FALSE(w->facingRight);
      s.tick();
      EXPECT_EQ(w->x, 49u);
    }
  }
}

TEST_F(MovementTest, FeetOnTopRowActAsAtAWall) {
  for (bool climber : {false, true}) {
    Scene s;
    s.fill(0, 1, 1600, 20);
    sim::Wumpkin* w = s.add(100, 0);
    w->isClimber = climber;
    s.tick();
    EXPECT_EQ(w->y, 0u);
    EXPECT_EQ(w->state, climber ? sim::Climbing : sim::Walking);
    EXPECT_EQ(bool(w->facingRight), climber);
  }
}

TEST_F(MovementTest, ClimberGoesUpAndOverTheWall) {
  Scene s;
  s.floor(0, 200, 100);
  s.fill(50, 80, 60, 100);  // top row 80: standing on it means feet on row 79
  sim::Wumpkin* w = s.add(49, 99);
  w->isClimber = 1;
  s.tick();
  ASSERT_EQ(w->state, sim::Climbing);
  // Four pixels in every eight ticks.
  s.ticks(16);
  EXPECT_EQ(w->y, 91u);
  runWhile(s, w, sim::Climbing);
  ASSERT_EQ(w->state, sim::Hoisting);
  // The first empty row above the wall ends up eight rows above the feet.
  EXPECT_EQ(w->y, 87u);
  int t = runWhile(s, w, sim::Hoisting);
  EXPECT_EQ(t, 8);
  EXPECT_EQ(w->state, sim::Walking);
  EXPECT_EQ(w->y, 79u);
  s.tick();
  EXPECT_EQ(w->x, 51u);
  EXPECT_EQ(w->y, 79u);
}

TEST_F(MovementTest, ClimberUnderAnOverhangLetsGoTurned) {
  Scene s;
  s.floor(0, 200, 100);
  s.fill(50, 60, 60, 100);
  s.fill(40, 85, 50, 87);  // overhang on the side away from the wall
  sim::Wumpkin* w = s.add(49, 99);
  w->isClimber = 1;
  s.tick();
  runWhile(s, w, sim::Climbing);
  EXPECT_EQ(w->state, sim::Falling);
  EXPECT_FALSE(w->facingRight);
  EXPECT_EQ(w->x, 48u);
  EXPECT_EQ(w->y, 93u);
  EXPECT_EQ(w->dx, 0);
  runWhile(s, w, sim::Falling);
  EXPECT_EQ(w->state, sim::Walking);  // 6 pixels: nowhere near fatal
  EXPECT_EQ(w->y, 99u);
}

TEST_F(MovementTest, FatalFallHeight) {
  // A Wumpkin released falling at row 10 lands `distance` pixels lower.
  struct Case { int distance; bool floater; int fatal; int32_t state; };
  const Case cases[] = {
      {59, false, 63, sim::Walking},  {60, false, 63, sim::Splatting},
      {60, true, 63, sim::Walking},   {120, true, 63, sim::Walking},
      {62, false, 66, sim::Walking},  {63, false, 66, sim::Splatting},
      {56, false, 60, sim::Walking},  {57, false, 60, sim::Splatting},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << (c.floater ? " floater" : "") << " fatal " << c.fatal);
    Scene s;
    s.options.fatalFallHeight = c.fatal;
    s.floor(0, 1600, 10 + c.distance + 1);
    sim::Wumpkin* w = s.add(100, 10, sim::Falling);
    w->isFloater = c.floater;
    sounds.clear();
    int t = 0;
    while (w->state != sim::Walking && w->state != sim::Splatting && t++ < 200) s.tick();
    EXPECT_EQ(w->state, c.state);
    EXPECT_EQ(w->y, uint32_t(10 + c.distance));
    EXPECT_EQ(w->fallCounter, 3u);
    EXPECT_EQ(sounds.names, c.state == sim::Splatting ? std::vector<std::string>{"splat"}
                                                      : std::vector<std::string>{});
    if (c.state == sim::Splatting) {
      s.ticks(15);
      EXPECT_EQ(s.level.creaturesOut, 1);
      s.tick();
      EXPECT_EQ(s.level.creaturesOut, 0);
      EXPECT_EQ(s.level.creaturesSaved, 0);
    }
  }
}

TEST_F(MovementTest, FloaterOffALedgeOpensItsUmbrellaAndGlides) {
  Scene s;
  s.floor(0, 100, 50);
  sim::Wumpkin* w = s.add(99, 49);
  w->isFloater = 1;
  s.tick();
  ASSERT_EQ(w->state, sim::Falling);
  EXPECT_EQ(w->y, 53u);
  EXPECT_EQ(runWhile(s, w, sim::Falling), 6);
  ASSERT_EQ(w->state, sim::OpeningUmbrella);
  EXPECT_EQ(w->y, 49u + 22);
  EXPECT_EQ(runWhile(s, w, sim::OpeningUmbrella), 4);
  ASSERT_EQ(w->state, sim::Floating);
  EXPECT_EQ(w->y, 49u + 22 + 12);
  EXPECT_EQ(w->frame, 3);
  EXPECT_EQ(w->fallCounter, 0u);
  // Lifted by one, then down at up to two a tick while the picture swings.
  const uint32_t dys[] = {uint32_t(-1), 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  const int32_t frames[] = {3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0, 0, 1};
  for (size_t i = 0; i < std::size(dys); ++i) {
    const uint32_t y0 = w->y;
    s.tick();
    EXPECT_EQ(w->y - y0, dys[i]) << i;
    EXPECT_EQ(w->frame, frames[i]) << i;
  }
  EXPECT_EQ(w->fallCounter, 6u);  // 12 wraps to 4
}

TEST_F(MovementTest, FloaterLandsAsAWalker) {
  Scene s;
  s.floor(0, 1600, 120);
  sim::Wumpkin* w = s.add(100, 50, sim::Floating);
  w->isFloater = 1;
  w->fallCounter = 5;
  runWhile(s, w, sim::Floating);
  EXPECT_EQ(w->state, sim::Walking);
  EXPECT_EQ(w->y, 119u);
  EXPECT_EQ(w->fallCounter, 3u);
  EXPECT_EQ(w->dx, 1);
}

TEST_F(MovementTest, BlockerSetsItsFieldAndTurnsWalkers) {
  Scene s;
  s.floor(0, 400, 100);
  sim::Wumpkin* b = s.add(100, 99, sim::Blocking);
  b->frame = -1;
  s.tick();
  // Rows (99 - 5) / 4 = 23 to 25; columns 24 (turn left) and 26 (turn right).
  for (int row = 20; row < 30; ++row) {
    for (int col = 20; col < 30; ++col) {
      uint8_t expect = 0;
      if (row >= 23 && row <= 25 && col == 24) expect = level::TurnLeftBit;
      if (row >= 23 && row <= 25 && col == 26) expect = level::TurnRightBit;
      EXPECT_EQ(s.cell(col, row), expect) << col << "," << row;
    }
  }
  sim::Wumpkin* fromLeft = s.add(90, 99);
  sim::Wumpkin* fromRight = s.add(110, 99, sim::Walking, false);
  s.ticks(12);
  EXPECT_LT(fromLeft->x, 100u);
  EXPECT_FALSE(fromLeft->facingRight);
  EXPECT_GT(fromRight->x, 100u);
  EXPECT_TRUE(fromRight->facingRight);

  // Dig the ground away: the field goes and the blocker walks off the way it faced.
  s.clear(96, 100, 105, 110);
  s.tick();
  EXPECT_EQ(b->state, sim::Walking);
  EXPECT_EQ(b->dx, 1);
  for (int row = 23; row <= 25; ++row) {
    EXPECT_EQ(s.cell(24, row), 0);
    EXPECT_EQ(s.cell(26, row), 0);
  }
}

TEST_F(MovementTest, OverlappingBlockerFieldsLetWalkersThrough) {
  Scene s;
  s.floor(0, 400, 100);
  s.cells(26, 23, 27, 26, level::Exit);  // blocker bits OR into whatever a cell holds
  s.add(100, 99, sim::Blocking)->frame = -1;
  s.add(108, 99, sim::Blocking)->frame = -1;
  s.tick();
  EXPECT_EQ(s.cell(26, 24), level::Exit | level::TurnLeftBit | level::TurnRightBit);
  EXPECT_EQ(s.cell(24, 24), level::TurnLeftBit);
  EXPECT_EQ(s.cell(28, 24), level::TurnRightBit);
  // Starting inside the shared column, a walker crosses both and does not exit.
  sim::Wumpkin* w = s.add(104, 99);
  s.ticks(12);
  EXPECT_EQ(w->state, sim::Walking);
  EXPECT_TRUE(w->facingRight);
  EXPECT_EQ(w->x, 116u);
}

TEST_F(MovementTest, BlockerFieldAtTheMapEdgeStaysInsideTheMap) {
  // Top-left corner: the rows above row 0 and the column left of 0 are skipped;
  // bottom-right corner: row 40 and column 400 are skipped.
  Scene s;
  s.fill(0, 3, 1600, 20);
  s.fill(1590, 159, 1600, 160);
  s.add(2, 2, sim::Blocking)->frame = -1;
  sim::Wumpkin* corner = s.add(1598, 158, sim::Blocking);
  corner->frame = -1;
  // Feet on the bottom row: the pixel below is outside the terrain and reads empty.
  sim::Wumpkin* bottom = s.add(800, 159, sim::Blocking);
  bottom->frame = -1;
  s.tick();
  for (int col = 0; col < 400; ++col)
    for (int row = 0; row < 40; ++row)
      if (!(col == 398 && row >= 38)) {
        EXPECT_EQ(s.cell(col, row), 0) << col << "," << row;
      }
  EXPECT_EQ(s.cell(398, 38), level::TurnLeftBit);
  EXPECT_EQ(s.cell(398, 39), level::TurnLeftBit);
  EXPECT_EQ(corner->state, sim::Blocking);
  EXPECT_EQ(bottom->state, sim::Walking);
}

}  // namespace
