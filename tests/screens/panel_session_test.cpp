// What the play screen draws: the status line and the panel numbers, on the demo
// data with its first level changed to show the case.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gfx/main_data.h"
#include "screens/frame.h"
#include "shell/shell.h"
#include "support/changed_demo.h"
#include "support/session_run.h"

namespace {

using nlohmann::json;
using sessiontest::ChangedDemo;

using Picture = std::vector<uint16_t>;
uint16_t at(const Picture& p, int x, int y) { return p[size_t(y) * 320 + size_t(x)]; }

// The first play frame: frame 2 taps PLAY on the menu, frame 4 leaves the preview.
const char* kStartLevel = R"([{"frame":2,"tap":[260,140]},{"frame":4,"tap":[200,100]})";
std::string script(const std::string& more = "") { return kStartLevel + more + "]"; }

class PanelDrawing : public ::testing::Test {
 protected:
  void TearDown() override { shell::resetProcessState(); }
};

TEST_F(PanelDrawing, OutOfAHundredStartsEightPixelsFurtherLeft) {
  // Many Wumpkins, released quickly, and no way out.
  ChangedDemo dir([](json& level) {
    level["total"] = 120;
    level["rate"] = 99;
    json kept = json::array();
    for (const json& o : level["objects"])
      if (o["o"] != "exit") kept.push_back(o);
    level["objects"] = kept;
  });
  ASSERT_TRUE(dir.written) << dir.error;
  // Find the frames, then keep their pictures.
  auto r = sessiontest::runSession(dir.game(), 500, script());
  uint32_t f99 = 0, f100 = 0;
  for (uint32_t f = 5; f <= r.lines.size(); ++f) {
    const json out = r.frame(f)["sim"]["out"];
    if (!f99 && out == 99) f99 = f;
    if (!f100 && out == 100) f100 = f;
  }
  ASSERT_TRUE(f99 && f100);
  sessiontest::Options keep;
  keep.keepPictures = {f99, f100};
  r = sessiontest::runSession(dir.game(), f100, script(), keep);
  const Picture& p99 = r.pictures.at(f99);
  const Picture& p100 = r.pictures.at(f100);
  // "out" (its first 18 columns; the digits follow) at x 215 with 99, at x 207 with 100.
  std::set<uint16_t> colours;
  for (int y = 200; y < 208; ++y) {
    for (int x = 0; x < 18; ++x) {
      ASSERT_EQ(at(p100, 207 + x, y), at(p99, 215 + x, y)) << x << "," << y;
      colours.insert(at(p99, 215 + x, y));
    }
  }
  EXPECT_GT(colours.size(), 1u);  // there is text, not only background
}

TEST_F(PanelDrawing, ZeroLeavesItsPlaceBlankAndNumbersPast99ShowAs99) {
  // A minimum release rate of 120 and 99 builders: both places show 99; no climbers.
  ChangedDemo dir([](json& level) {
    level["rate"] = 120;
    level["skills"] = {{"builder", 99}, {"blocker", 1}};
  });
  ASSERT_TRUE(dir.written) << dir.error;
  sessiontest::Options keep;
  keep.keepPictures = {8};
  const auto r = sessiontest::runSession(dir.game(), 8, script(), keep);
  ASSERT_EQ(r.frame(8)["screen"], screens::Play);
  ASSERT_EQ(r.frame(8)["sim"]["rate"], 120);
  const Picture& p = r.pictures.at(8);
  // The panel image as loaded, to compare the blank places with.
  ASSERT_EQ(gfx::loadMainAndGuiData(dir.game()), gfx::DataLoad::Complete);
  const platform::Surface& panel = *gfx::mainData().gui.panel->surface;
  const int builders = 77 + 23 * 4, blockers = 77 + 23 * 3, climbers = 77;
  bool blockerDrawn = false;
  for (int y = 166; y < 174; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(at(p, climbers + x, y), panel.pixel(climbers + x, y - 160)) << x << "," << y;
      EXPECT_EQ(at(p, 8 + x, y), at(p, builders + x, y)) << x << "," << y;   // minimum rate
      EXPECT_EQ(at(p, 31 + x, y), at(p, builders + x, y)) << x << "," << y;  // current rate
      blockerDrawn |= at(p, blockers + x, y) != panel.pixel(blockers + x, y - 160);
    }
  }
  EXPECT_TRUE(blockerDrawn);
}

TEST_F(PanelDrawing, ALevelWithoutWumpkinsEndsAtOnceAndPassesWithNoneSaved) {
  ChangedDemo dir([](json& level) {
    level["total"] = 0;
    level["save"] = 0;
  });
  ASSERT_TRUE(dir.written) << dir.error;
  // Over in its first tick; the results judge it (0 of 0 saved, none needed) and Exit
  // records the pass and moves on to the next level.
  const auto r = sessiontest::runSession(
      dir.game(), 12, script(R"(,{"frame":8,"key":13,"down":true},{"frame":9,"key":13,"down":false})"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frame(5)["screen"], -screens::Results);
  EXPECT_EQ(r.frame(6)["screen"], screens::Results);
  EXPECT_EQ(r.frame(8)["level"], false);
  EXPECT_EQ(r.frame(12)["screen"], screens::Menu);
  EXPECT_EQ(r.frame(12)["levelIndex"], 1);
}

}  // namespace
