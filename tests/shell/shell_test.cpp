// The real start-up, frame loop and shutdown on the headless window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "audio/audio.h"
#include "gfx/main_data.h"
#include "packs/packs.h"
#include "platform/files.h"
#include "platform/headless/headless_window.h"
#include "platform/surface.h"
#include "program_dir.h"
#include "screens/frame.h"
#include "screens/display.h"
#include "screens/input.h"
#include "screens/settings.h"
#include "shell/shell.h"

namespace {

using platform::HeadlessWindow;
using platform::Msg;

constexpr uint32_t kReturn = 0x0D;

// Every test shares one program directory and headless window; resetAll around each test clears
// the installed backends and the process state, since both outlive a single test.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAll(); }
  void TearDown() override {
    // Whatever a test left running is closed the normal way.
    if (window.created() && !window.destroyed()) shell::windowProc({Msg::Close, 0, 0});
    resetAll();
  }

  static void resetAll() {
    platform::backends() = {};
    shell::resetProcessState();
  }

  // Installs the window on dir and runs the program with a budget of frames.
  int run(int frames) {
    window.config().programDirectory = dir.path();
    window.config().frameBudget = frames;
    platform::backends().window = &window;
    // programEntry drives start-up, the message loop and shutdown against whichever window
    // backends() holds, so the window must be installed first.
    return shell::programEntry();
  }

  bool called(const std::string& what) const {
    const auto& c = window.calls();
    return std::find(c.begin(), c.end(), what) != c.end();
  }
  // Position of `what` in the call record (-1 when absent).
  long callIndex(const std::string& what) const {
    const auto& c = window.calls();
    auto it = std::find(c.begin(), c.end(), what);
    return it == c.end() ? -1 : long(it - c.begin());
  }

  // After shutdown nothing the game loaded may be left.
  void expectAllReleased() {
    const screens::DisplayState& d = screens::displayState();
    EXPECT_EQ(d.backBuffer, nullptr);
    EXPECT_EQ(d.primarySurface, nullptr);
    EXPECT_EQ(d.display, nullptr);
    EXPECT_TRUE(packs::packsState().packs.empty());
    EXPECT_EQ(packs::currentPack(), nullptr);
    const gfx::MainData& data = gfx::mainData();
    EXPECT_EQ(data.gui.menuBackground, nullptr);
    EXPECT_EQ(data.gui.largeFont, nullptr);
    EXPECT_EQ(data.gui.statusFont, nullptr);
    for (const auto& slot : data.creatures.slots) EXPECT_EQ(slot, nullptr);
    for (const auto& effect : audio::audioState().effects) EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(screens::flow().activeLevel, nullptr);
    EXPECT_EQ(screens::flow().snapshot, nullptr);
  }

  // The close road: input closed, display restored, window destroyed, quit 0, in that order.
  void expectOrderlyClose() {
    const long closeInput = callIndex("closeInput");
    const long restore = callIndex("restoreOrientation");
    const long destroy = callIndex("destroy");
    const long quit = callIndex("quit 0");
    // Only closeInput is checked against -1: each later index must exceed the one before it, so a
    // missing call, reported as -1, fails a comparison too.
    EXPECT_GE(closeInput, 0);
    EXPECT_LT(closeInput, restore);
    EXPECT_LT(restore, destroy);
    EXPECT_LT(destroy, quit);
    EXPECT_TRUE(window.quit());
    EXPECT_FALSE(window.timerSet());
    expectAllReleased();
  }

  testdir::ProgramDir dir;
  HeadlessWindow window;
};

TEST_F(ShellTest, StartsRunsFramesAndQuitsWithTheExitKey) {
  ASSERT_TRUE(dir.addEverything());
  window.postBeforeFrame(3, {Msg::KeyDown, kReturn, 0});
  // The budget of 100 frames is never reached; the Exit key ends the run and programEntry returns
  // 0.
  EXPECT_EQ(run(100), 0);

  // Start-up order: instance check, window (display turned, input, timer), shown.
  const std::vector<std::string> start(window.calls().begin(), window.calls().begin() + 7);
  EXPECT_EQ(start, (std::vector<std::string>{"claimSingleInstance", "create", "orientation 1",
                                             "openInput", "setTimer 60", "hideTaskBar",
                                             "show"}));
  EXPECT_TRUE(called("resumeInput"));  // the focus that came with showing

  // Frames 0..2 were presented; frame 3 met the Exit key and closed the program.
  EXPECT_EQ(window.framesRun(), 4);
  ASSERT_EQ(window.frames().size(), 3u);
  // Colour 5 is what ProgramDir's GUI.DAT paints the menu background in, so opposite corners of
  // the 320x240 frame show that the menu filled the screen.
  EXPECT_EQ(window.frames()[0].at(0, 0), gfx::kInterfacePalette[5]);  // the menu background
  EXPECT_EQ(window.frames()[2].at(319, 239), gfx::kInterfacePalette[5]);
  EXPECT_TRUE(window.messageBoxes().empty());
  expectOrderlyClose();
  // The display is turned to orientation 1 at start and restored to 0 at close.
  EXPECT_EQ(window.orientations(), (std::vector<int>{1, 0}));
}

// The files are named in cases other than the ones the shell asks for; both frames presenting with
// no error box shows that each one was found.
TEST_F(ShellTest, EveryProgramDirectoryFileIsFoundWhateverItsCase) {
  ASSERT_TRUE(dir.addPack("PACK"));
  ASSERT_TRUE(dir.addMainDat("MAIN.DAT"));
  ASSERT_TRUE(dir.addGuiDat("gui.dat"));
  run(2);
  EXPECT_EQ(window.frames().size(), 2u);
  EXPECT_TRUE(window.messageBoxes().empty());
}

TEST_F(ShellTest, AFailureAtEachStartUpStepClosesInOrder) {
  struct Case {
    const char* name;
    bool pack, mainDat, guiDat;
    int failSurface;  // n-th surface creation from start fails (0 = none)
    bool errorBox;
  };
  // Surface failure 1 hits the primary surface and 2 the back buffer; the other cases leave out
  // one file, and only the missing main.dat raises an error box.
  const Case cases[] = {
      {"primary surface", true, true, true, 1, false},
      {"back buffer", true, true, true, 2, false},
      {"no level pack", false, true, true, 0, false},
      {"no main.dat", true, false, true, 0, true},
      {"no GUI.DAT", true, true, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testdir::ProgramDir d;
    if (c.pack) {
      ASSERT_TRUE(d.addPack());
    }
    if (c.mainDat) {
      ASSERT_TRUE(d.addMainDat());
    }
    if (c.guiDat) {
      ASSERT_TRUE(d.addGuiDat());
    }
    HeadlessWindow w({d.path(), 320, 240, false, false, 10});
    platform::backends().window = &w;
    platform::surfaceFaults().failCreateIn = c.failSurface;

    // Every failure still returns 0 and closes the usual way: orientation restored, timer stopped,
    // nothing left loaded.
    EXPECT_EQ(shell::programEntry(), 0);
    EXPECT_TRUE(w.frames().empty());
    EXPECT_EQ(w.framesRun(), 0);  // the close was queued before any frame
    EXPECT_EQ(w.messageBoxes().size(), c.errorBox ? 1u : 0u);
    if (c.errorBox) {
      EXPECT_EQ(w.messageBoxes()[0].caption, "Error");
    }
    EXPECT_TRUE(w.quit());
    EXPECT_EQ(w.orientations(), (std::vector<int>{1, 0}));
    EXPECT_FALSE(w.timerSet());
    expectAllReleased();
    // Reset per case, since each case installs its own window in backends().
    resetAll();
  }
}

TEST_F(ShellTest, NoWindowEndsTheProgramAtOnce) {
  for (bool anotherCopy : {true, false}) {
    SCOPED_TRACE(anotherCopy ? "another copy runs" : "window creation fails");
    // The fourth field says another copy runs and the fifth that window creation fails; exactly
    // one of them is set in each pass.
    HeadlessWindow w({dir.path(), 320, 240, anotherCopy, !anotherCopy, 10});
    platform::backends().window = &w;
    EXPECT_EQ(shell::programEntry(), 0);
    EXPECT_FALSE(w.created());
    EXPECT_FALSE(w.shown());
    EXPECT_TRUE(w.orientations().empty());
    // The second copy does not even try to make a window.
    EXPECT_EQ(w.calls().size(), anotherCopy ? 1u : 2u);
    resetAll();
  }
}

TEST_F(ShellTest, FramesRunOnlyWhileTheWindowIsActive) {
  ASSERT_TRUE(dir.addEverything());
  window.config().programDirectory = dir.path();
  platform::backends().window = &window;
  // startUp is called directly rather than programEntry so that messages can be posted between
  // batches of frames.
  ASSERT_TRUE(shell::startUp());
  EXPECT_EQ(window.runFrames(2), 2);
  EXPECT_EQ(window.frames().size(), 2u);

  // Activate with 0 and then KillFocus leave the window inactive: the timer still fires three
  // times, but no frame is presented and input is suspended.
  window.postMessage({Msg::Activate, 0, 0});
  window.postMessage({Msg::KillFocus, 0, 0});
  EXPECT_EQ(window.runFrames(3), 3);
  EXPECT_EQ(window.frames().size(), 2u);  // timer messages came, no frame ran
  EXPECT_TRUE(called("suspendInput"));

  window.postMessage({Msg::Activate, 2, 0});  // activated by a click
  EXPECT_EQ(window.runFrames(1), 1);
  EXPECT_EQ(window.frames().size(), 3u);

  window.postMessage({Msg::Close, 0, 0});
  // messageLoop processes the queued Close and returns 0.
  EXPECT_EQ(shell::messageLoop(), 0);
  expectOrderlyClose();
}

TEST_F(ShellTest, ASecondCloseRequestFindsEverythingReleased) {
  ASSERT_TRUE(dir.addEverything());
  // Both Close messages arrive before frame 1; the second must find shutdown already done, so
  // destroy is recorded only once.
  window.postBeforeFrame(1, {Msg::Close, 0, 0});
  window.postBeforeFrame(1, {Msg::Close, 0, 0});
  run(5);
  EXPECT_EQ(std::count(window.calls().begin(), window.calls().end(), "destroy"), 1);
  expectOrderlyClose();
}

TEST_F(ShellTest, TimerIntervalFollowsTheStoredSpeedWithinTheOfferedRange) {
  struct Case {
    int32_t speed;
    uint32_t interval;
  };
  // Speeds outside 50..150 would divide by zero or stall; the timer clamps them.
  const Case cases[] = {{50, 120}, {100, 60}, {150, 40}, {0, 120}, {-7, 120}, {1000, 40}, {77, 77}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    testdir::ProgramDir d;
    ASSERT_TRUE(d.addEverything());
    screens::settings().gameSpeed = c.speed;
    ASSERT_TRUE(screens::saveSettings(d.path()));
    // Clearing the in-memory settings leaves the saved file as the only source startUp can read
    // the speed from.
    screens::settings() = screens::Settings{};

    HeadlessWindow w({d.path(), 320, 240, false, false, 1});
    platform::backends().window = &w;
    ASSERT_TRUE(shell::startUp());
    EXPECT_EQ(w.timerInterval(), c.interval);
    // Only the timer uses the clamped speed; the setting keeps the stored value, even 0 or -7.
    EXPECT_EQ(screens::settings().gameSpeed, c.speed);  // the stored value is kept
    EXPECT_EQ(shell::messageLoop(), 0);
    resetAll();
  }
}

TEST_F(ShellTest, Rotate270TurnsTheDisplayTheOtherWay) {
  ASSERT_TRUE(dir.addEverything());
  screens::settings().rotate270 = 1;
  ASSERT_TRUE(screens::saveSettings(dir.path()));
  screens::settings() = screens::Settings{};
  run(1);
  EXPECT_EQ(window.orientations(), (std::vector<int>{4, 0}));
}

TEST_F(ShellTest, StylusIsScaledFromTheClientAreaMeasuredAtCreation) {
  ASSERT_TRUE(dir.addEverything());
  // A 640x480 client area maps to the 320x240 screen by halving each coordinate and truncating:
  // (639,479) becomes (319,239) and (100,51) becomes (50,25).
  window.config() = {dir.path(), 640, 480, false, false, 0};
  platform::backends().window = &window;
  ASSERT_TRUE(shell::startUp());
  window.pump();
  window.postMessage({Msg::LButtonDown, 0, platform::makePointParam(639, 479)});
  window.postMessage({Msg::MouseMove, 0, platform::makePointParam(100, 51)});
  window.pump();
  const screens::InputState& in = screens::input();
  EXPECT_EQ(in.tapPoint.x, 319);
  EXPECT_EQ(in.tapPoint.y, 239);
  EXPECT_EQ(in.heldPoint.x, 50);
  EXPECT_EQ(in.heldPoint.y, 25);
  window.postMessage({Msg::LButtonUp, 0, platform::makePointParam(100, 51)});
  window.pump();
  // Releasing clears the held position at once.
  EXPECT_TRUE(screens::input().heldPoint.absent());
  EXPECT_EQ(screens::input().tapPoint.x, 319);  // the tap waits for the next frame

  // Entering a screen drops the tap and the held position.
  window.postMessage({Msg::LButtonDown, 0, platform::makePointParam(20, 20)});
  EXPECT_EQ(window.runFrames(1), 1);
  EXPECT_TRUE(screens::input().tapPoint.absent());
  EXPECT_TRUE(screens::input().heldPoint.absent());
}

TEST_F(ShellTest, WheelMessagesAddTheirSignedNotches) {
  platform::backends().window = &window;
  // The wParam is read as a signed notch count: -2 then 5 sum to 3.
  shell::windowProc({Msg::MouseWheel, uintptr_t(intptr_t(-2)), 0});
  shell::windowProc({Msg::MouseWheel, 5, platform::makePointParam(10, 10)});
  EXPECT_EQ(screens::input().wheelNotches, 3);
  // Counts past 32 bits saturate rather than wrap to what their low half says (0 here).
  shell::windowProc({Msg::MouseWheel, uintptr_t(1) << 32, 0});
  EXPECT_EQ(screens::input().wheelNotches, 1000);
  shell::windowProc({Msg::MouseWheel, uintptr_t(-(intptr_t(1) << 32)), 0});
  EXPECT_EQ(screens::input().wheelNotches, -1000);
}

TEST_F(ShellTest, ProgramDirectoryIsCutAfterItsLastSeparator) {
  struct Case {
    const char* path;
    const char* directory;
  };
  const Case cases[] = {
      {"/opt/games/wumpkins", "/opt/games/"},
      {"/opt/games/", "/opt/games/"},
      {"\\Program Files\\Wumpkins\\wumpkins.exe", "\\Program Files\\Wumpkins\\"},
      {"/mixed\\dir/game", "/mixed\\dir/"},
      {"wumpkins", "wumpkins"},
  };
  // The result keeps everything up to and including the last slash or backslash, whichever comes
  // later; a path with neither separator comes back unchanged.
  for (const Case& c : cases) EXPECT_EQ(shell::directoryOf(c.path), c.directory) << c.path;
}

// drawOutline(46, 160, 24, 36, 2, ...) covers x 46..69 and y 160..195, and its 2-pixel border
// leaves x 48..67 and y 162..193 untouched; the scan spans a margin around it, so spill outside
// would be caught too.
TEST_F(ShellTest, OutlineColoursOnlyTheBorder) {
  window.config().programDirectory = dir.path();
  ASSERT_TRUE(screens::initDisplay(window));
  ASSERT_TRUE(screens::createSurfaces());
  platform::Surface& back = *screens::backBuffer();
  // Filling with 0x1111 first lets every untouched pixel be told apart from the outline colour.
  back.fill({0, 0, 320, 240}, 0x1111);
  screens::drawOutline(46, 160, 24, 36, 2, 0x421C);
  for (int y = 150; y < 205; ++y)
    for (int x = 40; x < 80; ++x) {
      const bool inRect = x >= 46 && x <= 69 && y >= 160 && y <= 195;
      const bool inside = x >= 48 && x <= 67 && y >= 162 && y <= 193;
      EXPECT_EQ(back.pixel(x, y), inRect && !inside ? 0x421C : 0x1111) << x << "," << y;
    }
  screens::releaseDisplay();
}

}  // namespace
