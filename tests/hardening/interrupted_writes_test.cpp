// The game stopped while it writes its own files: the progress written at exit and the
// options saved from the options screen break off part-way. The previous files stay as
// they were, and the next start of the game runs on them.
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "packs/packs.h"
#include "platform/files.h"
#include "platform/headless/headless_window.h"
#include "platform/surface.h"
#include "screens/frame.h"
#include "screens/input.h"
#include "shell/program_dir.h"
#include "screens/settings.h"
#include "shell/shell.h"
#include "writers/levels_ini_writer.h"

namespace {

void resetAll() {
  platform::backends() = {};
  shell::resetProcessState();
}

// Starts the game on dir, runs a few frames and closes it the normal way.
void runGame(const testdir::ProgramDir& dir) {
  resetAll();
  platform::HeadlessWindow window;
  window.config().programDirectory = dir.path();
  window.config().frameBudget = 3;
  platform::backends().window = &window;
  EXPECT_EQ(shell::programEntry(), 0);
  EXPECT_TRUE(window.quit());
  EXPECT_TRUE(window.messageBoxes().empty());
  platform::backends() = {};
}

class InterruptedWrites : public ::testing::TestWithParam<long> {
 protected:
  void TearDown() override { resetAll(); }
};

TEST_P(InterruptedWrites, TheNextStartRunsOnThePreviousFiles) {
  const long cut = GetParam();
  testdir::ProgramDir dir;
  ASSERT_TRUE(dir.addMainDat() && dir.addGuiDat());
  writers::LevelsIni ini;
  ini.title = "Three";
  ini.groups.push_back({"G", {{"A", "a.dat", 0u, 0u, std::nullopt},
                              {"B", "a.dat", 1u, 0u, std::nullopt},
                              {"C", "a.dat", 2u, 0u, std::nullopt}}});
  ASSERT_TRUE(writers::writeLevelsIni(dir.path() + "pack/levels.ini", ini));
  // Progress of an older run, short: the exit writes the whole 24 bytes over it.
  const std::vector<uint8_t> oldProgress = {100, 0, 0, 0, 30, 0};
  ASSERT_TRUE(platform::writeFileAtomic(dir.path() + "pack/levels.sav", oldProgress));
  resetAll();
  screens::settings().gameSpeed = 150;
  ASSERT_TRUE(screens::saveSettings(dir.path()));
  const auto oldConfig = platform::readFile(dir.path() + "config.sav");

  // The options are accepted with another speed, and the save breaks off.
  platform::HeadlessWindow window;
  platform::backends().window = &window;
  screens::settings().gameSpeed = 50;
  platform::fileFaults().failWriteAfterBytes = cut;
  EXPECT_FALSE(screens::saveSettings(dir.path()));
  EXPECT_EQ(platform::readFile(dir.path() + "config.sav"), oldConfig);

  // A run whose progress write at exit breaks off.
  resetAll();
  platform::HeadlessWindow game;
  game.config().programDirectory = dir.path();
  game.config().frameBudget = 3;
  platform::backends().window = &game;
  platform::fileFaults().failWriteAfterBytes = cut;
  EXPECT_EQ(shell::programEntry(), 0);
  EXPECT_EQ(platform::fileFaults().failWriteAfterBytes, -1);  // the fault was used
  EXPECT_EQ(platform::readFile(dir.path() + "pack/levels.sav"), oldProgress);

  // The next run reads both previous files, whatever the broken writes left beside
  // them, and writes its progress whole at exit.
  runGame(dir);
  EXPECT_EQ(screens::settings().gameSpeed, 150);
  const std::vector<uint8_t> whole = {100, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0,
                                      0,   0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(platform::readFile(dir.path() + "pack/levels.sav"), whole);
  EXPECT_EQ(platform::readFile(dir.path() + "config.sav"), oldConfig);
}

// Before the first byte, inside the first record, one byte short of the end.
INSTANTIATE_TEST_SUITE_P(CutPoints, InterruptedWrites, ::testing::Values(0L, 5L, 23L));

}  // namespace
