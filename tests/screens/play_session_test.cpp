// The play screen and the screen flow, driven through scripted sessions of the real
// program on the demo data: keys, taps, speed modes, Store and Reload.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "screens/frame.h"
#include "screens/input.h"
#include "screens/settings.h"
#include "shell/shell.h"
#include "support/session_run.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using screens::Action;

// Keys bound for these tests besides the built-in ones.
constexpr int kNukeKey = 'N', kAssignKey = 'Q', kPauseKey = 'P', kFastKey = 'O', kTurboKey = 'T',
              kCrawlKey = 'C';
constexpr int kStoreKey = 0x71, kReloadKey = 0x70, kExitKey = 0x0D, kBuilderKey = 'H',
              kFloaterKey = 'D';
// The first play frame: frame 2 taps PLAY on the menu, frame 4 leaves the preview.
constexpr uint32_t kFirstPlayFrame = 5;

using sessiontest::Script;

class PlayScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok()) << dir.error;
    bind({{screens::Nuke, kNukeKey}, {screens::Assign, kAssignKey}, {screens::Pause, kPauseKey},
          {screens::FastForward, kFastKey}, {screens::Turbo, kTurboKey}, {screens::Crawl, kCrawlKey}});
  }
  void TearDown() override { shell::resetProcessState(); }

  void bind(std::initializer_list<std::pair<Action, int>> keys,
            void (*change)(screens::Settings&) = nullptr) {
    shell::resetProcessState();
    for (auto [action, key] : keys) screens::binding(action).key = key;
    if (change) change(screens::settings());
    ASSERT_TRUE(screens::saveSettings(dir.path()));
    shell::resetProcessState();
  }

  sessiontest::Run run(uint32_t frames, const Script& script) {
    sessiontest::Run r = sessiontest::runSession(dir.path(), frames, script.text());
    EXPECT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(r.lines.size(), frames);
    return r;
  }

  sessiontest::DemoDir dir;
};

// The level's state as the trace gives it, without what a copy never carries over.
ordered_json levelState(const sessiontest::Run& r, uint32_t frame) {
  ordered_json s = r.frame(frame)["sim"];
  s.erase("over");
  s.erase("selected");
  return s;
}

TEST_F(PlayScreen, StoreExitAndReloadOnTheResultsResumePausedAtTheStoredMoment) {
  Script s;
  s.startLevel()
      .tap(40, 103, 170)            // the Floater button
      .stylus(45, "down", 100, 210)  // on the map
      .stylus(46, "up", 100, 210)
      .press(60, kStoreKey)
      .press(70, kExitKey)
      .press(75, kReloadKey)
      .tap(78, 265, 170)  // the pause button: play on
      .press(90, kReloadKey);
  const auto r = run(95, s);
  // Store acts before the ticks of its frame: the stored moment is the end of frame 59.
  EXPECT_EQ(r.frame(60)["snapshot"], true);
  EXPECT_EQ(r.frame(71)["screen"], screens::Results);
  EXPECT_EQ(r.frame(75)["screen"], -screens::Play);
  for (uint32_t f : {76u, 91u}) {
    SCOPED_TRACE(f);
    const ordered_json& line = r.frame(f);
    EXPECT_EQ(line["screen"], screens::Play);
    EXPECT_EQ(line["paused"], true);
    EXPECT_EQ(line["ticks"], 0);
    EXPECT_EQ(line["scrollX"], (100 - 21) * 8);
    EXPECT_EQ(line["cursorSkill"], 22);
    EXPECT_EQ(line["previousSkill"], 22);
    EXPECT_EQ(levelState(r, f), levelState(r, 59));
  }
  EXPECT_NE(levelState(r, 89), levelState(r, 59));  // play went on between the two
  EXPECT_EQ(r.frame(80)["music"], true);             // the restored level's music plays again
}

TEST_F(PlayScreen, ReloadWithoutSnapshotWaitsForAStoreOnTheSameScreen) {
  Script s;
  s.startLevel().press(20, kReloadKey).press(30, kStoreKey);
  const auto r = run(33, s);
  for (uint32_t f = 20; f <= 30; ++f) EXPECT_EQ(r.frame(f)["pressed"][screens::Reload], true) << f;
  EXPECT_EQ(r.frame(30)["screen"], screens::Play);
  EXPECT_EQ(r.frame(31)["screen"], -screens::Play);
  EXPECT_EQ(r.frame(31)["pressed"][screens::Reload], false);
  EXPECT_EQ(levelState(r, 32), levelState(r, 29));
}

TEST_F(PlayScreen, AKeyHeldAcrossAScreenChangeActsOnlyFromItsNextKeyDown) {
  Script s;
  s.tap(2, 260, 140).keyDown(3, kFloaterKey).tap(4, 200, 100).keyDown(10, kFloaterKey);
  const auto r = run(12, s);
  for (uint32_t f = kFirstPlayFrame; f < 10; ++f) EXPECT_EQ(r.frame(f)["cursorSkill"], 16) << f;
  EXPECT_EQ(r.frame(10)["cursorSkill"], 22);
}

TEST_F(PlayScreen, NukeNeedsTwoPressesWithinTenFrames) {
  struct Case {
    const char* name;
    Script script;
    uint32_t nukedAt;  // 0: never
  };
  Case cases[] = {
      {"keys far apart", Script().startLevel().press(20, kNukeKey).press(31, kNukeKey), 0},
      {"keys close", Script().startLevel().press(20, kNukeKey).press(29, kNukeKey), 29},
      {"buttons close", Script().startLevel().tap(20, 310, 170).tap(25, 310, 170), 25},
      {"third press after a lapse", Script().startLevel().press(20, kNukeKey).press(35, kNukeKey).press(40, kNukeKey), 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = run(42, c.script);
    for (uint32_t f = kFirstPlayFrame; f <= 42; ++f) {
      const bool nuking = r.frame(f)["sim"]["nuking"];
      EXPECT_EQ(nuking, c.nukedAt != 0 && f >= c.nukedAt) << f;
    }
  }
}

// The index of the Wumpkin nearest to level column x after frame `frame`, and its place.
struct Found {
  int index = -1;
  int x = 0, y = 0;
};
Found wumpkinAt(const sessiontest::Run& r, uint32_t frame) {
  Found found;
  const auto& w = r.frame(frame)["sim"]["w"];
  if (w.empty()) return found;
  found.index = int(w.size()) - 1;  // the newest, still near the entrance
  found.x = w.back()[0];
  found.y = w.back()[1];
  return found;
}

TEST_F(PlayScreen, DoubleTapAssignAndTheAssignKeyGiveTheSkillToTheSelectedWumpkin) {
  // A first run finds where a walking Wumpkin is when the selection tap comes.
  const auto probe = run(80, Script().startLevel());
  const Found w = wumpkinAt(probe, 69);
  ASSERT_GE(w.index, 0);
  const int scrollX = probe.frame(69)["scrollX"];
  const int tapX = w.x - scrollX, tapY = w.y - 5;
  const int builders = probe.frame(69)["sim"]["skills"][4];
  ASSERT_GT(builders, 0);

  struct Case {
    const char* name;
    Script script;
    int previousSkill;  // afterwards; cursorSkill is back to SelectOnly in both
  };
  // Both choose the select button and pick the Wumpkin first.
  const Script picked = Script().startLevel().tap(60, 55, 170).tap(70, tapX, tapY);
  Case cases[] = {
      // Builder twice within ten frames: the first tap chose it, the second gives it and
      // goes back to the skill chosen before.
      {"double tap", Script(picked).tap(72, 175, 170).tap(75, 175, 170), screens::kSelectOnly},
      // Assign held with the Builder key gives the skill and chooses nothing.
      {"assign key", Script(picked).keyDown(72, kAssignKey).press(74, kBuilderKey), 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = run(78, c.script);
    EXPECT_EQ(r.frame(71)["sim"]["selected"], w.index);
    EXPECT_EQ(r.frame(77)["sim"]["skills"][4], builders - 1);
    EXPECT_EQ(r.frame(77)["sim"]["w"][w.index][2], 4);  // Building
    EXPECT_EQ(r.frame(77)["cursorSkill"], screens::kSelectOnly);
    EXPECT_EQ(r.frame(77)["previousSkill"], c.previousSkill);
  }
}

TEST_F(PlayScreen, TheMapScrollsTheViewWhileTouched) {
  Script s;
  s.startLevel()
      .stylus(10, "down", 21, 210)
      .stylus(12, "move", 201, 210)
      .stylus(14, "move", 120, 220)
      .stylus(16, "up", 120, 220)
      .stylus(18, "down", 150, 100);  // on the level: no scrolling
  const auto r = run(20, s);
  EXPECT_EQ(r.frame(10)["scrollX"], 0);
  EXPECT_EQ(r.frame(12)["scrollX"], 1280);  // (201 - 21) * 8 = 1440, clamped
  EXPECT_EQ(r.frame(14)["scrollX"], (120 - 21) * 8);
  EXPECT_EQ(r.frame(19)["scrollX"], (120 - 21) * 8);
}

TEST_F(PlayScreen, TicksPerFrameInEverySpeedMode) {
  struct Case {
    const char* name;
    Script script;
    std::vector<int> ticks;  // frames 20..25
  };
  Case cases[] = {
      {"normal", Script().startLevel(), {1, 1, 1, 1, 1, 1}},
      {"fast forward", Script().startLevel().press(20, kFastKey), {5, 5, 5, 5, 5, 5}},
      {"paused", Script().startLevel().press(20, kPauseKey), {0, 0, 0, 0, 0, 0}},
      {"turbo", Script().startLevel().keyDown(20, kTurboKey).keyUp(24, kTurboKey), {5, 5, 5, 5, 1, 1}},
      {"turbo paused", Script().startLevel().press(19, kPauseKey).keyDown(20, kTurboKey), {4, 4, 4, 4, 4, 4}},
      {"crawl", Script().startLevel().keyDown(20, kCrawlKey).keyUp(25, kCrawlKey), {0, 0, 1, 0, 0, 1}},
      {"crawl ends fast forward", Script().startLevel().press(18, kFastKey).keyDown(20, kCrawlKey).keyUp(21, kCrawlKey),
       {0, 1, 1, 1, 1, 1}},
      {"pause ends fast forward", Script().startLevel().press(18, kFastKey).press(20, kPauseKey), {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = run(25, c.script);
    std::vector<int> ticks;
    for (uint32_t f = 20; f <= 25; ++f) ticks.push_back(r.frame(f)["ticks"]);
    EXPECT_EQ(ticks, c.ticks);
  }
}

TEST_F(PlayScreen, ALevelEndingInTheFifthTickOfAFrameDrawsNothingMore) {
  // The first level ends by itself; find its last tick, then start fast forward so that
  // this tick is the fifth of its frame.
  const auto probe = run(2000, Script().startLevel().press(6, kFastKey));
  uint32_t end = 0;
  for (uint32_t f = kFirstPlayFrame; f <= probe.lines.size() && !end; ++f)
    if (probe.frame(f)["screen"] == -screens::Results) end = f;
  ASSERT_NE(end, 0u) << "the level never ended";
  int ticksBefore = 0;  // ticks of the frames before the last one
  for (uint32_t f = kFirstPlayFrame; f < end; ++f) ticksBefore += int(probe.frame(f)["ticks"]);
  const int lastTick = ticksBefore + int(probe.frame(end)["ticks"]);
  // With fast forward from frame 6 + k, the ticks before it are 1 + k, then 5 a frame.
  const int k = (lastTick - 1) % 5;
  ASSERT_EQ((lastTick - (1 + k)) % 5, 0);
  const auto r = run(end + 5, Script().startLevel().press(uint32_t(6 + k), kFastKey));
  uint32_t last = 0;
  for (uint32_t f = kFirstPlayFrame; f <= r.lines.size() && !last; ++f)
    if (r.frame(f)["screen"] == -screens::Results) last = f;
  ASSERT_NE(last, 0u);
  EXPECT_EQ(r.frame(last)["ticks"], 5);
  EXPECT_EQ(r.frame(last)["sim"]["over"], true);
  EXPECT_EQ(r.frame(last)["crc"], r.frame(last - 1)["crc"]);  // the previous picture again
  EXPECT_NE(r.frame(last - 1)["crc"], r.frame(last - 2)["crc"]);
  EXPECT_EQ(r.frame(last + 1)["screen"], screens::Results);
  EXPECT_EQ(r.frame(last + 1)["music"], false);
}

}  // namespace
