// Reload when the copy of the snapshot cannot be completed: the level in play stays.
#include <gtest/gtest.h>

#include "platform/surface.h"
#include "screens/frame.h"
#include "screens/input.h"
#include "shell/shell.h"
#include "sim/scene.h"

namespace {

// Gives the flow a level of its own, filled by sim::copyLevel, so neither the active level nor the
// snapshot is one of the scenes' levels.
std::unique_ptr<level::Level> copyOf(level::Level& source) {
  auto copy = std::make_unique<level::Level>();
  sim::copyLevel(*copy, source);
  return copy;
}

TEST(Reload, AnIncompleteCopyKeepsTheLevelInPlay) {
  struct Case {
    int failCreateIn;  // the copy's terrain surface is the first surface made
    bool restored;
  };
  // With 1, the first surface made (the copy's terrain) fails, so the reload cannot complete; with
  // 0 it completes.
  for (Case c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.failCreateIn);
    shell::resetProcessState();
    simtest::Scene playing, stored;
    // Two creatures in the stored scene and two scroll positions (40 in play, 200 stored) show
    // afterwards which level and scroll are in force.
    stored.add(300, 99);
    stored.add(320, 99);
    screens::FlowState& f = screens::flow();
    f.activeLevel = copyOf(playing.level);
    f.snapshot = copyOf(stored.level);
    f.screenState = screens::Play;
    f.scrollX = 40;
    f.snapshotScrollX = 200;
    // Kept to tell whether the active level was replaced or left in place.
    const level::Level* before = f.activeLevel.get();
    screens::binding(screens::Reload).pressed = 1;
    platform::surfaceFaults().failCreateIn = c.failCreateIn;

    EXPECT_TRUE(screens::frameStep());
    // Cleared at once so the fault reaches no later surface creation.
    platform::surfaceFaults() = {};
    EXPECT_FALSE(screens::binding(screens::Reload).pressed);
    ASSERT_TRUE(f.activeLevel);
    if (c.restored) {
      EXPECT_NE(f.activeLevel.get(), before);
      EXPECT_EQ(f.activeLevel->creatures.size(), 2u);
      EXPECT_EQ(f.screenState, -screens::Play);
      EXPECT_EQ(f.scrollX, 200);
      EXPECT_TRUE(f.paused);
    } else {
      EXPECT_EQ(f.activeLevel.get(), before);
      EXPECT_TRUE(f.activeLevel->valid());
      EXPECT_EQ(f.screenState, screens::Play);
      EXPECT_EQ(f.scrollX, 40);
    }
    EXPECT_TRUE(f.snapshot);  // stays stored either way
    shell::resetProcessState();
  }
}

}  // namespace
