// Starts the real game on SDL's dummy video and audio drivers in a program
// directory of our own data, and ends it the way a desktop session does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "demo/demo.h"
#include "support/scratch.h"
#include "writers/gui_dat_writer.h"
#include "writers/levels_ini_writer.h"
#include "writers/main_dat_writer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

// The game, started in its program directory with its own runtime directory and SDL's
// dummy video driver; audio goes to `audioFile` through the disk driver when one is
// named, and standard error to `errorFile` when one is named.
struct Launch {
  std::vector<std::string> args;
  fs::path audioFile;
  fs::path errorFile;
};

class Game {
 public:
  explicit Game(const fs::path& dir, const Launch& launch = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("SDL_", 0) != 0 && v.rfind("XDG_RUNTIME_DIR=", 0) != 0) env.push_back(v);
    }
    env.push_back("SDL_VIDEODRIVER=dummy");
    if (launch.audioFile.empty()) {
      env.push_back("SDL_AUDIODRIVER=dummy");
    } else {
      env.push_back("SDL_AUDIODRIVER=disk");
      env.push_back("SDL_DISKAUDIOFILE=" + launch.audioFile.string());
    }
    env.push_back("XDG_RUNTIME_DIR=" + dir.string());  // the single-instance lock stays ours
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = (dir / "wumpkins").string();
    std::vector<std::string> args = launch.args;
    std::vector<char*> argv{program.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!launch.errorFile.empty())
      posix_spawn_file_actions_addopen(&actions, 2, launch.errorFile.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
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

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program directory holding the demo data and the game.
struct DemoGameDir : scratch::Dir {
  DemoGameDir() : scratch::Dir("smoke_demo") {
    demo::DemoOptions options;
    options.sourceDir = demo::defaultDemoSourceDir();
    options.outDir = path();
    written = demo::writeDemo(options, error);
    if (written) fs::copy_file(fs::path(WK_BINARY_DIR) / "wumpkins", root() / "wumpkins");
  }
  bool written = false;
  std::string error;
};

constexpr int kExitKey = 0x0D;

json tap(uint32_t frame, int x, int y) { return {{"frame", frame}, {"tap", {x, y}}}; }
void press(json& events, uint32_t frame, int key) {
  events.push_back({{"frame", frame}, {"key", key}, {"down", true}});
  events.push_back({{"frame", frame + 1}, {"key", key}, {"down", false}});
}

TEST(Smoke, AnEventsFilePlaysALevelInTheWindowWithSoundOnlyOnceItPlays) {
  const DemoGameDir dir;
  ASSERT_TRUE(dir.written) << dir.error;

  // The menu waits, PLAY on the menu, PLAY on the preview, a while of play, then Exit
  // three times: to the results, to the menu, and out of the game.
  constexpr uint32_t kMenuFrames = 50;
  constexpr uint32_t kPlayFrames = 60;
  json events = json::array();
  events.push_back(tap(kMenuFrames, 260, 140));
  events.push_back(tap(kMenuFrames + 2, 200, 100));
  uint32_t exitFrame = kMenuFrames + 3 + kPlayFrames;
  for (int i = 0; i < 3; ++i, exitFrame += 5) press(events, exitFrame, kExitKey);
  const fs::path script = dir / "events.json";
  std::ofstream(script) << events.dump();

  const fs::path audio = dir / "audio.raw";
  Game game(dir.root(), {{"--input", script.string()}, audio, dir / "stderr.txt"});
  ASSERT_TRUE(game.started());
  // Only the script's last Exit ends the game; a slow machine only makes it later.
  EXPECT_EQ(game.waitForExit(180s), 0) << readText(dir / "stderr.txt");

  // The disk driver writes the device's 44100 Hz 16-bit stereo at most as fast as real
  // time, from the moment the device opens, which is before the frame timer starts; and
  // no frame comes sooner than 60 ms after the one before. So every byte up to half the
  // menu's shortest time was mixed while the menu showed, however slow the machine.
  constexpr size_t kBytesPerSecond = 44100 * 4;
  constexpr size_t kMenuBytes = size_t(kMenuFrames * 0.060 / 2 * kBytesPerSecond) / 4 * 4;
  const std::string raw = readText(audio);
  ASSERT_GT(raw.size(), kMenuBytes);
  std::vector<int16_t> samples(raw.size() / 2);
  std::memcpy(samples.data(), raw.data(), samples.size() * 2);
  const size_t menuSamples = kMenuBytes / 2;
  size_t firstSound = menuSamples;
  while (firstSound < samples.size() && samples[firstSound] == 0) ++firstSound;
  for (size_t i = 0; i < menuSamples; ++i)
    ASSERT_EQ(samples[i], 0) << "sound at " << i * 2 << " bytes, while the menu showed";
  // The level's music and effects: a good part of a second of sound, not a stray click.
  size_t sounding = 0;
  for (size_t i = menuSamples; i < samples.size(); ++i) sounding += samples[i] != 0;
  EXPECT_GT(sounding, kBytesPerSecond / 2 / 4) << "first sound at " << firstSound * 2 << " bytes";
}

// Accepting a new speed restarts the window's frame timer: the frames go on (the last
// Exit is seen) and the options are saved.
TEST(Smoke, AcceptedOptionsRestartTheTimerAndAreSaved) {
  const DemoGameDir dir;
  ASSERT_TRUE(dir.written) << dir.error;
  auto stylus = [](uint32_t frame, const char* kind, int x, int y) {
    return json{{"frame", frame}, {"stylus", kind}, {"x", x}, {"y", y}};
  };
  json events = json::array();
  events.push_back(tap(5, 260, 175));  // OPTIONS
  events.push_back(stylus(7, "down", 230, 45));  // the game speed to the far right
  events.push_back(stylus(8, "move", 319, 45));
  events.push_back(stylus(9, "up", 319, 45));
  events.push_back(tap(10, 230, 125));  // turn the display
  events.push_back(tap(11, 80, 220));   // accept
  press(events, 30, kExitKey);          // quit on the menu
  const fs::path script = dir / "events.json";
  std::ofstream(script) << events.dump();

  Game game(dir.root(), {{"--input", script.string()}, {}, dir / "stderr.txt"});
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.waitForExit(120s), 0) << readText(dir / "stderr.txt");
  const std::string config = readText(dir / "config.sav");
  ASSERT_EQ(config.size(), 144u);
  EXPECT_EQ(uint8_t(config[112 + 8]), 150);  // game speed
  EXPECT_EQ(uint8_t(config[112 + 24]), 1);   // turned 270 degrees
}

TEST(Smoke, BadArgumentsOrEventsFileEndWithTwoAndStartNothing) {
  const DemoGameDir dir;
  ASSERT_TRUE(dir.written) << dir.error;
  std::ofstream(dir / "bad.json") << R"([{"frame":0,"key":13,"down":true}])";
  struct Case {
    std::vector<std::string> args;
    const char* says;  // in the message on standard error
  };
  const Case cases[] = {
      {{"--speed", "2"}, "--speed"},
      {{"--input", dir / "missing.json"}, "missing.json"},
      {{"--input", dir / "bad.json"}, "bad.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const fs::path err = dir / "stderr.txt";
    Game game(dir.root(), {c.args, {}, err});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.waitForExit(30s), 2);
    const std::string text = readText(err);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(text.find("first frame"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(dir.root() / "wumpkins.lock"));
  }
}

}  // namespace
