// Trigger cells under the feet, exits, water, fire, traps and object animation.
#include <gtest/gtest.h>

#include "scene.h"

using simtest::Scene;
using simtest::SoundLog;

namespace {

struct ObjectsTest : ::testing::Test {
  SoundLog sounds;
};

TEST_F(ObjectsTest, CellUnderTheFeetIsReadWholeForExitWaterFire) {
  // A walker steps from x = 99 onto column 100 (cell 25, row 25 under its feet).
  struct Case { uint8_t cell; bool right; int32_t state; bool facingAfter; int32_t result; const char* sound; };
  const Case cases[] = {
      {0x01, true, sim::Exiting, true, sim::Alive, "yippee"},
      {0x02, true, sim::Drowning, true, sim::Alive, "drown"},
      {0x03, true, sim::Frying, true, sim::Alive, "fried"},
      {0x41, false, sim::Walking, false, sim::Alive, nullptr},  // exit with a blocker bit: no exit
      {0x41, true, sim::Walking, false, sim::Alive, nullptr},   // ... but it turns
      {0x22, false, sim::Walking, true, sim::Alive, nullptr},
      {0x60, true, sim::Walking, true, sim::Alive, nullptr},    // both bits turn nobody
      {0x43, true, sim::Walking, false, sim::Alive, nullptr},
      {0x04, true, sim::Walking, true, sim::Alive, nullptr},    // one-way and steel: ignored
      {0x06, true, sim::Walking, true, sim::Alive, nullptr},
      {0x85, true, sim::Walking, true, 0x85, nullptr},          // trap: reported to the tick
      {0xC5, true, sim::Walking, false, 0xC5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.cell) << (c.right ? " right" : " left"));
    Scene s;
    s.floor(0, 400, 100);
    s.cells(25, 25, 26, 26, c.cell);
    sim::Wumpkin* w = s.add(c.right ? 99 : 101, 99, sim::Walking, c.right);
    sounds.clear();
    platform::LockedPixels px;
    ASSERT_TRUE(s.level.terrain->lock(px));
    const int32_t r =
        sim::updateWumpkin(w, px.pixels, px.pitchBytes / 2, s.level.triggers->data(), 400, {});
    s.level.terrain->unlock();
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(w->cellBelow, c.cell);
    EXPECT_EQ(w->state, c.state);
    EXPECT_EQ(bool(w->facingRight), c.facingAfter);
    EXPECT_EQ(sounds.names, c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    if (c.state == sim::Exiting) {
      EXPECT_EQ(w->x, 102u);  // two pixels on when facing right
      EXPECT_EQ(w->dx, 0);
    }
    if (c.state == sim::Drowning) {
      EXPECT_EQ(w->dx, 1);
    }
  }
}

TEST_F(ObjectsTest, FallingThroughAnExitDoesNotSaveLandingInOneDoes) {
  Scene s;
  s.floor(0, 400, 60);
  s.cells(25, 5, 27, 16, level::Exit);  // pixels 100..107, rows 20..63
  sim::Wumpkin* w = s.add(101, 10, sim::Falling);
  int t = 0;
  while (w->state == sim::Falling && t++ < 40) {
    s.tick();
    EXPECT_NE(w->state, sim::Exiting);
  }
  EXPECT_EQ(w->state, sim::Walking);
  EXPECT_EQ(w->y, 59u);
  EXPECT_TRUE(sounds.names.empty());
  s.tick();
  EXPECT_EQ(w->state, sim::Exiting);
  EXPECT_EQ(w->x, 104u);
  EXPECT_EQ(sounds.names, std::vector<std::string>{"yippee"});
  EXPECT_FALSE(s.ticks(7));
  EXPECT_EQ(s.level.creaturesSaved, 0);
  EXPECT_FALSE(s.tick());
  EXPECT_EQ(s.level.creaturesSaved, 1);
  EXPECT_EQ(s.level.creaturesOut, 0);
  EXPECT_TRUE(s.tick());
}

TEST_F(ObjectsTest, FloaterDriftsIntoWaterAndDrowns) {
  Scene s;
  s.cells(20, 25, 30, 40, level::Water);  // rows 100 and down
  s.fill(109, 90, 120, 160);              // a wall just right of the landing column
  sim::Wumpkin* w = s.add(100, 10, sim::Falling);
  w->isFloater = 1;
  int t = 0;
  while (w->state != sim::Drowning && t++ < 100) {
    s.tick();
    EXPECT_NE(w->state, sim::Walking);
  }
  ASSERT_EQ(w->state, sim::Drowning);
  EXPECT_EQ(sounds.names, std::vector<std::string>{"drown"});
  EXPECT_GE(w->y, 99u);
  // It wades on until terrain eight pixels ahead stops it, and drowns all the same.
  const uint32_t y = w->y;
  s.ticks(15);
  EXPECT_EQ(w->x, 101u);
  EXPECT_EQ(w->y, y);
  EXPECT_EQ(s.level.creaturesOut, 1);
  s.tick();
  EXPECT_EQ(s.level.creaturesOut, 0);
  EXPECT_EQ(s.level.creaturesSaved, 0);
}

TEST_F(ObjectsTest, FireBurnsInFourteenTicks) {
  Scene s;
  s.floor(0, 400, 100);
  s.cells(25, 25, 26, 26, level::Fire);
  s.add(99, 99);
  s.add(10, 99);
  s.tick();
  s.ticks(13);
  EXPECT_EQ(s.level.creaturesOut, 2);
  s.tick();
  EXPECT_EQ(s.level.creaturesOut, 1);
}

TEST_F(ObjectsTest, RestingTrapCatchesOneOfTwoThenRearms) {
  Scene s;
  s.floor(0, 400, 100);
  s.type(3, 4, 0, 15);  // four frames, rests on frame 0, plays beartrap
  auto& trap = s.object(5, 3);
  s.cells(30, 25, 31, 26, level::TrapBit | 5);  // pixels 120..123
  sim::Wumpkin* first = s.add(119, 99);
  sim::Wumpkin* second = s.add(119, 99);
  s.level.selectedCreature = first;
  s.tick();
  EXPECT_EQ(sounds.names, std::vector<std::string>{"beartrap"});
  ASSERT_EQ(s.wumpkins(), std::vector<sim::Wumpkin*>{second});
  EXPECT_EQ(s.level.creaturesOut, 1);
  EXPECT_EQ(s.level.selectedCreature, nullptr);
  EXPECT_EQ(trap.frame, 2);  // fired to 1, animated to 2
  s.ticks(2);                // the survivor crosses while the trap is busy
  EXPECT_EQ(trap.frame, 0);
  EXPECT_EQ(s.wumpkins().size(), 1u);
  s.tick();  // back at rest: the survivor, still on the trap, is caught
  EXPECT_EQ(s.wumpkins().size(), 0u);
  EXPECT_EQ(trap.frame, 2);
  EXPECT_EQ(s.level.creaturesSaved, 0);
}

TEST_F(ObjectsTest, TrapSoundNumbers) {
  struct Case { uint8_t sound; std::vector<std::string> names; };
  // Number 0 is asked for but names no effect; 19 and above are never asked for.
  for (const Case& c : {Case{6, {"zap"}}, Case{0, {"none"}}, Case{19, {}}, Case{200, {}}}) {
    SCOPED_TRACE(int(c.sound));
    Scene s;
    auto& type = s.type(3, 4, 0, c.sound);
    level::LevelObject o;
    o.type = &type;
    sounds.clear();
    EXPECT_TRUE(sim::fireTrap(o));
    EXPECT_EQ(sounds.names, c.names);
    EXPECT_EQ(o.frame, 1);
    EXPECT_FALSE(sim::fireTrap(o));
  }
}

TEST_F(ObjectsTest, AnimationStopsOnTheIdleFrame) {
  Scene s;
  auto& resting = s.type(1, 3, 0);
  auto& looping = s.type(2, 3, -1);
  level::LevelObject a, b, none;
  a.type = &resting;
  a.frame = 1;
  b.type = &looping;
  none.frame = 7;
  std::vector<int32_t> fa, fb;
  for (int i = 0; i < 5; ++i) {
    sim::animateObject(a);
    sim::animateObject(b);
    sim::animateObject(none);
    fa.push_back(a.frame);
    fb.push_back(b.frame);
  }
  EXPECT_EQ(fa, (std::vector<int32_t>{2, 0, 0, 0, 0}));
  EXPECT_EQ(fb, (std::vector<int32_t>{1, 2, 0, 1, 2}));
  EXPECT_EQ(none.frame, 7);
}

}  // namespace
