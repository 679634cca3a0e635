// The preview and results screens in scripted sessions of the real program on the
// demo data: what they draw, where their buttons and keys lead, and what is recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/font.h"
#include "gfx/main_data.h"
#include "level/level.h"
#include "packs/packs.h"
#include "platform/files.h"
#include "screens/frame.h"
#include "screens/screen_text.h"
#include "shell/shell.h"
#include "support/changed_demo.h"
#include "support/session_run.h"
#include "writers/levels_ini_writer.h"
#include "writers/levels_sav_writer.h"

namespace {

using nlohmann::json;
using screens::TextLine;
using Lines = std::vector<TextLine>;
using Picture = std::vector<uint16_t>;
using sessiontest::ChangedDemo;

// Keys bound by default.
constexpr int kExitKey = 0x0D, kLeftKey = 0x25, kRightKey = 0x27, kDownKey = 0x28;

using sessiontest::Script;

// The first frame from `from` on whose trace shows `screen`; 0 when none does.
uint32_t frameOf(const sessiontest::Run& r, int screen, uint32_t from = 1) {
  for (uint32_t f = from; f <= r.lines.size(); ++f)
    if (r.frame(f)["screen"] == screen) return f;
  return 0;
}

// The attempt's counts as the results judge them, from the level's rules and the trace.
screens::AttemptCounts countsAt(const sessiontest::Run& r, uint32_t frame, int total, int needed,
                                int minutes) {
  level::Level lv;
  lv.totalCreatures = total;
  lv.toSave = needed;
  lv.timeLimitSeconds = minutes * 60;
  lv.creaturesSaved = r.frame(frame)["sim"]["saved"];
  lv.timeLeftTicks = r.frame(frame)["sim"]["timeLeft"];
  return screens::attemptCounts(lv);
}

TextLine medium(const std::string& text, int x, int y) { return {TextLine::Medium, text, x, y}; }
TextLine button(const std::string& text, int x) { return {TextLine::Buttons, text, x, 210}; }

// The background tile down the screen and the lines in their fonts, as the interface
// data of `game` gives them (loaded here; the session released its own).
std::unique_ptr<platform::Surface> expectedScreen(const std::string& game, const Lines& lines) {
  if (gfx::loadMainAndGuiData(game) != gfx::DataLoad::Complete) return nullptr;
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  auto s = platform::Surface::create(320, 240);
  if (!s || !gui.backgroundTile || !gui.mediumFont || !gui.largeFontSecond) return nullptr;
  for (int y : {0, 104, 208}) gfx::blitBitmap(*gui.backgroundTile, *s, 320, 240, 0, 0, y, false);
  for (const TextLine& l : lines)
    gfx::drawText(l.font == TextLine::Buttons ? *gui.largeFontSecond : *gui.mediumFont, *s, 320,
                  240, l.text, l.x, l.y);
  return s;
}

// Rows top..239 of the picture against the expected surface: the count of pixels that differ.
int differences(const Picture& p, const platform::Surface& want, int top = 0) {
  int n = 0;
  for (int y = top; y < 240; ++y)
    for (int x = 0; x < 320; ++x) n += p[size_t(y) * 320 + size_t(x)] != want.pixel(x, y);
  return n;
}

std::string clock(int32_t seconds) { return screens::clockText(uint32_t(seconds)); }

// The number of level lines of a pack's list, one record each in its progress file.
size_t levelLines(const std::string& pack) {
  const auto ini = platform::readFile(pack + "levels.ini");
  return ini ? size_t(std::count(ini->begin(), ini->end(), '\t')) / 2 : 0;
}

std::vector<uint8_t> progressOf(const std::string& pack) {
  return platform::readFile(pack + "levels.sav").value_or(std::vector<uint8_t>{});
}

using Solved = std::vector<std::pair<size_t, writers::LevelRecord>>;

// The records of a pack's progress file, all levels unsolved but those given.
std::vector<writers::LevelRecord> records(const std::string& pack, const Solved& set) {
  std::vector<writers::LevelRecord> all(levelLines(pack));
  for (const auto& [i, r] : set) all.at(i) = r;
  return all;
}

class ResultsScreen : public ::testing::Test {
 protected:
  void TearDown() override { shell::resetProcessState(); }

  // Every run starts from the demo pack's progress with only `solved` solved, whatever
  // an earlier run recorded.
  static sessiontest::Run run(const std::string& game, uint32_t frames, const Script& script,
                              const Solved& solved = {}, std::vector<uint32_t> keep = {}) {
    const std::string pack = game + "demo/";
    EXPECT_TRUE(writers::writeLevelsSav(pack + "levels.sav", records(pack, solved)));
    sessiontest::Options options;
    options.keepPictures = std::move(keep);
    sessiontest::Run r = sessiontest::runSession(game, frames, script.text(), options);
    EXPECT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(r.lines.size(), frames);
    return r;
  }

  // The frame in which the results of a first attempt that runs by itself show; 0 when
  // they do not within 300 frames.
  static uint32_t firstResults(const std::string& game, const Solved& solved = {}) {
    return frameOf(run(game, 300, Script().firstAttempt(), solved), screens::Results);
  }
};

// The first level with a second entrance far right over nothing: every other Wumpkin
// falls out of the level, so 5 of the 10 come home, all by themselves.
void halfFallOut(json& level) {
  level["objects"].push_back({{"o", "entrance"}, {"x", 1000}, {"y", 40}});
}

TEST_F(ResultsScreen, ThePreviewShowsTheLevelAndItsRecordsOverTheTiledBackground) {
  sessiontest::DemoDir dir;
  ASSERT_TRUE(dir.ok()) << dir.error;
  const std::string pack = dir.path() + "demo/";
  // The first level is solved, so the group starts on the second: choose the first row.
  const auto r =
      run(dir.path(), 5, Script().tap(2, 50, 140).tap(3, 260, 140), {{0, {80, 125}}}, {5});
  ASSERT_EQ(r.frame(5)["screen"], screens::Preview);
  ASSERT_EQ(r.frame(5)["levelIndex"], 0);
  auto want = expectedScreen(dir.path(), {
                                             medium("Level 1", 4, 52),
                                             medium("First steps", 76, 52),
                                             medium("Number of Wumpkins 10", 76, 82),
                                             medium("50% To Be Saved (80%)", 76, 104),
                                             medium("Time 5 Minutes (2:05)", 76, 126),
                                             medium("Release Rate 50", 76, 148),
                                             medium("Rating Easy", 76, 170),
                                             button("MENU", 20),
                                             button("PLAY", 240),
                                         });
  ASSERT_TRUE(want);
  // Above the texts, the whole landscape in miniature.
  packs::LevelEntry entry;
  entry.path = pack + "LEVEL000.DAT";
  entry.musicTrack = 1;
  const auto level = packs::openLevel(&entry);
  ASSERT_TRUE(level && level->valid());
  want->stretchBlit({0, 0, 320, 48}, *level->terrain);
  EXPECT_EQ(differences(r.pictures.at(5), *want), 0);
}

TEST_F(ResultsScreen, RightOnAtTheFirstPassThenARecordTimeAgainstIt) {
  ChangedDemo dir(halfFallOut);
  ASSERT_TRUE(dir.written) << dir.error;
  const std::string pack = dir.game() + "demo/";
  const uint32_t firstEnd = firstResults(dir.game());
  ASSERT_NE(firstEnd, 0u);
  // Nav. D retries the pass; the second attempt raises the release rate at once, so it
  // takes less time; MENU leaves its results once it is surely over.
  const uint32_t retry = firstEnd + 2, leave = 2 * firstEnd + 10;
  Script s = Script().firstAttempt().press(retry, kDownKey).attempt(retry);
  s.stylus(retry + 5, "down", 35, 170).stylus(retry + 25, "up", 35, 170).tap(leave, 20, 210);
  auto r = run(dir.game(), leave + 2, s);
  ASSERT_EQ(frameOf(r, screens::Results), firstEnd);
  const uint32_t secondEnd = frameOf(r, screens::Results, retry + 1);
  ASSERT_NE(secondEnd, 0u);
  ASSERT_LT(secondEnd, leave);
  EXPECT_EQ(r.frame(retry)["screen"], -screens::Preview);
  EXPECT_EQ(r.frame(leave + 1)["screen"], screens::Menu);
  EXPECT_EQ(r.frame(leave + 1)["levelIndex"], 1);  // MENU after a pass moves on

  const screens::AttemptCounts first = countsAt(r, firstEnd, 10, 5, 5);
  const screens::AttemptCounts second = countsAt(r, secondEnd, 10, 5, 5);
  ASSERT_EQ(first.saved, 5u);
  ASSERT_EQ(second.saved, 5u);
  ASSERT_LT(second.secondsTaken, first.secondsTaken);
  r = run(dir.game(), leave + 2, s, {}, {firstEnd, secondEnd});

  const Lines head = {medium("All wumpkins accounted for.", 56, 16),
                      medium("You rescued 50%", 99, 44), medium("You needed  50%", 99, 64)};
  const Lines buttons = {button("MENU", 20), button("RETRY", 125), button("NEXT", 240)};
  Lines firstLines = head, secondLines = head;
  firstLines.push_back(medium("Time taken  " + clock(first.secondsTaken), 99, 84));
  firstLines.push_back(medium("RIGHT ON. You can't get much closer", 26, 116));
  firstLines.push_back(medium("than that. Let's try the next....", 38, 136));
  secondLines.push_back(medium("Time taken  " + clock(second.secondsTaken), 99, 84));
  secondLines.push_back(medium("Record time! Best was " + clock(first.secondsTaken), 58, 116));
  for (Lines* l : {&firstLines, &secondLines}) l->insert(l->end(), buttons.begin(), buttons.end());
  auto want = expectedScreen(dir.game(), firstLines);
  ASSERT_TRUE(want);
  EXPECT_EQ(differences(r.pictures.at(firstEnd), *want), 0);
  want = expectedScreen(dir.game(), secondLines);
  EXPECT_EQ(differences(r.pictures.at(secondEnd), *want), 0);

  // Both passes recorded: the best of each.
  const uint32_t best = uint32_t(second.secondsTaken);
  EXPECT_EQ(progressOf(pack), writers::levelsSavBytes(records(pack, {{0, {50, best}}})));
}

TEST_F(ResultsScreen, AFailureOffersOnlyRetryWhichNavRChoosesAndIsNeverRecorded) {
  ChangedDemo dir([](json& level) {
    halfFallOut(level);
    level["save"] = 6;
  });
  ASSERT_TRUE(dir.written) << dir.error;
  const std::string pack = dir.game() + "demo/";
  const uint32_t firstEnd = firstResults(dir.game());
  ASSERT_NE(firstEnd, 0u);
  const uint32_t retry = firstEnd + 2, leave = 2 * firstEnd + 10;
  const Script s =
      Script().firstAttempt().press(retry, kRightKey).attempt(retry).press(leave, kLeftKey);
  const auto r = run(dir.game(), leave + 2, s, {}, {firstEnd});
  EXPECT_EQ(r.frame(retry)["screen"], -screens::Preview);
  EXPECT_EQ(r.frame(retry)["level"], true);
  EXPECT_EQ(r.frame(leave - 1)["screen"], screens::Results);
  EXPECT_EQ(r.frame(leave + 1)["screen"], screens::Menu);
  EXPECT_EQ(r.frame(leave + 1)["levelIndex"], 0);

  const screens::AttemptCounts c = countsAt(r, firstEnd, 10, 6, 5);
  ASSERT_EQ(c.saved, 5u);
  auto want = expectedScreen(dir.game(), {
                                             medium("All wumpkins accounted for.", 56, 16),
                                             medium("You rescued 50%", 99, 44),
                                             medium("You needed  60%", 99, 64),
                                             medium("Time taken  " + clock(c.secondsTaken), 99, 84),
                                             medium("Better rethink your strategy before", 22, 116),
                                             medium("you try this level again!", 64, 136),
                                             button("MENU", 20),
                                             button("RETRY", 230),
                                         });
  ASSERT_TRUE(want);
  EXPECT_EQ(differences(r.pictures.at(firstEnd), *want), 0);
  EXPECT_EQ(progressOf(pack), writers::levelsSavBytes(records(pack, {})));
}

TEST_F(ResultsScreen, NextAfterTheGroupsLastLevelShowsTheMenu) {
  // The group's last level made one that is passed by itself, and all before it solved.
  size_t last = 0;
  ChangedDemo dir(sessiontest::EditLevels{}, [&last](json& levels) {
    last = levels.size() - 1;
    levels[last] = levels[0];
  });
  ASSERT_TRUE(dir.written) << dir.error;
  const std::string pack = dir.game() + "demo/";
  Solved solved;
  for (size_t i = 0; i < last; ++i) solved.push_back({i, {100, 30}});
  const uint32_t end = firstResults(dir.game(), solved);
  ASSERT_NE(end, 0u);
  const auto r =
      run(dir.game(), end + 4, Script().firstAttempt().press(end + 2, kRightKey), solved);
  EXPECT_EQ(r.frame(5)["levelIndex"], last);
  EXPECT_EQ(r.frame(end + 2)["level"], false);
  for (uint32_t f : {end + 3, end + 4}) {
    EXPECT_EQ(r.frame(f)["screen"], screens::Menu) << f;
    EXPECT_EQ(r.frame(f)["levelIndex"], last) << f;
  }
  const screens::AttemptCounts c = countsAt(r, end, 10, 5, 5);
  solved.push_back({last, {100, uint32_t(c.secondsTaken)}});
  EXPECT_EQ(progressOf(pack), writers::levelsSavBytes(records(pack, solved)));
}

TEST_F(ResultsScreen, ExitRecordsThePassAndMovesOn) {
  sessiontest::DemoDir dir;
  ASSERT_TRUE(dir.ok()) << dir.error;
  const std::string pack = dir.path() + "demo/";
  const uint32_t end = firstResults(dir.path());
  ASSERT_NE(end, 0u);
  const auto r = run(dir.path(), end + 4, Script().firstAttempt().press(end + 2, kExitKey));
  EXPECT_EQ(r.frame(end + 3)["screen"], screens::Menu);
  EXPECT_EQ(r.frame(end + 3)["levelIndex"], 1);
  const screens::AttemptCounts c = countsAt(r, end, 10, 5, 5);
  EXPECT_EQ(c.percent, 100u);
  EXPECT_EQ(progressOf(pack),
            writers::levelsSavBytes(records(pack, {{0, {100, uint32_t(c.secondsTaken)}}})));
}

TEST_F(ResultsScreen, ThePreviewSkipsALevelThatCannotBeBuilt) {
  sessiontest::DemoDir dir;
  ASSERT_TRUE(dir.ok()) << dir.error;
  const std::string pack = dir.path() + "demo/";
  writers::LevelsIni ini;
  ini.title = "Wumpkins Demo";
  ini.groups = {{"Easy",
                 {{"Missing file", "NOFILE.DAT", 0, 1, {}},
                  {"First steps", "LEVEL000.DAT", 0, 1, {}},
                  {"Past the end", "LEVEL000.DAT", 99, 1, {}}}}};
  ASSERT_TRUE(writers::writeLevelsIni(pack + "levels.ini", ini));
  // From the first (missing) to the second.
  auto r = run(dir.path(), 5, Script().tap(2, 260, 140));
  EXPECT_EQ(r.frame(2)["levelIndex"], 0);
  EXPECT_EQ(r.frame(4)["screen"], screens::Preview);
  EXPECT_EQ(r.frame(4)["levelIndex"], 1);
  EXPECT_EQ(r.frame(4)["level"], true);
  // From the last (past the end of its file) to the menu.
  r = run(dir.path(), 5, Script().tap(2, 260, 140), {{0, {100, 30}}, {1, {100, 30}}});
  EXPECT_EQ(r.frame(2)["levelIndex"], 2);
  EXPECT_EQ(r.frame(2)["level"], true);
  EXPECT_EQ(r.frame(4)["screen"], screens::Menu);
  EXPECT_EQ(r.frame(4)["levelIndex"], 2);
  EXPECT_EQ(r.frame(4)["level"], false);
}

}  // namespace

TEST_F(ResultsScreen, RetryKeepsTheStoredMomentAndNextDropsIt) {
  sessiontest::DemoDir dir;
  ASSERT_TRUE(dir.ok()) << dir.error;
  constexpr int kStoreKey = 0x71;
  Script s = Script().firstAttempt().press(8, kStoreKey);
  const uint32_t end = frameOf(run(dir.path(), 300, s), screens::Results);
  ASSERT_NE(end, 0u);
  const uint32_t retry = end + 2;
  s.press(retry, kDownKey).attempt(retry);
  const uint32_t again = frameOf(run(dir.path(), 2 * end + 10, s), screens::Results, retry + 1);
  ASSERT_NE(again, 0u);
  const auto r = run(dir.path(), again + 4, s.press(again + 2, kRightKey));
  EXPECT_EQ(r.frame(end)["snapshot"], true);
  EXPECT_EQ(r.frame(retry + 1)["snapshot"], true);  // the same level again
  EXPECT_EQ(r.frame(again)["snapshot"], true);
  EXPECT_EQ(r.frame(again + 2)["snapshot"], false);  // the next level
  EXPECT_EQ(r.frame(again + 3)["screen"], screens::Preview);
  EXPECT_EQ(r.frame(again + 3)["levelIndex"], 1);
  EXPECT_EQ(r.frame(again + 3)["level"], true);
}
