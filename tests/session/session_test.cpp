// Scripted sessions: the trace of the real program on the demo data, and the data
// tool's session command with its exit statuses and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/main_data.h"
#include "platform/files.h"
#include "screens/input.h"
#include "screens/settings.h"
#include "shell/program_dir.h"
#include "shell/shell.h"
#include "support/session_run.h"
#include "writers/file_out.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::ordered_json;

// Each test gets a freshly made demo directory, and TearDown resets the process-wide shell state
// so that key bindings and settings changed by one test do not reach the next.
class SessionTrace : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.ok()) << dir.error; }
  void TearDown() override { shell::resetProcessState(); }
  sessiontest::DemoDir dir;
};

TEST_F(SessionTrace, OneLinePerFrameWithEveryKeyInOrder) {
  // Frame 2 brings the Climber key down; the menu leaves its flag alone.
  const auto run = sessiontest::runSession(dir.path(), 3, R"([{"frame":2,"key":83,"down":true}])");
  ASSERT_EQ(run.status, 0) << run.error;
  // Three frames give three trace lines, one per frame; the key event lands in frame 2, so its
  // pressed entry must read true from that frame on and never before.
  ASSERT_EQ(run.lines.size(), 3u);

  std::vector<std::string> keys;
  // ordered_json keeps fields in insertion order, so listing the keys of frame 1 checks both which
  // fields a trace line has and the order in which they are written.
  for (const auto& item : run.frame(1).items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "frame",     "stepped",     "screen",        "level",   "snapshot",
                      "pack",      "group",       "levelIndex",    "listBar", "showMostSaved",
                      "scrollX",   "cursorSkill", "previousSkill", "paused",  "fastForward",
                      "tapWindow", "rateHold",    "crawlCount",    "ticks",   "sounds",
                      "music",     "timerMs",     "orientation",   "keys",    "pressed",
                      "settings",  "options",     "sim",           "crc",     "crcView",
                      "crcPanel"}));

  for (uint32_t f = 1; f <= 3; ++f) {
    SCOPED_TRACE(f);
    const ordered_json& line = run.frame(f);
    EXPECT_EQ(line["frame"], f);
    EXPECT_EQ(line["stepped"], true);
    EXPECT_EQ(line["screen"], 1);  // the menu, entered by the first frame
    EXPECT_EQ(line["pack"], "WUMPKINS DEMO");
    EXPECT_EQ(line["group"], 0);
    EXPECT_EQ(line["options"], nullptr);
    EXPECT_EQ(line["sim"], nullptr);
    EXPECT_EQ(line["keys"].size(), 28u);
    EXPECT_EQ(line["pressed"][screens::SkillClimber], f >= 2);
    EXPECT_NE(line["crc"], 0);
    EXPECT_NE(line["crcView"], 0);
    EXPECT_NE(line["crcPanel"], 0);
  }
  // These are the defaults when no configuration file was saved: a 60 ms timer, which the shell
  // test's speed table gives for speed 100, and orientation 1.
  EXPECT_EQ(run.frame(1)["listBar"].size(), 4u);
  EXPECT_EQ(run.frame(1)["timerMs"], 60);
  EXPECT_EQ(run.frame(1)["orientation"], 1);
}

TEST_F(SessionTrace, KeysAndSettingsComeFromTheConfigurationFile) {
  // Resetting before saving makes the file hold the defaults plus only the values set here;
  // resetting after it empties memory again, so the run can only report them by reading the file
  // back.
  shell::resetProcessState();
  screens::binding(screens::NavUp).key = 0x57;
  screens::Settings& s = screens::settings();
  s.gameSpeed = 150;
  s.rotate270 = 1;
  s.musicVolume = 7;
  s.requireOrder = 0;
  ASSERT_TRUE(screens::saveSettings(dir.path()));
  shell::resetProcessState();

  const auto run = sessiontest::runSession(dir.path(), 1);
  ASSERT_EQ(run.lines.size(), 1u);
  const ordered_json& line = run.frame(1);
  EXPECT_EQ(line["keys"][screens::NavUp], 0x57);
  EXPECT_EQ(line["keys"][screens::ExitAction], 0x0D);
  EXPECT_EQ(line["settings"]["gameSpeed"], 150);
  EXPECT_EQ(line["settings"]["musicVolume"], 7);
  EXPECT_EQ(line["settings"]["rotate270"], true);
  EXPECT_EQ(line["settings"]["requireOrder"], false);
  // Speed 150 gives a 40 ms timer, and rotate270 turns the display to orientation 4, where the
  // default is 1.
  EXPECT_EQ(line["timerMs"], 40);
  EXPECT_EQ(line["orientation"], 4);
}

TEST_F(SessionTrace, PictureChecksumsFollowWhatWasPresented) {
  // Inactive in frame 1, so nothing runs or is shown until frame 2.
  const auto run = sessiontest::runSession(
      dir.path(), 3, R"([{"frame":1,"activate":false},{"frame":2,"activate":true}])");
  ASSERT_EQ(run.lines.size(), 3u);
  const ordered_json& idle = run.frame(1);
  // While the window is inactive nothing steps or is presented: the screen stays 0, no ticks pass
  // and all three checksums are 0.
  EXPECT_EQ(idle["stepped"], false);
  EXPECT_EQ(idle["screen"], 0);
  EXPECT_EQ(idle["ticks"], 0);
  EXPECT_EQ(idle["crc"], 0);
  EXPECT_EQ(idle["crcView"], 0);
  EXPECT_EQ(idle["crcPanel"], 0);
  EXPECT_EQ(run.frame(2)["stepped"], true);
  EXPECT_NE(run.frame(2)["crc"], 0);
  EXPECT_NE(run.frame(2)["crcView"], run.frame(2)["crcPanel"]);
  EXPECT_EQ(run.frame(3)["crc"], run.frame(2)["crc"]);  // the same menu again
}

// With a pack and GUI.DAT but no main.dat, start-up fails before any frame, giving status 1, no
// trace line and the missing-file text as the only message box; with no fixture, state is reset by
// hand.
TEST(SessionStart, AGameThatCannotStartIsReportedWithItsMessage) {
  testdir::ProgramDir dir;
  ASSERT_TRUE(dir.addPack() && dir.addGuiDat());  // no main.dat
  const auto run = sessiontest::runSession(dir.path(), 5);
  shell::resetProcessState();
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(run.messageBoxes, (std::vector<std::string>{gfx::kMainDatMissingText}));
}

// Runs the built wumpkins-data binary as a separate process through the shell, with stdout and
// stderr sent to files in work; each test is skipped when that binary has not been built.
class SessionCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = std::string(WK_BINARY_DIR) + "/wumpkins-data";
    if (!fs::exists(tool_)) GTEST_SKIP() << "wumpkins-data is not built";
    ASSERT_TRUE(game.ok()) << game.error;
  }
  int run(const std::string& args) {
    const std::string cmd =
        tool_ + " session " + args + " >" + work / "stdout" + " 2>" + work / "stderr";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status: a normal exit yields its code, and anything else, such as
    // a signal, maps to -1, which matches none of the expected statuses.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool events(const std::string& text) {
    return writers::writeBytes(work / "events.json",
                               std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::string text(const std::string& name) {
    auto b = platform::readFile(work / name);
    return b ? std::string(b->begin(), b->end()) : std::string();
  }
  size_t lineCount(const std::string& name) {
    const std::string t = text(name);
    return size_t(std::count(t.begin(), t.end(), '\n'));
  }
  std::string common(const std::string& gameDir, int frames) {
    return gameDir + " --input " + work / "events.json" + " --frames " + std::to_string(frames) +
           " --trace " + work / "trace.jsonl";
  }
  sessiontest::DemoDir game;
  scratch::Dir work{"session_tool"};
  std::string tool_;
};

TEST_F(SessionCommand, RunsAndWritesTheTraceAndPictures) {
  ASSERT_TRUE(events("[]"));
  // With --shot-every 2 over five frames, pictures come for frames 2 and 4 and also for the last
  // frame, 5, as the sorted file names below check.
  ASSERT_EQ(run(common(game.path(), 5) + " --shots " + work / "shots" + " --shot-every 2"), 0)
      << text("stderr");
  EXPECT_EQ(lineCount("trace.jsonl"), 5u);
  std::vector<std::string> shots;
  for (const auto& e : fs::directory_iterator(work / "shots")) shots.push_back(e.path().filename());
  std::sort(shots.begin(), shots.end());
  EXPECT_EQ(shots,
            (std::vector<std::string>{"frame-000002.png", "frame-000004.png", "frame-000005.png"}));

  // The game closing itself (the Exit key in frame 2) is a completed run.
  ASSERT_TRUE(events(R"([{"frame":2,"key":13,"down":true}])"));
  // Ten frames were allowed, but the game closed itself in frame 2, so the trace stops at two
  // lines and the status is still 0.
  EXPECT_EQ(run(common(game.path(), 10)), 0) << text("stderr");
  EXPECT_EQ(lineCount("trace.jsonl"), 2u);
}

TEST_F(SessionCommand, ExitStatusesOfFailures) {
  testdir::ProgramDir noMainDat;
  ASSERT_TRUE(noMainDat.addPack() && noMainDat.addGuiDat());
  ASSERT_TRUE(events("[]"));
  // Status 1 marks a game that could not start, with its message on stderr; status 2 below marks
  // arguments or events refused before anything runs.
  EXPECT_EQ(run(common(noMainDat.path(), 5)), 1);
  EXPECT_NE(text("stderr").find(gfx::kMainDatMissingText), std::string::npos) << text("stderr");
  testdir::ProgramDir empty;  // no pack: the game ends without a word
  EXPECT_EQ(run(common(empty.path(), 5)), 1);

  // Bad arguments or events: nothing runs, no trace is written.
  fs::remove(work / "trace.jsonl");
  // The old trace was removed just before, so the check at the end shows that none of the refused
  // runs wrote one.
  const std::string g = game.path();
  // Refused in turn: a missing --frames, zero frames, --shot-every without --shots, a --speed
  // option, a second game directory, and an input file that does not exist.
  const std::string bad[] = {
      g + " --input " + work / "events.json" + " --trace " + work / "trace.jsonl",  // no --frames
      common(g, 0),
      common(g, 5) + " --shot-every 2",  // without --shots
      common(g, 5) + " --speed 2",
      common(g, 5) + " " + g,
      g + " --input " + work / "missing.json --frames 5 --trace " + work / "trace.jsonl",
  };
  for (const std::string& args : bad) {
    SCOPED_TRACE(args);
    EXPECT_EQ(run(args), 2);
    EXPECT_FALSE(text("stderr").empty());
  }
  ASSERT_TRUE(events(R"([{"frame":6,"key":13,"down":true}])"));  // past the last frame
  // An event scheduled after the last frame is refused up front, and stderr names it by its index
  // in the event list.
  EXPECT_EQ(run(common(g, 5)), 2);
  EXPECT_NE(text("stderr").find("event 0"), std::string::npos) << text("stderr");
  EXPECT_FALSE(fs::exists(work / "trace.jsonl"));
}

}  // namespace
