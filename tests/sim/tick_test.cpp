// The tick driver: start sequence, release, clock, end of level, copies.
#include <gtest/gtest.h>

#include "platform/surface.h"
#include "scene.h"

using simtest::Scene;
using simtest::SoundLog;

namespace {

// Each test builds its SoundLog before its Scene, so the Scene's hook forwards every effect to it.
// The destructor clears surfaceFaults so that a lock or create failure armed in one test cannot
// reach the next.
struct TickTest : ::testing::Test {
  SoundLog sounds;
  ~TickTest() override { platform::surfaceFaults() = {}; }
};

// Trace with startCountdown 42. Tick 1 asks for letsgo and tick 21 for start. Entrances hold frame
// 0 until tick 20, while other objects animate from tick 1. The clock first drops on tick 25, and
// the first release comes on tick 40.
TEST_F(TickTest, StartSequenceHoldsEntrancesThenReleasesAtTick40) {
  Scene s;
  s.level.startCountdown = 42;
  s.level.toRelease = 5;
  s.level.timeLeftTicks = 5000;
  s.type(1, 4, -1);  // the entrance type
  s.type(2, 4, -1);
  auto& entrance = s.object(0, 1);
  auto& other = s.object(1, 2);
  s.level.entranceX.fill(400);
  s.level.entranceY.fill(10);

  for (int t = 1; t <= 45; ++t) {
    sounds.clear();
    ASSERT_FALSE(s.tick()) << t;
    SCOPED_TRACE(t);
    if (t == 1) EXPECT_EQ(sounds.names, std::vector<std::string>{"letsgo"});
    else if (t == 21) EXPECT_EQ(sounds.names, std::vector<std::string>{"start"});
    else EXPECT_TRUE(sounds.names.empty());
    EXPECT_EQ(other.frame, t % 4);
    // At t = 21 the entrance shows frame 1, and at t = 24 it shows frame 0 again: four frames
    // counted from tick 20.
    EXPECT_EQ(entrance.frame, t <= 20 ? 0 : (t - 20) % 4);
    // At t = 30 the clock reads 5000 - 6 = 4994.
    EXPECT_EQ(s.level.timeLeftTicks, t <= 24 ? 5000 : 5000 - (t - 24));
    EXPECT_EQ(s.level.creaturesOut, t < 40 ? 0 : 1);
    EXPECT_EQ(s.level.toRelease, t < 40 ? 5 : 4);
  }
}

// The gap is the number of ticks from one release to the next. The table fits 53 - rate / 2 in
// integer division, with 1 as the least. Rate 50 gives 53 - 25 = 28; rate 106 would give 0 but
// still waits 1.
TEST_F(TickTest, ReleaseIntervalFollowsRate) {
  struct Case { int rate, interval; };
  // Rates of 106 and more come only from level files; they release every tick.
  for (Case c : {Case{1, 53}, Case{50, 28}, Case{99, 4}, Case{2, 52}, Case{105, 1}, Case{106, 1},
                 Case{200, 1}}) {
    SCOPED_TRACE(c.rate);
    Scene s;
    s.level.releaseRate = c.rate;
    // Countdown 1 makes the first tick release, so the gap is counted from a known release. The
    // cap of 100 ends the loop if no second release ever comes.
    s.level.releaseCountdown = 1;
    s.level.toRelease = 3;
    s.level.entranceX.fill(400);
    s.floor(0, 1600, 60);
    s.tick();
    ASSERT_EQ(s.level.toRelease, 2);
    int gap = 0;
    while (s.level.toRelease == 2 && gap < 100) {
      s.tick();
      ++gap;
    }
    EXPECT_EQ(gap, c.interval);
  }
}

// The first release set the countdown to rate 1's 53. Changing the rate leaves that countdown
// running, and only the release at its end sets rate 99's interval of 4.
TEST_F(TickTest, RateChangeWaitsForTheNextRelease) {
  Scene s;
  s.level.releaseRate = 1;
  s.level.releaseCountdown = 1;
  s.level.toRelease = 3;
  s.floor(0, 1600, 60);
  s.tick();  // released; 53 ticks to the next
  sim::changeReleaseRate(s.level, 98);
  EXPECT_EQ(s.level.releaseRate, 99);
  EXPECT_EQ(s.level.releaseCountdown, 53);
  s.ticks(53);
  EXPECT_EQ(s.level.toRelease, 1);
  EXPECT_EQ(s.level.releaseCountdown, 4);
}

// Entrances are used in turn 0, 1, 2, 3, 0, 1, each at its slot's x and y. After six releases
// nextEntrance is left at 2.
TEST_F(TickTest, ReleasesGoRoundTheFourEntranceSlots) {
  Scene s;
  s.level.releaseRate = 99;
  s.level.releaseCountdown = 1;
  s.level.toRelease = 6;
  s.level.entranceX = {100, 200, 300, 200};
  s.level.entranceY = {20, 30, 40, 30};
  s.floor(0, 1600, 100);
  std::vector<std::pair<uint32_t, uint32_t>> spawned;
  for (int t = 0; t < 30 && s.level.toRelease > 0; ++t) {
    const int before = s.level.toRelease;
    s.tick();
    if (s.level.toRelease != before) {
      const sim::Wumpkin* w = &s.level.creatures.back();  // the youngest, updated once
      EXPECT_EQ(w->state, sim::Falling);
      EXPECT_TRUE(w->facingRight);
      // After the one update in its release tick, a Falling Wumpkin is 3 rows below its entrance,
      // so 3 is taken off before comparing with entranceY.
      spawned.emplace_back(w->x, w->y - 3);
    }
  }
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {100, 20}, {200, 30}, {300, 40}, {200, 30}, {100, 20}, {200, 30}};
  EXPECT_EQ(spawned, expected);
  EXPECT_EQ(s.level.nextEntrance, 2);
}

// 300 s at 1000 / 60 gives 5000 running ticks. Adding the 24 start ticks in which the clock stands
// still, the level ends on call 5024; calls counts only the false results before it.
TEST_F(TickTest, FiveMinuteLevelEndsAfter5000RunningTicks) {
  Scene s;
  s.level.startCountdown = 42;
  s.level.timeLimitSeconds = 300;
  s.level.timeLeftTicks = 300 * 1000 / 60;
  s.level.toRelease = 1000;  // never runs dry at rate 1
  s.level.releaseRate = 1;
  int calls = 0;
  while (!s.tick() && calls < 6000) ++calls;
  EXPECT_EQ(calls + 1, 5024);
}

// Removing the last Wumpkin does not end the level at once. That tick returns false, clears
// selectedCreature and counts no save; only the next tick returns true.
TEST_F(TickTest, LevelIsOverOnTheCallAfterTheLastWumpkinLeaves) {
  Scene s;
  s.floor(0, 1600, 100);
  sim::Wumpkin* w = s.add(0, 99, sim::Walking, false);
  s.level.selectedCreature = w;
  EXPECT_FALSE(s.tick());  // steps left of column 0: x wraps and it is removed
  EXPECT_EQ(s.level.creaturesOut, 0);
  EXPECT_EQ(s.level.creaturesSaved, 0);
  EXPECT_EQ(s.level.selectedCreature, nullptr);
  EXPECT_TRUE(s.tick());
}

// Each case ticks until one tick before its Wumpkin leaves and checks it is still counted, then
// checks that the next tick takes it out. The walker at x 500 keeps the level going.
TEST_F(TickTest, WumpkinsLeavingTheLevelAreRemoved) {
  struct Case { uint32_t x, y; int32_t state; bool right; int ticks; };
  // Off the right edge; falling below row 165; climbing above row 0 (y wraps).
  for (Case c : {Case{1599, 99, sim::Walking, true, 1}, Case{800, 160, sim::Falling, true, 3},
                 Case{800, 0, sim::Jumping, true, 2}}) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    Scene s;
    s.floor(0, 1600, 100);
    if (c.state == sim::Jumping) s.fill(800, 0, 801, 2);
    s.add(c.x, c.y, c.state, c.right);
    s.add(500, 99);  // keeps the level going
    s.ticks(c.ticks - 1);
    EXPECT_EQ(s.level.creaturesOut, 2);
    s.tick();
    EXPECT_EQ(s.level.creaturesOut, 1);
    EXPECT_EQ(s.wumpkins().size(), 1u);
  }
}

// With no trigger map, the first tick reports the level over and leaves the clock untouched.
TEST_F(TickTest, LevelWithoutTriggerMapIsOverAtOnce) {
  Scene s;
  s.add(100, 99);
  s.level.triggers.reset();
  EXPECT_TRUE(s.tick());
  EXPECT_EQ(s.level.timeLeftTicks, 10000);
}

// failLockIn = 1 fails the first lock. That tick still releases a Wumpkin and runs the clock, but
// nobody moves and no object animates. The next tick moves the walker one pixel and steps the
// object to frame 1.
TEST_F(TickTest, FailedLockSkipsMovementAndObjects) {
  Scene s;
  s.floor(0, 1600, 100);
  s.type(2, 4, -1);
  auto& o = s.object(3, 2);
  sim::Wumpkin* w = s.add(100, 99);
  s.level.toRelease = 1;
  s.level.releaseCountdown = 1;
  platform::surfaceFaults().failLockIn = 1;
  EXPECT_FALSE(s.tick());
  EXPECT_EQ(w->x, 100u);
  EXPECT_EQ(o.frame, 0);
  EXPECT_EQ(s.level.timeLeftTicks, 9999);
  EXPECT_EQ(s.level.toRelease, 0);  // the release happened before the lock
  EXPECT_EQ(s.wumpkins().size(), 2u);
  s.tick();
  EXPECT_EQ(w->x, 101u);
  EXPECT_EQ(o.frame, 1);
}

// copyLevel deep-copies terrain, triggers, objects and Wumpkins, shares the graphics set and
// music, and leaves selectedCreature null.
TEST_F(TickTest, CopyIsIndependentAndSharesTheSetAndMusic) {
  Scene s;
  s.floor(0, 1600, 100);
  s.cells(10, 10, 12, 12, level::Water);
  s.type(2, 4, -1);
  s.object(7, 2, 3);
  s.add(100, 99)->isClimber = 1;
  s.add(200, 99, sim::Walking, false);
  s.level.selectedCreature = s.first();
  s.level.timeLeftTicks = 1234;
  s.level.skillCounts[3] = 7;

  auto copy = std::make_unique<level::Level>();
  sim::copyLevel(*copy, s.level);
  ASSERT_TRUE(copy->valid());
  EXPECT_EQ(copy->graphicsSet, s.level.graphicsSet);
  EXPECT_EQ(copy->music, s.level.music);
  EXPECT_EQ(s.level.graphicsSet.use_count(), 2);
  EXPECT_EQ(copy->selectedCreature, nullptr);
  EXPECT_EQ(copy->timeLeftTicks, 1234);
  EXPECT_EQ(copy->skillCounts[3], 7);
  EXPECT_EQ(copy->creaturesOut, 2);
  ASSERT_TRUE(copy->objects[7]);
  EXPECT_EQ(copy->objects[7]->frame, 3);
  EXPECT_NE(copy->objects[7].get(), s.level.objects[7].get());
  EXPECT_EQ(copy->triggers->at(10 * 400 + 11), level::Water);
  EXPECT_TRUE(copy->terrain->pixel(5, 105) != 0);

  // The copy's Wumpkins are its own, in the same order.
  std::vector<uint32_t> xs;
  for (sim::Wumpkin& w : copy->creatures) {
    EXPECT_NE(&w, s.first());
    xs.push_back(w.x);
  }
  EXPECT_EQ(xs, (std::vector<uint32_t>{100, 200}));
  copy->creatures.front().isClimber = 0;
  EXPECT_EQ(s.first()->isClimber, 1);
  copy->terrain->setPixel(5, 105, 0);
  EXPECT_NE(s.level.terrain->pixel(5, 105), 0);

  // The set lives until the last holder goes, whichever that is.
  auto second = std::make_unique<level::Level>();
  sim::copyLevel(*second, s.level);
  EXPECT_EQ(s.level.graphicsSet.use_count(), 3);
  copy.reset();
  EXPECT_EQ(second->graphicsSet, s.level.graphicsSet);
  EXPECT_EQ(s.level.graphicsSet.use_count(), 2);
  auto third = std::make_unique<level::Level>();
  sim::copyLevel(*third, *second);
  second.reset();
  EXPECT_EQ(s.level.graphicsSet.use_count(), 2);
  level::destroyLevel(s.level);
  ASSERT_TRUE(third->graphicsSet);
  EXPECT_TRUE(third->graphicsSet->loaded);
  EXPECT_EQ(third->graphicsSet.use_count(), 1);
}

// failCreateIn = 1 fails the copy's terrain surface. The copy then lacks the trigger map and
// graphics set too, so the source's set is back to one holder. It still keeps its counters, and
// its first tick reports it over.
TEST_F(TickTest, CopyWithoutTerrainSurfaceIsOverAtItsFirstTick) {
  Scene s;
  s.add(100, 99);
  platform::surfaceFaults().failCreateIn = 1;
  level::Level copy;
  sim::copyLevel(copy, s.level);
  EXPECT_FALSE(copy.terrain);
  EXPECT_FALSE(copy.triggers);
  EXPECT_EQ(copy.graphicsSet, nullptr);
  EXPECT_EQ(s.level.graphicsSet.use_count(), 1);
  EXPECT_EQ(copy.creaturesOut, 1);
  EXPECT_TRUE(sim::tickLevel(copy, {}));
}

}  // namespace
