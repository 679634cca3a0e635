// The menu, driven through scripted sessions of the real program: the level list and
// its records, choosing packs, groups and levels, the list's thumb and the mouse wheel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "gfx/font.h"
#include "gfx/main_data.h"
#include "platform/surface.h"
#include "screens/frame.h"
#include "screens/settings.h"
#include "shell/shell.h"
#include "support/session_fixture.h"
#include "writers/levels_ini_writer.h"
#include "writers/levels_sav_writer.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;
using sessiontest::Script;

constexpr int kExitKey = 0x0D, kUpKey = 0x26;

// Taps of the menu.
constexpr int kPlayX = 260, kPlayY = 140;
constexpr int kGroupUpX = 20, kGroupUpY = 95;
constexpr int kPackLeftX = 65, kPackRightX = 95, kPackArrowY = 28;
int rowY(int row) { return 136 + 10 * row + 5; }

// The demo's first group lists as many rows as its source has levels.
int demoEasyLevels() {
  std::ifstream in(demo::defaultDemoSourceDir() + "/pack/levels/easy.json");
  return int(json::parse(in, nullptr, false).value("levels", json::array()).size());
}

std::string levelName(int number) {
  std::string name = "L";
  name += std::to_string(number);
  return name;
}

// n levels of the demo's first file, named "L1", "L2", ...
writers::IniGroup group(const std::string& name, int n) {
  writers::IniGroup g{name, {}};
  for (int i = 0; i < n; ++i)
    g.levels.push_back({levelName(i + 1), "LEVEL000.DAT", uint32_t(i % 8), 1, {}});
  return g;
}

class Menu : public sessiontest::DemoSessionTest {
 protected:
  std::string pack(const std::string& name = "demo") const { return dir.path() + name + "/"; }
  void writeIni(const std::vector<writers::IniGroup>& groups, const std::string& name = "demo",
                const std::string& title = "Wumpkins Demo", const std::string& key = "1") {
    ASSERT_TRUE(writers::writeLevelsIni(pack(name) + "levels.ini", {title, key, groups}));
  }
  // Records of the pack's levels in file order; {} leaves none.
  void writeRecords(const std::vector<writers::LevelRecord>& records) {
    fs::remove(pack() + "levels.sav");
    if (!records.empty()) {
      ASSERT_TRUE(writers::writeLevelsSav(pack() + "levels.sav", records));
    }
  }
};

TEST_F(Menu, TheFirstFrameShowsItAndExitClosesTheProgramWithoutAsking) {
  const auto r = run(10, Script().press(3, kExitKey));
  ASSERT_EQ(r.lines.size(), 3u);  // closed by itself after the frame that saw Exit
  EXPECT_EQ(r.frame(1)["screen"], screens::Menu);
  EXPECT_EQ(r.frame(3)["level"], false);
  EXPECT_TRUE(r.messageBoxes.empty());
}

TEST_F(Menu, ListsLevelsUpToTheFirstUnsolvedAndIgnoresRowsBelowThem) {
  writeRecords({{100, 30}, {50, 40}});
  // Frame 2: a tap on the fifth row (no level listed there); 3: the first row.
  const auto r = run(4, Script().tap(2, 50, rowY(4)).tap(3, 50, rowY(0)));
  EXPECT_EQ(r.frame(1)["listBar"][2], 3);     // rows
  EXPECT_EQ(r.frame(1)["levelIndex"], 2);     // the first unsolved
  EXPECT_EQ(r.frame(2)["levelIndex"], 2);
  EXPECT_EQ(r.frame(3)["levelIndex"], 0);
}

TEST_F(Menu, WithTheOrderRuleALevelStartsOnlyAfterItsPredecessorIsSolved) {
  writeSettings([](screens::Settings& s) {
    s.showAllLevels = 1;
    s.requireOrder = 1;
  });
  writeRecords({{100, 30}});
  // The third level (second unsolved): PLAY refused; the second: PLAY opens it.
  const auto r = run(6, Script()
                            .tap(2, 50, rowY(2))
                            .tap(3, kPlayX, kPlayY)
                            .tap(4, 50, rowY(1))
                            .tap(5, kPlayX, kPlayY));
  EXPECT_EQ(r.frame(1)["listBar"][2], demoEasyLevels());
  EXPECT_EQ(r.frame(3)["levelIndex"], 2);
  EXPECT_EQ(r.frame(3)["screen"], screens::Menu);
  EXPECT_EQ(r.frame(3)["level"], false);
  EXPECT_EQ(r.frame(5)["screen"], -screens::Preview);
  EXPECT_EQ(r.frame(5)["levelIndex"], 1);
}

TEST_F(Menu, GroupsAndPacksMoveWithoutWrappingAndEveryMoveResetsTheList) {
  writeSettings([](screens::Settings& s) { s.showAllLevels = 1; });
  writeIni({group("Short", 3), group("Long", 20)});
  std::vector<writers::LevelRecord> records(3);
  records.resize(3 + 15, {100, 20});  // the long group's first 15 solved: 16th is current
  writeRecords(records);
  fs::copy(pack(), pack("second"), fs::copy_options::recursive);
  writeIni({group("Other", 2)}, "second", "Second Pack", "2");

  Script s;
  s.tap(2, kGroupUpX, kGroupUpY)  // to the long group, scrolled to its current level
      .press(3, kUpKey)           // the last group: stays, list reset
      .wheel(5, 3)                // three rows up
      .press(6, kUpKey)           // reset again
      .tap(8, kPackLeftX, kPackArrowY)   // the first pack: stays
      .tap(9, kPackRightX, kPackArrowY)  // the second pack
      .tap(10, kPackRightX, kPackArrowY)  // the last pack: stays
      .tap(11, kPackLeftX, kPackArrowY);  // back
  const auto r = run(12, s);
  // 20 rows, 9 shown: the thumb is 86 * 9 / 20 pixels; row 15 puts row 11 at the top.
  const json atCurrent = json::array({48, 38, 20, 11});
  EXPECT_EQ(r.frame(1)["group"], 0);
  EXPECT_EQ(r.frame(2)["group"], 1);
  EXPECT_EQ(r.frame(2)["levelIndex"], 15);
  EXPECT_EQ(r.frame(2)["listBar"], atCurrent);
  EXPECT_EQ(r.frame(3)["group"], 1);
  EXPECT_EQ(r.frame(3)["listBar"], atCurrent);
  EXPECT_EQ(r.frame(5)["listBar"][3], 8);
  EXPECT_EQ(r.frame(5)["levelIndex"], 15);
  EXPECT_EQ(r.frame(6)["listBar"], atCurrent);
  EXPECT_EQ(r.frame(8)["pack"], "WUMPKINS DEMO");
  EXPECT_EQ(r.frame(8)["listBar"], atCurrent);
  EXPECT_EQ(r.frame(9)["pack"], "SECOND PACK");
  EXPECT_EQ(r.frame(9)["listBar"][2], 2);
  EXPECT_EQ(r.frame(10)["pack"], "SECOND PACK");
  EXPECT_EQ(r.frame(11)["pack"], "WUMPKINS DEMO");
  EXPECT_EQ(r.frame(11)["group"], 1);  // each pack keeps its group
  EXPECT_EQ(r.frame(11)["listBar"], atCurrent);
}

TEST_F(Menu, TheThumbAndTheWheelScrollTheListButLeaveTheSelection) {
  writeSettings([](screens::Settings& s) { s.showAllLevels = 1; });
  writeIni({group("Long", 20)});
  std::vector<writers::LevelRecord> records(15, {100, 20});
  writeRecords(records);
  // The thumb (position 48, 38 long) grabbed 5 pixels into it and dragged to the top,
  // then past the bottom; then the wheel, a notch at a time and past either end.
  const int grabY = 138 + 48 + 5;
  const auto r = run(12, Script()
                             .stylus(2, "down", 210, grabY)
                             .stylus(3, "move", 210, 140)
                             .stylus(4, "move", 210, 239)
                             .stylus(5, "up", 210, 239)
                             .wheel(7, 1)
                             .wheel(8, -2)
                             .wheel(9, 100)
                             .wheel(10, -100));
  EXPECT_EQ(r.frame(2)["listBar"][0], 48);
  EXPECT_EQ(r.frame(3)["listBar"][0], 0);
  EXPECT_EQ(r.frame(3)["listBar"][3], 0);
  EXPECT_EQ(r.frame(4)["listBar"][0], 86 - 38);
  EXPECT_EQ(r.frame(4)["listBar"][3], 11);
  EXPECT_EQ(r.frame(7)["listBar"][3], 10);
  EXPECT_EQ(r.frame(8)["listBar"][3], 11);  // the last first row there is
  EXPECT_EQ(r.frame(9)["listBar"][3], 0);
  EXPECT_EQ(r.frame(10)["listBar"][3], 11);
  for (uint32_t f = 2; f <= 12; ++f) EXPECT_EQ(r.frame(f)["levelIndex"], 15) << f;
}

// The records in the list: the most saved placed by its length, or the best time.
TEST_F(Menu, RecordsStandWhereTheirLengthPutsThem) {
  writeSettings([](screens::Settings& s) { s.showAllLevels = 1; });
  // Both runs choose the fourth level and then switch to the best times.
  const Script s = Script().tap(2, 50, rowY(3)).tap(3, 160, 125);
  sessiontest::Options keep;
  keep.keepPictures = {2, 3};
  writeRecords({});
  const auto plain = run(3, s, keep);
  writeRecords({{5, 65}, {50, 38}, {100, 600}});
  const auto recorded = run(3, s, keep);
  EXPECT_EQ(recorded.frame(3)["showMostSaved"], false);

  ASSERT_EQ(gfx::loadMainAndGuiData(dir.path()), gfx::DataLoad::Complete);
  const gfx::Font& font = *gfx::mainData().gui.smallFont;
  struct Record {
    const char* text;
    int x;
  };
  const std::vector<std::pair<uint32_t, std::vector<Record>>> cases = {
      {2, {{"5%", 176}, {"50%", 186}, {"100%", 181}}},
      {3, {{"1:05", 186}, {"0:38", 186}, {"10:00", 186}}},
  };
  for (const auto& [frame, texts] : cases) {
    SCOPED_TRACE(frame);
    auto expected = platform::Surface::create(320, 240);
    ASSERT_TRUE(expected);
    const std::vector<uint16_t>& base = plain.pictures.at(frame);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) expected->setPixel(x, y, base[size_t(y) * 320 + x]);
    for (size_t row = 0; row < texts.size(); ++row)
      gfx::drawText(font, *expected, 320, 240, texts[row].text, texts[row].x, 136 + 10 * int(row));
    const std::vector<uint16_t>& got = recorded.pictures.at(frame);
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) wrong += got[size_t(y) * 320 + x] != expected->pixel(x, y);
    EXPECT_EQ(wrong, 0);
  }
}

// The whole menu: background, title, group name in capitals, thumb, selection, the
// headings and the rows from the first visible one.
TEST_F(Menu, DrawsTheListOfTheGroupOverItsBackground) {
  writeSettings([](screens::Settings& s) { s.showAllLevels = 1; });
  writeIni({group("Long list", 20)});
  writeRecords(std::vector<writers::LevelRecord>(15, {100, 20}));
  sessiontest::Options keep;
  keep.keepPictures = {3};
  const auto r = run(3, Script().wheel(3, 1), keep);  // rows 10..18, the 16th selected
  ASSERT_EQ(r.frame(3)["listBar"], json::array({44, 38, 20, 10}));

  ASSERT_EQ(gfx::loadMainAndGuiData(dir.path()), gfx::DataLoad::Complete);
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  auto want = platform::Surface::create(320, 240);
  ASSERT_TRUE(want);
  gfx::blitBitmap(*gui.menuBackground, *want, 320, 240, 0, 0, 0, false);
  gfx::drawText(*gui.largeFont, *want, 320, 240, "WUMPKINS DEMO", 51, 3);
  gfx::drawText(*gui.largeFontSecond, *want, 320, 240, "LONG LIST", 35, 96);
  want->fill({205, 138 + 44, 213, 138 + 44 + 38}, 0x0280);
  want->fill({15, 136 + 50, 204, 146 + 50}, 0xD69A);
  gfx::drawText(*gui.smallFont, *want, 320, 240, "Level", 16, 124);
  gfx::drawText(*gui.smallFont, *want, 320, 240, "Most Saved", 156, 124);
  for (int row = 0; row < 9; ++row) {
    const int level = 11 + row, y = 136 + 10 * row;
    if (level <= 15) gfx::drawText(*gui.smallFont, *want, 320, 240, "100%", 181, y);
    gfx::drawText(*gui.smallFont, *want, 320, 240, levelName(level), 16, y);
  }
  const std::vector<uint16_t>& got = r.pictures.at(3);
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) wrong += got[size_t(y) * 320 + x] != want->pixel(x, y);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
