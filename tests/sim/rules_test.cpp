// Giving skills, choosing the Wumpkin at the cursor, release rate and nuke.
#include <gtest/gtest.h>

#include "gfx/main_data.h"
#include "scene.h"

using simtest::Scene;
using simtest::SoundLog;

namespace {

// Constructing the SoundLog member resets input and settings and starts recording effect names, so
// each test begins with an empty sound list.
struct RulesTest : ::testing::Test {
  SoundLog sounds;
};

// Each row gets a fresh Scene with a Wumpkin whose feet are at (100, 99), then checks assignScore
// for the row's skill code at the point (px, 94); the only horizontal offset then comes from px,
// as in "blocker to walker" where px 103 gives 3.
TEST_F(RulesTest, AssignScore) {
  // The Wumpkin stands with its feet at (100, 99); the point is (px, 94), so for a
  // ten-pixel-high animation the vertical distance to the body's middle is 0.
  struct Case {
    // Label passed to SCOPED_TRACE so a failing row can be identified.
    const char* what;
    // State the Wumpkin is put in before scoring.
    int32_t state;
    bool right;
    // Skill code being scored; a code that names no skill, as in the last row, is also allowed.
    int32_t code;
    int32_t px;
    int32_t score;
    // Trigger values copied into cellBelow and cellAhead; going by the row labels, 6 is steel, 4
    // and 5 are one-way left and right, and 0x20 or 0x40 added to steel marks a blocker bit, which
    // changes the expected score.
    uint8_t below = 0, ahead = 0;
    bool climber = false, floater = false;
    // Copied into bombCountdown; a nonzero value means the Wumpkin is already counting down.
    int32_t bomb = 0;
  };
  const Case cases[] = {
      {"same state", sim::Building, true, sim::Builder, 100, 1000},
      {"builder to shrugger, point in column", sim::Shrugging, true, sim::Builder, 100, -7},
      {"builder to shrugger facing left, point ahead", sim::Shrugging, false, sim::Builder, 99, -4},
      {"builder, point ahead", sim::Walking, true, sim::Builder, 101, 1},
      {"builder, point behind", sim::Walking, false, sim::Builder, 101, -1},
      {"builder to basher", sim::Bashing, true, sim::Builder, 101, -3},
      {"builder to faller", sim::Falling, true, sim::Builder, 100, 1000},
      {"blocker to climber state", sim::Climbing, true, sim::Blocker, 100, 1000},
      {"blocker to walker", sim::Walking, true, sim::Blocker, 103, 3},
      {"basher facing steel", sim::Walking, true, sim::Basher, 100, 100, 0, 6},
      {"basher facing one-way left, facing right", sim::Walking, true, sim::Basher, 100, 100, 0, 4},
      {"basher facing one-way left, facing left", sim::Walking, false, sim::Basher, 100, 0, 0, 4},
      {"basher facing one-way right, facing left", sim::Walking, false, sim::Basher, 100, 100, 0, 5},
      {"basher, steel bits with a blocker bit", sim::Walking, true, sim::Basher, 100, -4, 0, 0x46},
      {"basher to miner, point ahead (13 high)", sim::Mining, true, sim::Basher, 100, -6},
      {"basher, point behind", sim::Walking, true, sim::Basher, 98, 2},
      {"miner on steel", sim::Walking, true, sim::Miner, 100, 1000, 6},
      {"miner facing steel", sim::Walking, true, sim::Miner, 100, 1000, 0, 6},
      {"miner facing one-way right, facing left", sim::Walking, false, sim::Miner, 100, 1000, 0, 5},
      {"miner to digger, point ahead", sim::Digging, true, sim::Miner, 104, -3},
      {"digger on steel", sim::Walking, true, sim::Digger, 100, 1000, 6},
      {"digger on steel with a blocker bit", sim::Walking, true, sim::Digger, 100, 0, 0x26},
      {"digger to basher", sim::Bashing, true, sim::Digger, 100, -3},
      {"climber twice", sim::Walking, true, sim::Climber, 100, 1000, 0, 0, true},
      {"climber to blocker", sim::Blocking, true, sim::Climber, 100, 1000},
      {"climber to faller", sim::Falling, true, sim::Climber, 100, 0},
      {"floater to faller", sim::Falling, true, sim::Floater, 100, -4},
      {"floater to splatter", sim::Splatting, true, sim::Floater, 100, 1000},
      {"floater twice", sim::Walking, true, sim::Floater, 100, 1000, 0, 0, false, true},
      {"bomber to blocker", sim::Blocking, true, sim::Bomber, 100, -4},
      {"bomber counting down", sim::Walking, true, sim::Bomber, 100, 1000, 0, 0, false, false, 40},
      {"bomber to oh-no", sim::OhNo, true, sim::Bomber, 100, 1000},
      {"select a floater", sim::Floating, true, sim::SelectOnly, 100, 3},
      {"unknown code", sim::Walking, true, 3, 100, 1000},
  };
  // Defaults in Case let short rows leave the cells, flags and countdown at zero.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    // add gives dx of 1 or -1 only for Walking and 0 for every other state.
    sim::Wumpkin* w = s.add(100, 99, c.state, c.right);
    w->cellBelow = c.below;
    w->cellAhead = c.ahead;
    w->isClimber = c.climber;
    w->isFloater = c.floater;
    w->bombCountdown = c.bomb;
    EXPECT_EQ(sim::assignScore(w, c.code, c.px, 94, s.options), c.score);
  }
}

TEST_F(RulesTest, ScoreMeasuresToTheMiddleOfTheBody) {
  Scene s;
  sim::Wumpkin* w = s.add(100, 99, sim::Digging);
  // Digging animation 14 high: middle at py + 7, two more for the digger.
  EXPECT_EQ(sim::assignScore(w, sim::SelectOnly, 100, 94, s.options), 0);
  // The expected zero scores put the middle at the feet row minus half the height, for example 99
  // - 8 = 91 for the 16-high floating animation.
  w->state = sim::Floating;  // 16 high
  EXPECT_EQ(sim::assignScore(w, sim::SelectOnly, 100, 91, s.options), 0);
  // Removing the slot changes the shared main data, but every later Scene reloads the blank
  // animations. With no animation the middle is taken as 99 - 6 = 93.
  gfx::mainData().creatures.slots[sim::Floating].reset();  // no animation: py + 6
  EXPECT_EQ(sim::assignScore(w, sim::SelectOnly, 100, 93, s.options), 0);
}

// A Falling Wumpkin scores -4 for Floater with priority on in the table above. Here, with priority
// off it scores 0, and the selection keys alone decide refusals by facing.
TEST_F(RulesTest, PriorityOffAndSelectKeys) {
  Scene s;
  sim::Wumpkin* w = s.add(100, 99, sim::Falling);
  sim::Options options;
  options.selectionPriority = false;
  EXPECT_EQ(sim::assignScore(w, sim::Floater, 100, 94, options), 0);
  options.selectLeftHeld = true;
  // With select-left held, a right-facing Wumpkin is refused.
  EXPECT_EQ(sim::assignScore(w, sim::Floater, 100, 94, options), 1000);
  w->facingRight = 0;
  EXPECT_EQ(sim::assignScore(w, sim::Floater, 100, 94, options), 0);
  options.selectRightHeld = true;
  // With both keys held, a left-facing Wumpkin is refused as well.
  EXPECT_EQ(sim::assignScore(w, sim::Floater, 100, 94, options), 1000);
}

// Both Wumpkins stand at the same spot, so the tie goes to the one added first. skillCounts[4] is
// the stock Builder draws from in this test.
TEST_F(RulesTest, AssignAtCursorTiesStockAndPreference) {
  Scene s;
  sim::Wumpkin* older = s.add(100, 99);
  sim::Wumpkin* younger = s.add(100, 99);
  s.level.skillCounts[4] = 2;
  EXPECT_TRUE(sim::assignAtCursor(s.level, 100, 94, sim::Builder, s.options));
  EXPECT_EQ(older->state, sim::Building);
  // A skill that changes state leaves frame at -1 and dx at 0.
  EXPECT_EQ(older->frame, -1);
  EXPECT_EQ(older->dx, 0);
  EXPECT_EQ(younger->state, sim::Walking);
  EXPECT_EQ(s.level.skillCounts[4], 1);
  EXPECT_EQ(s.level.selectedCreature, nullptr);  // giving a skill does not select

  // The builder cannot take it again; the walker can.
  EXPECT_TRUE(sim::assignAtCursor(s.level, 100, 94, sim::Builder, s.options));
  // The older Wumpkin is already Building and scores 1000 for Builder, so the younger one is
  // chosen.
  EXPECT_EQ(younger->state, sim::Building);
  EXPECT_EQ(s.level.skillCounts[4], 0);

  // Empty stock: an eligible Wumpkin under the cursor, nothing changes.
  s.level.skillCounts[5] = 0;
  // Index 5 is the stock Basher draws from; once it is empty the call fails even though a Wumpkin
  // could take the skill.
  EXPECT_FALSE(sim::assignAtCursor(s.level, 100, 94, sim::Basher, s.options));
  EXPECT_EQ(older->state, sim::Building);
  EXPECT_EQ(s.level.skillCounts[5], 0);

  // A shrugger is preferred to a walker at the same distance.
  Scene t;
  sim::Wumpkin* walker = t.add(100, 99);
  sim::Wumpkin* shrugger = t.add(100, 99, sim::Shrugging);
  EXPECT_TRUE(sim::assignAtCursor(t.level, 100, 94, sim::Builder, t.options));
  EXPECT_EQ(shrugger->state, sim::Building);
  EXPECT_EQ(walker->state, sim::Walking);
}

// The preset selection shows which outcomes keep, clear or replace selectedCreature.
TEST_F(RulesTest, AssignAtCursorSelection) {
  Scene s;
  sim::Wumpkin* far = s.add(500, 99);
  sim::Wumpkin* near = s.add(100, 99);
  near->isClimber = 1;
  s.level.selectedCreature = far;
  // Near a Wumpkin that cannot take the skill: refused, the selection stays.
  EXPECT_FALSE(sim::assignAtCursor(s.level, 100, 94, sim::Climber, s.options));
  EXPECT_EQ(s.level.selectedCreature, far);
  // Index 0 is the Climber stock; a refusal leaves it at ten.
  EXPECT_EQ(s.level.skillCounts[0], 10);
  // Far from everyone: the selection is cleared.
  EXPECT_FALSE(sim::assignAtCursor(s.level, 300, 20, sim::Climber, s.options));
  EXPECT_EQ(s.level.selectedCreature, nullptr);
  // Select-only picks without touching any stock.
  EXPECT_TRUE(sim::assignAtCursor(s.level, 102, 96, sim::SelectOnly, s.options));
  EXPECT_EQ(s.level.selectedCreature, near);
  EXPECT_EQ(s.level.skillCounts, (std::array<uint8_t, 8>{10, 10, 10, 10, 10, 10, 10, 10}));
  // The score must be below the pick distance; a skill given keeps the selection.
  s.options.pickDistance = 5;
  // With a pick distance of 5, the point is four columns from the near Wumpkin's feet, so the
  // skill is given.
  EXPECT_TRUE(sim::assignAtCursor(s.level, 104, 94, sim::Floater, s.options));
  EXPECT_TRUE(near->isFloater);
  EXPECT_EQ(s.level.selectedCreature, near);
  EXPECT_FALSE(sim::assignAtCursor(s.level, 505, 94, sim::Floater, s.options));
  EXPECT_EQ(s.level.selectedCreature, nullptr);  // feet 10 away: not near either
  EXPECT_FALSE(far->isFloater);
  // A Basher facing steel scores 100: refused even at the largest pick distance.
  s.options.pickDistance = 100;
  near->cellAhead = level::Steel;
  // The far Wumpkin is set to Falling so that only the near one is weighed.
  far->state = sim::Falling;
  EXPECT_FALSE(sim::assignAtCursor(s.level, 100, 94, sim::Basher, s.options));
  EXPECT_EQ(s.level.skillCounts[5], 10);
}

// assignToSelected works only through selectedCreature; with nothing selected it fails.
TEST_F(RulesTest, AssignToSelected) {
  Scene s;
  EXPECT_FALSE(sim::assignToSelected(s.level, sim::Digger, s.options));
  sim::Wumpkin* w = s.add(100, 99);
  s.level.selectedCreature = w;
  w->cellAhead = level::Steel;
  // Steel ahead refuses Basher even for the selected Wumpkin.
  EXPECT_FALSE(sim::assignToSelected(s.level, sim::Basher, s.options));
  // Exactly one Digger left, so the second request below fails for lack of stock, not for
  // eligibility.
  s.level.skillCounts[7] = 1;
  EXPECT_TRUE(sim::assignToSelected(s.level, sim::Digger, s.options));
  EXPECT_EQ(w->state, sim::Digging);
  EXPECT_EQ(s.level.skillCounts[7], 0);
  w->state = sim::Walking;
  EXPECT_FALSE(sim::assignToSelected(s.level, sim::Digger, s.options));
  EXPECT_EQ(w->state, sim::Walking);
  // Distance plays no part.
  w->x = 1500;
  EXPECT_TRUE(sim::assignToSelected(s.level, sim::Bomber, s.options));
  // Bomber arms a countdown of 78 without changing state.
  EXPECT_EQ(w->bombCountdown, 78);
}

// changeReleaseRate keeps the rate between minReleaseRate and 99 without wrapping at the int32
// limits: 98 + INT32_MAX gives 99 and 10 + INT32_MIN gives 1. A minimum above 99, such as 120,
// wins over the upper limit.
TEST_F(RulesTest, ReleaseRateLimits) {
  struct Case { int32_t rate, min, delta, expect; };
  for (Case c : {Case{50, 20, -1000, 20}, Case{50, 20, 1000, 99}, Case{50, 20, 10, 60},
                 Case{20, 20, -1, 20}, Case{98, 1, INT32_MAX, 99}, Case{10, 1, INT32_MIN, 1},
                 // A minimum above 99 (from a level file) still holds.
                 Case{120, 120, 1, 120}, Case{120, 120, -5, 120}}) {
    level::Level l;
    l.releaseRate = c.rate;
    l.minReleaseRate = c.min;
    sim::changeReleaseRate(l, c.delta);
    EXPECT_EQ(l.releaseRate, c.expect) << c.rate << " " << c.delta;
  }
}

// startNuke clears toRelease and sets nuking without spending Bomber stock. Each tick arms the
// next Wumpkin in list order that has no countdown, and the countdown already ticks once in that
// tick, so it shows 77.
TEST_F(RulesTest, NukeArmsOneWumpkinPerTickInListOrder) {
  Scene s;
  s.floor(0, 1600, 100);
  std::vector<sim::Wumpkin*> w;
  for (int i = 0; i < 4; ++i) w.push_back(s.add(100 + 20 * i, 99));
  w[1]->bombCountdown = 50;
  s.level.toRelease = 9;
  sim::startNuke(s.level);
  EXPECT_EQ(s.level.toRelease, 0);
  EXPECT_TRUE(s.level.nuking);
  EXPECT_EQ(s.level.skillCounts[2], 10);
  auto countdowns = [&] {
    std::vector<int32_t> c;
    for (auto* x : w) c.push_back(x->bombCountdown);
    return c;
  };
  s.tick();
  // w[1] was already counting from 50 and is passed over, so the second tick arms w[2] without a
  // tick being lost.
  EXPECT_EQ(countdowns(), (std::vector<int32_t>{77, 49, 0, 0}));
  s.tick();
  EXPECT_EQ(countdowns(), (std::vector<int32_t>{76, 48, 77, 0}));
  s.tick();
  EXPECT_EQ(countdowns(), (std::vector<int32_t>{75, 47, 76, 77}));
  s.tick();
  EXPECT_EQ(countdowns(), (std::vector<int32_t>{74, 46, 75, 76}));
  EXPECT_EQ(s.level.skillCounts[2], 10);
}

// Climber and Floater only set flags and keep state and frame; Bomber only sets the countdown. A
// skill with a state resets frame and dx unless the Wumpkin is already in that state, and code 3
// changes nothing.
TEST_F(RulesTest, AssignSkillEffects) {
  sim::Wumpkin w;
  w.state = sim::Walking;
  w.dx = 1;
  w.frame = 5;
  sim::assignSkill(&w, sim::Climber);
  sim::assignSkill(&w, sim::Floater);
  EXPECT_EQ(w.state, sim::Walking);
  EXPECT_EQ(w.frame, 5);
  EXPECT_STREQ(sim::displayName(&w), "athlete");
  sim::assignSkill(&w, sim::Bomber);
  EXPECT_EQ(w.bombCountdown, 78);
  sim::assignSkill(&w, sim::Miner);
  EXPECT_EQ(w.state, sim::Mining);
  EXPECT_EQ(w.frame, -1);
  EXPECT_EQ(w.dx, 0);
  EXPECT_STREQ(sim::displayName(&w), "miner");
  w.frame = 3;
  sim::assignSkill(&w, sim::Miner);  // same state: nothing
  EXPECT_EQ(w.frame, 3);
  sim::assignSkill(&w, 3);
  EXPECT_EQ(w.state, sim::Mining);
}

// The name goes by state first where the state is a skill (Shrugging reads builder, Exploding
// reads bomber, Blocking wins over every flag). For Falling the climber and floater flags come
// before a countdown, and for Climbing without the flag a countdown gives bomber. Jumping with
// nothing set is a walker.
TEST_F(RulesTest, DisplayNamesAndPanelIndices) {
  struct Case { int32_t state; bool climber, floater; int32_t bomb; const char* name; };
  for (Case c : {Case{sim::Shrugging, true, true, 0, "builder"}, Case{sim::Exploding, 0, 0, 0, "bomber"},
                 Case{sim::Falling, true, false, 0, "climber"}, Case{sim::Falling, false, true, 5, "floater"},
                 Case{sim::Climbing, false, false, 5, "bomber"}, Case{sim::Jumping, 0, 0, 0, "walker"},
                 Case{sim::Blocking, true, true, 9, "blocker"}}) {
    sim::Wumpkin w;
    w.state = c.state;
    w.isClimber = c.climber;
    w.isFloater = c.floater;
    w.bombCountdown = c.bomb;
    EXPECT_STREQ(sim::displayName(&w), c.name);
  }
  // Skill codes for panel slots 1 to 8 in order; the mapping works both ways, and anything outside
  // those slots maps to SelectOnly or 0.
  const int32_t codes[] = {16, 22, 37, 15, 4, 8, 10, 13};
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(sim::skillPanelIndex(codes[i - 1]), i);
    EXPECT_EQ(sim::skillFromPanelIndex(i), codes[i - 1]);
  }
  EXPECT_EQ(sim::skillPanelIndex(sim::SelectOnly), 0);
  EXPECT_EQ(sim::skillPanelIndex(0), 0);
  EXPECT_EQ(sim::skillFromPanelIndex(0), sim::SelectOnly);
  EXPECT_EQ(sim::skillFromPanelIndex(9), sim::SelectOnly);
}

}  // namespace
