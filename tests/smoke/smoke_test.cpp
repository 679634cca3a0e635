// Starts the real game on SDL's dummy video and audio drivers in a program
// directory of our own data, and ends it the way a desktop session does.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch.h"
#include "writers/gui_dat_writer.h"
#include "writers/levels_ini_writer.h"
#include "writers/main_dat_writer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Game {
 public:
  explicit Game(const fs::path& dir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("SDL_", 0) != 0 && v.rfind("XDG_RUNTIME_DIR=", 0) != 0) env.push_back(v);
    }
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("XDG_RUNTIME_DIR=" + dir.string());  // the single-instance lock stays ours
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = (dir / "wumpkins").string();
    char* argv[] = {program.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) pid_ = -1;
  }
  ~Game() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  bool running() {
    if (exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) record(status);
    return !exited_;
  }
  void terminate() { kill(pid_, SIGTERM); }
  // The exit code, or -1 when the game did not end normally within the time.
  int waitForExit(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    return exited_ ? code_ : -1;
  }

 private:
  void record(int status) {
    exited_ = true;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_t pid_ = -1;
  bool exited_ = false;
  int code_ = -1;
};

TEST(Smoke, TheGameRunsAndEndsCleanlyOnSigterm) {
  // The game's own directory, which also holds its lock (XDG_RUNTIME_DIR above).
  const scratch::Dir tmp("smoke");
  const fs::path& dir = tmp.root();
  ASSERT_TRUE(writers::writeMainDat((dir / "main.dat").string(), writers::blankMainDatImages(1)));
  ASSERT_TRUE(writers::writeGuiDat((dir / "GUI.DAT").string(), writers::blankGuiDatImages(1)));
  writers::LevelsIni ini;
  ini.title = "SMOKE";
  ini.groups.push_back({"Only", {{"First", "level000.dat", 0u, 1u, std::nullopt}}});
  ASSERT_TRUE(writers::writeLevelsIni((dir / "pack/levels.ini").string(), ini));
  // The game finds its data beside its executable.
  fs::copy_file(fs::path(WK_BINARY_DIR) / "wumpkins", dir / "wumpkins");

  {
    Game first(dir);
    ASSERT_TRUE(first.started());
    // The lock file names the running copy once it has claimed its place.
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (first.running() && !fs::exists(dir / "wumpkins.lock") &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(first.running()) << "the game ended by itself";

    // A second copy leaves at once with 0 and the first goes on.
    Game second(dir);
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.waitForExit(30s), 0);
    EXPECT_TRUE(first.running());

    first.terminate();
    EXPECT_EQ(first.waitForExit(30s), 0);
  }
  // The orderly shutdown wrote the pack's progress.
  EXPECT_TRUE(fs::exists(dir / "pack/levels.sav"));
}

}  // namespace
