// A watching player in a session, and the solution recorder built on it.
#include "session/recorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "demo/pack.h"
#include "screens/frame.h"
#include "session/session.h"
#include "shell/shell.h"
#include "sim/sim.h"
#include "support/changed_demo.h"
#include "support/session_run.h"

namespace {

using nlohmann::json;

class Recorder : public ::testing::Test {
 protected:
  void TearDown() override { shell::resetProcessState(); }
};

TEST_F(Recorder, TheWatcherSeesEachFrameItsMessagesComeNextAndItCanEndTheRun) {
  sessiontest::DemoDir dir;
  ASSERT_TRUE(dir.ok()) << dir.error;
  std::vector<int> screens;
  session::SessionConfig config;
  config.programDirectory = dir.path();
  config.frames = 50;
  uint32_t lines = 0;
  config.line = [&lines](const std::string&) { ++lines; };
  config.interact = [&screens](uint32_t frame, std::vector<platform::Message>& next) {
    screens.push_back(screens::flow().screenState);
    if (frame == 1) {  // PLAY on the menu, as a tap
      const uintptr_t at = platform::makePointParam(260, 140);
      next.push_back({platform::Msg::LButtonDown, 0, at});
      next.push_back({platform::Msg::LButtonUp, 0, at});
    }
    return frame < 4;
  };
  const session::SessionResult r = session::runSession(config);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.framesRun, 4u);
  EXPECT_EQ(lines, 4u);
  EXPECT_EQ(screens, (std::vector<int>{screens::Menu, -screens::Preview, screens::Preview,
                                       screens::Preview}));
}

// The gap level moved to the far right of the landscape while the view starts at the left:
// the builder's place and its Wumpkin come into view only by scrolling.
TEST_F(Recorder, ScrollsTheViewToWhereThePlanActsAndTheRecordingReplays) {
  constexpr int kShift = 800;
  sessiontest::ChangedDemo dir(sessiontest::EditLevels{}, [](json& levels) {
    json& level = levels[1];
    for (json& t : level["terrain"]) t["x"] = t["x"].get<int>() + kShift;
    for (json& o : level["objects"]) o["x"] = o["x"].get<int>() + kShift;
    level["start"] = 0;
  });
  ASSERT_TRUE(dir.written) << dir.error;
  demo::LevelPlan plan;
  plan.group = "Easy";
  plan.levelIndex = 1;
  plan.name = "Mind the gap";
  demo::PlanStep builder;
  builder.skill = sim::Builder;
  builder.state = level::Walking;
  builder.x0 = 248 + kShift;
  builder.x1 = 251 + kShift;
  builder.dir = 1;
  plan.steps = {builder};

  std::string error;
  const std::string pack = dir.game() + demo::kPackDirName + "/";
  const auto s = session::recordSolution(dir.game(), pack, plan, error);
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(s->passed);
  EXPECT_GE(s->saved, 6u);
  bool scrolled = false;
  for (const json& e : s->events)
    scrolled |= e.value("stylus", "") == "down" && e.value("y", 0) > 195;
  EXPECT_TRUE(scrolled) << s->events.dump();
  // The same sources give the same recording.
  const auto again = session::recordSolution(dir.game(), pack, plan, error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->events, s->events);
  EXPECT_EQ(again->frames, s->frames);
}

TEST_F(Recorder, RefusesALevelThatThePlanDoesNotPass) {
  sessiontest::DemoDir dir;
  ASSERT_TRUE(dir.ok()) << dir.error;
  demo::LevelPlan plan;  // the gap level without its builder
  plan.levelIndex = 1;
  plan.name = "Mind the gap";
  std::string error;
  EXPECT_FALSE(session::recordSolution(dir.path(), dir.path() + "demo/", plan, error));
  EXPECT_NE(error.find("saved 0 of 10"), std::string::npos) << error;
}

}  // namespace
