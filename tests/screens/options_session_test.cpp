// The options screen, driven through scripted sessions of the real program: sliders,
// switches, binding and unbinding keys, accepting (in force and saved) and cancelling.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/font.h"
#include "gfx/main_data.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "screens/settings.h"
#include "shell/shell.h"
#include "support/session_fixture.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;
using sessiontest::Script;

constexpr int kReturnKey = 0x0D, kLeftKey = 0x25, kRightKey = 0x27, kQKey = 0x51;
constexpr int kBindX = 50, kUnbindX = 100, kButtonsY = 140;
constexpr int kAcceptX = 80, kButtonBarY = 220;

// OPTIONS on the menu in frame 2: frame 3 shows the options.
Script openOptions() { return Script().tap(2, 260, 175); }

class Options : public sessiontest::DemoSessionTest {
 protected:
  std::vector<uint8_t> configFile() const {
    return platform::readFile(dir.path() + "config.sav").value_or(std::vector<uint8_t>{});
  }
};

int wrongPixels(const std::vector<uint16_t>& got, const platform::Surface& want) {
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) wrong += got[size_t(y) * 320 + x] != want.pixel(x, y);
  return wrong;
}

TEST_F(Options, EnteringPlacesEverySliderOnItsValue) {
  const auto r = run(3, openOptions());
  const auto& o = r.frame(3)["options"];
  ASSERT_TRUE(o.is_object());
  EXPECT_EQ(r.frame(2)["options"], nullptr);
  EXPECT_EQ(o["selectedBinding"], 0);
  EXPECT_EQ(o["captureRow"], -1);
  EXPECT_EQ(o["keyBar"], json::array({0, 29, 28, 0}));
  // Volumes 60, speed 100, scroll step 16, distance 15, fall height 63.
  EXPECT_EQ(o["sliders"], json::array({60, 60, 50, 31, 15, 38}));
  EXPECT_EQ(o["settings"], r.frame(3)["settings"]);
}

// A value only a hand-edited file holds is placed at the nearer end of its slider.
TEST_F(Options, ValuesOutsideASliderArePlacedAtItsNearerEnd) {
  writeSettings([](screens::Settings& s) {
    s.soundVolume = 250;
    s.gameSpeed = 10;
    s.scrollStep = 0;
    s.pickDistance = 500;
    s.fatalFallHeight = 40;
  });
  const auto r = run(3, openOptions());
  EXPECT_EQ(r.frame(3)["options"]["sliders"], json::array({100, 60, 0, 0, 100, 0}));
}

// The effect volume dragged past either end of its track; the whole screen is drawn as
// laid out, with "Off" for no volume.
TEST_F(Options, EffectVolumeDraggedToItsEnds) {
  const Script s = openOptions()
                       .stylus(4, "down", 95, 170)
                       .stylus(5, "move", 0, 170)
                       .stylus(6, "move", 319, 170)
                       .stylus(7, "move", 10, 172)
                       .stylus(8, "up", 10, 172);
  sessiontest::Options keep;
  keep.keepPictures = {7};
  const auto r = run(8, s, keep);
  EXPECT_EQ(r.frame(5)["options"]["settings"]["soundVolume"], 0);
  EXPECT_EQ(r.frame(6)["options"]["settings"]["soundVolume"], 100);
  EXPECT_EQ(r.frame(6)["options"]["sliders"][0], 100);
  EXPECT_EQ(r.frame(7)["options"]["settings"]["soundVolume"], 0);
  EXPECT_EQ(r.frame(7)["settings"]["soundVolume"], 60);  // not before accepting

  ASSERT_EQ(gfx::loadMainAndGuiData(dir.path()), gfx::DataLoad::Complete);
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  auto want = platform::Surface::create(320, 240);
  ASSERT_TRUE(want);
  gfx::blitBitmap(*gui.keyBindingBackground, *want, 320, 240, 0, 0, 0, false);
  auto text = [&](const char* t, int x, int y) {
    gfx::drawText(*gui.smallFont, *want, 320, 240, t, x, y);
  };
  want->fill({138, 43, 146, 43 + 29}, 0x0280);
  want->fill({30, 168, 42, 177}, 0x0280);
  text("Off", 114, 158);
  want->fill({30 + 60, 190, 42 + 60, 199}, 0x0280);
  text("60%", 114, 180);
  want->fill({176 + 50, 43, 188 + 50, 52}, 0x0280);
  text("100%", 260, 33);
  want->fill({176 + 31, 65, 188 + 31, 74}, 0x0280);
  text("16", 260, 55);
  want->fill({176 + 15, 87, 188 + 15, 96}, 0x0280);
  text("15", 260, 77);
  want->fill({176 + 38, 109, 176 + 38 + 37, 118}, 0x0280);
  text("63", 260, 99);
  want->fill({31, 45, 137, 55}, 0xD69A);
  const char* rows[9][2] = {{"Nav. U", "Up"},       {"Nav. D", "Down"},    {"Nav. L", "Left"},
                            {"Nav. R", "Right"},    {"Scroll L", "Left"},  {"Scroll R", "Right"},
                            {"Select", "A"},        {"Climber", "S"},      {"Floater", "D"}};
  for (int k = 0; k < 9; ++k) {
    text(rows[k][0], 41, 45 + 10 * k);
    text(rows[k][1], 100, 45 + 10 * k);
  }
  for (int y : {146, 170, 182, 194}) text("X", 187, y);  // the options set by default
  EXPECT_EQ(wrongPixels(r.pictures.at(7), *want), 0);
}

TEST_F(Options, FallHeightSliderHasThreePositions) {
  // The thumb (37 pixels at 38) is held 5 pixels in; each move puts its left end at p.
  Script s = openOptions().stylus(4, "down", 176 + 38 + 5, 112);
  const std::vector<std::pair<int, int>> cases = {{20, 60}, {37, 60}, {38, 63}, {74, 63},
                                                  {75, 66}, {200, 66}, {-100, 60}};
  for (size_t i = 0; i < cases.size(); ++i)
    s.stylus(5 + uint32_t(i), "move", std::max(0, 176 + 5 + cases[i].first), 112);
  const auto r = run(4 + uint32_t(cases.size()), s);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    const auto& o = r.frame(5 + uint32_t(i))["options"];
    EXPECT_EQ(o["settings"]["fatalFallHeight"], cases[i].second);
    EXPECT_EQ(o["sliders"][5], std::clamp(cases[i].first, 0, 75));
  }
}

// Each switch's rows, and the coupling that keeps the level list from showing nothing.
TEST_F(Options, SwitchesToggleByRow) {
  struct Case {
    int y;
    std::vector<const char*> flipped;  // the flags that change with this tap
  };
  const std::vector<Case> cases = {
      {122, {"rotate270"}},
      {132, {"rotate270"}},
      {145, {"requireOrder", "showAllLevels"}},  // on -> off: the whole list shows
      {133, {"showAllLevels", "requireOrder"}},  // on -> off with order off: order on
      {144, {"showAllLevels"}},
      {156, {"requireOrder"}},  // on -> off: showAllLevels is on already
      {157, {"assignWhilePaused"}},
      {168, {"assignWhilePaused"}},
      {169, {"doubleTapAssign"}},
      {181, {"keepSelection"}},
      {193, {"selectionPriority"}},
      {204, {"selectionPriority"}},
  };
  Script s = openOptions();
  for (size_t i = 0; i < cases.size(); ++i) s.tap(4 + uint32_t(i), 230, cases[i].y);
  const auto r = run(4 + uint32_t(cases.size()), s);
  const char* flags[] = {"rotate270",         "showAllLevels",   "requireOrder",
                         "assignWhilePaused", "doubleTapAssign", "keepSelection",
                         "selectionPriority"};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].y);
    const auto& before = r.frame(3 + uint32_t(i))["options"]["settings"];
    const auto& after = r.frame(4 + uint32_t(i))["options"]["settings"];
    for (const char* flag : flags) {
      const bool expected = std::count(cases[i].flipped.begin(), cases[i].flipped.end(),
                                       std::string_view(flag)) > 0;
      EXPECT_EQ(before[flag] != after[flag], expected) << flag;
    }
    EXPECT_TRUE(after["showAllLevels"] == true || after["requireOrder"] == true);
  }
  EXPECT_EQ(r.frame(15)["settings"]["doubleTapAssign"], true);  // the live settings wait
}

TEST_F(Options, KeyListTapsSelectOnlyVisibleRows) {
  // The thumb (29 pixels) dragged to the bottom: rows 19..27 show.
  const Script s = openOptions()
                       .stylus(4, "down", 140, 50)
                       .stylus(5, "move", 140, 230)
                       .stylus(6, "up", 140, 230)
                       .tap(7, 50, 134)
                       .tap(8, 50, 135)
                       .tap(9, 136, 45)
                       .tap(10, 28, 60);
  const auto r = run(10, s);
  EXPECT_EQ(r.frame(5)["options"]["keyBar"], json::array({64, 29, 28, 19}));
  const std::vector<std::pair<uint32_t, int>> selected = {{7, 27}, {8, 27}, {9, 19}, {10, 19}};
  for (const auto& [frame, row] : selected)
    EXPECT_EQ(r.frame(frame)["options"]["selectedBinding"], row) << frame;
}

// Binding: a key held before the bind button binds at once; a tap cancels; Return is
// bound like any key, then no longer leaves the screen by itself as Exit did.
TEST_F(Options, CaptureBindsTheNextKeyOrIsCancelledByATap) {
  const auto held = run(6, openOptions().keyDown(4, kQKey).tap(5, kBindX, kButtonsY));
  EXPECT_EQ(held.frame(5)["options"]["captureRow"], 0);
  EXPECT_EQ(held.frame(6)["options"]["captureRow"], -1);
  EXPECT_EQ(held.frame(6)["keys"][0], kQKey);
  shell::resetProcessState();

  // The second row chosen, then bound; the prompt shows in the next frame.
  sessiontest::Options keep;
  keep.keepPictures = {6};
  const Script tapped = openOptions().tap(4, 50, 58).tap(5, kBindX, kButtonsY).tap(7, 300, 10);
  const auto cancelled = run(7, tapped, keep);
  EXPECT_EQ(cancelled.frame(6)["options"]["captureRow"], 1);
  EXPECT_EQ(cancelled.frame(7)["options"]["captureRow"], -1);
  EXPECT_EQ(cancelled.frame(7)["keys"], cancelled.frame(3)["keys"]);
  EXPECT_EQ(cancelled.frame(7)["screen"], 2);

  ASSERT_EQ(gfx::loadMainAndGuiData(dir.path()), gfx::DataLoad::Complete);
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  auto want = platform::Surface::create(320, 240);
  ASSERT_TRUE(want);
  for (int y : {0, 104, 208}) gfx::blitBitmap(*gui.backgroundTile, *want, 320, 240, 0, 0, y, false);
  gfx::drawText(*gui.largeFontSecond, *want, 320, 240, "PRESS KEY", 100, 60);
  gfx::drawText(*gui.mediumFont, *want, 320, 240, "Hotkey Nav. D", 110, 100);
  gfx::drawText(*gui.largeFontSecond, *want, 320, 240, "CANCEL", 121, 210);
  EXPECT_EQ(wrongPixels(cancelled.pictures.at(6), *want), 0);
  shell::resetProcessState();

  const auto returned =
      run(9, openOptions().tap(4, kBindX, kButtonsY).keyDown(6, kReturnKey).keyUp(7, kReturnKey));
  EXPECT_EQ(returned.frame(6)["keys"][0], kReturnKey);
  EXPECT_EQ(returned.frame(6)["pressed"][27], false);
  for (uint32_t f : {6u, 7u, 8u, 9u}) EXPECT_EQ(returned.frame(f)["screen"], 2) << f;
}

// Leaving: Left accepts and saves, Right and Return cancel (the switch change dropped).
TEST_F(Options, LeftAcceptsRightAndReturnCancel) {
  const std::vector<std::pair<int, bool>> cases = {
      {kLeftKey, true}, {kRightKey, false}, {kReturnKey, false}};
  for (const auto& [key, accepted] : cases) {
    SCOPED_TRACE(key);
    fs::remove(dir.path() + "config.sav");
    const auto r = run(6, openOptions().tap(4, 230, 160).press(5, key));
    EXPECT_EQ(r.frame(5)["screen"], 0);
    EXPECT_EQ(r.frame(5)["options"], nullptr);
    EXPECT_EQ(r.frame(6)["screen"], 1);
    EXPECT_EQ(r.frame(6)["settings"]["assignWhilePaused"], accepted);
    EXPECT_EQ(fs::exists(dir.path() + "config.sav"), accepted);
    shell::resetProcessState();
  }
  // The accept and cancel bar at the foot of the screen.
  const auto r = run(4, openOptions().tap(4, kAcceptX, kButtonBarY));
  EXPECT_EQ(r.frame(4)["screen"], 0);
  EXPECT_TRUE(fs::exists(dir.path() + "config.sav"));
}

TEST_F(Options, CancelAfterUnbindKeepsItUnboundButUnsaved) {
  writeSettings([](screens::Settings&) {});
  const std::vector<uint8_t> saved = configFile();
  ASSERT_EQ(saved.size(), 144u);
  const auto r = run(7, openOptions().tap(4, kUnbindX, kButtonsY).press(5, kRightKey));
  EXPECT_EQ(r.frame(4)["keys"][0], 0);
  EXPECT_EQ(r.frame(5)["screen"], 0);
  EXPECT_EQ(r.frame(7)["keys"][0], 0);
  EXPECT_EQ(configFile(), saved);
}

// Accepting turns the display and restarts the frame timer at once, applies the
// volumes, and writes exactly the accepted values.
TEST_F(Options, AcceptPutsEverythingInForceAndInTheFile) {
  const Script s = openOptions()
                       .stylus(4, "down", 230, 45)  // game speed to the far right
                       .stylus(5, "move", 319, 45)
                       .stylus(6, "up", 319, 45)
                       .tap(7, 230, 125)  // rotate270
                       .tap(8, 50, 75)    // the fourth binding, Nav. R ...
                       .tap(9, kBindX, kButtonsY)
                       .press(10, kQKey)  // ... to Q
                       .stylus(12, "down", 95, 195)  // music volume to the far left
                       .stylus(13, "move", 0, 195)
                       .stylus(14, "up", 0, 195)
                       .tap(15, kAcceptX, kButtonBarY);
  const auto r = run(16, s);
  EXPECT_EQ(r.frame(14)["timerMs"], 60);
  EXPECT_EQ(r.frame(14)["orientation"], 1);
  EXPECT_EQ(r.frame(15)["timerMs"], 40);
  EXPECT_EQ(r.frame(15)["orientation"], 4);
  EXPECT_EQ(r.frame(15)["screen"], 0);
  EXPECT_EQ(r.frame(16)["settings"]["gameSpeed"], 150);
  EXPECT_EQ(r.frame(16)["settings"]["musicVolume"], 0);
  EXPECT_EQ(r.frame(16)["settings"]["rotate270"], true);

  std::vector<uint8_t> want;
  auto le32 = [&want](uint32_t v) {
    for (int i = 0; i < 4; ++i) want.push_back(uint8_t(v >> (8 * i)));
  };
  for (const auto& key : r.frame(16)["keys"]) le32(key.get<uint32_t>());
  for (uint32_t v : {60u, 0u, 150u, 16u, 63u, 15u}) le32(v);
  for (uint8_t v : {1, 0, 1, 0, 1, 1, 1, 0}) want.push_back(v);
  EXPECT_EQ(r.frame(16)["keys"][3], kQKey);
  EXPECT_EQ(configFile(), want);

  // A restart finds it all again.
  shell::resetProcessState();
  const auto again = run(1, Script());
  EXPECT_EQ(again.frame(1)["timerMs"], 40);
  EXPECT_EQ(again.frame(1)["orientation"], 4);
  EXPECT_EQ(again.frame(1)["keys"], r.frame(16)["keys"]);
  EXPECT_EQ(again.frame(1)["settings"], r.frame(16)["settings"]);
}

TEST_F(Options, AFailedSaveIsToldAndTheValuesStayInForce) {
  fs::create_directory(dir.path() + "config.sav");  // nothing can be renamed over it
  const auto r = run(6, openOptions().tap(4, 230, 160).press(5, kLeftKey));
  EXPECT_EQ(r.messageBoxes, std::vector<std::string>{"Couldn't save configuration"});
  EXPECT_EQ(r.frame(6)["screen"], 1);
  EXPECT_EQ(r.frame(6)["settings"]["assignWhilePaused"], true);
}

}  // namespace
