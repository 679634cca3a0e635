// Every kind of file the game reads from outside, damaged the ways files get damaged
// (emptied, cut short, zeroed, overwritten, bit-flipped, doubled), and read the way the
// game reads it. What the game promises for a bad file holds (a failed fetch, a level
// left invalid, a silent effect, a track without music, defaults, progress as read, no
// pack), whatever does not depend on the damaged file keeps working, and nothing worse
// happens: the sanitizer build turns any stray read or write into a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive/dat_archive.h"
#include "audio/audio.h"
#include "audio/audio_fixture.h"
#include "gfx/main_data.h"
#include "gfx/palette.h"
#include "level/build.h"
#include "level/level_record.h"
#include "packs/packs.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/headless/headless_window.h"
#include "screens/scroll_bar.h"
#include "screens/input.h"
#include "screens/settings.h"
#include "shell/shell.h"
#include "sim/sim.h"
#include "demo/demo.h"
#include "demo/pack.h"
#include "support/scratch.h"
#include "writers/file_out.h"
#include "writers/levels_sav_writer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct Damage {
  const char* name;
  Bytes (*apply)(Bytes);
  bool leavesNothing;  // no header or record survives it
};

const Damage kDamages[] = {
    {"emptied", [](Bytes) { return Bytes(); }, true},
    {"cut to ten bytes", [](Bytes b) { b.resize(std::min<size_t>(b.size(), 10)); return b; }, true},
    {"zeroed", [](Bytes b) { std::fill(b.begin(), b.end(), uint8_t(0)); return b; }, true},
    {"cut in half", [](Bytes b) { b.resize(b.size() / 2); return b; }, false},
    {"last byte lost", [](Bytes b) { if (!b.empty()) b.pop_back(); return b; }, false},
    {"overwritten with noise",
     [](Bytes b) {
       std::mt19937 random(20240611);
       for (uint8_t& x : b) x = uint8_t(random());
       return b;
     },
     false},
    {"every 29th byte flipped",
     [](Bytes b) {
       for (size_t i = 5; i < b.size(); i += 29) b[i] ^= 0xFF;
       return b;
     },
     false},
    {"doubled",
     [](Bytes b) {
       Bytes twice = b;
       twice.insert(twice.end(), b.begin(), b.end());
       return twice;
     },
     false},
};

// The demo program directory, written once per test program; each case damages a copy.
class DamagedFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new scratch::Dir("damaged");
    root_ = &scratch_->root();
    demo::DemoOptions options;
    options.sourceDir = std::string(WK_SOURCE_DIR) + "/data/demo";
    options.outDir = (*root_ / "pristine").string();
    written_ = demo::writeDemo(options, *error_);
  }
  static void TearDownTestSuite() {
    root_ = nullptr;
    delete scratch_;
  }
  void SetUp() override {
    ASSERT_TRUE(written_) << *error_;
    resetState();
  }
  void TearDown() override {
    resetState();
    platform::backends() = {};
  }
  static void resetState() { shell::resetProcessState(); }

  // A fresh copy of the demo directory with `file` (relative) replaced by `bytes`;
  // returns the program directory, ending in '/'.
  std::string damagedCopy(const std::string& file, const Bytes& bytes) {
    const fs::path game = *root_ / "game";
    fs::remove_all(game);
    fs::copy(*root_ / "pristine", game, fs::copy_options::recursive);
    EXPECT_TRUE(writers::writeBytes((game / file).string(), bytes));
    return game.string() + "/";
  }
  static Bytes pristine(const std::string& file) {
    return platform::readFile((*root_ / "pristine" / file).string()).value_or(Bytes());
  }
  static std::string pack() { return std::string(demo::kPackDirName) + "/"; }

  // Every level entry of the current pack, in file order.
  static std::vector<packs::LevelEntry*> entries() {
    std::vector<packs::LevelEntry*> all;
    if (packs::LevelPack* p = packs::currentPack())
      for (auto& group : p->groups)
        for (auto& entry : group->levels) all.push_back(entry.get());
    return all;
  }

  static scratch::Dir* scratch_;
  static const fs::path* root_;
  static bool written_;
  static std::string* error_;
};
scratch::Dir* DamagedFiles::scratch_ = nullptr;
const fs::path* DamagedFiles::root_ = nullptr;
bool DamagedFiles::written_ = false;
std::string* DamagedFiles::error_ = new std::string;

// The files a level needs, by name in the pack directory, read from its pristine record.
std::vector<std::string> filesOf(const packs::LevelEntry& entry) {
  std::vector<std::string> files = {fs::path(entry.path).filename().string()};
  archive::DatArchive archive(entry.path);
  if (auto bytes = archive.fetchSection(entry.sectionIndex)) {
    const level::LevelRecord r = level::parseLevelRecord(*bytes);
    files.push_back("GROUND" + std::to_string(r.graphicsSet) + "O.DAT");
    files.push_back("VGAGR" + std::to_string(r.graphicsSet) + ".DAT");
    if (r.specialBackground) files.push_back("VGASPEC" + std::to_string(r.specialBackground - 1) + ".DAT");
  }
  if (entry.oddTableIndex != level::kNoOddTable) files.push_back("ODDTABLE.DAT");
  files.push_back("music/track" + std::to_string(entry.musicTrack) + ".mod");
  return files;
}

bool terrainIsEmpty(const level::Level& lvl) {
  for (int y = 0; y < level::kLevelHeight; ++y)
    for (int x = 0; x < level::kLevelWidth; ++x)
      if (lvl.terrain->pixel(x, y) != 0) return false;
  return true;
}

// Level files, graphics sets, special backgrounds, the odd table and a tune: every level
// of the pack is built and played a little. Levels that do not need the damaged file
// build as before; those that need it get what their reader promises.
TEST_F(DamagedFiles, LevelDataGivesInvalidLevelsOrWhatItsReaderPromises) {
  // Which files each level needs, from the pristine pack.
  std::vector<std::vector<std::string>> needs;
  packs::scanLevelPacks((*root_ / "pristine").string() + "/");
  for (packs::LevelEntry* e : entries()) needs.push_back(filesOf(*e));
  ASSERT_GT(needs.size(), 10u);
  packs::discardPacks();

  const char* kFiles[] = {"LEVEL000.DAT", "LEVEL001.DAT", "GROUND0O.DAT", "VGAGR1.DAT",
                          "VGASPEC0.DAT", "ODDTABLE.DAT", "music/track1.mod"};
  for (const std::string file : kFiles) {
    for (const Damage& damage : kDamages) {
      SCOPED_TRACE(file + " " + damage.name);
      const std::string game = damagedCopy(pack() + file, damage.apply(pristine(pack() + file)));
      packs::scanLevelPacks(game);
      const auto all = entries();
      ASSERT_EQ(all.size(), needs.size());
      int dependent = 0;
      for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i]->name);
        gfx::resetPalettes();
        auto lvl = packs::openLevel(all[i]);
        const auto& need = needs[i];
        if (std::find(need.begin(), need.end(), file) == need.end()) {
          EXPECT_TRUE(lvl->valid());
          continue;
        }
        ++dependent;
        if (damage.leavesNothing) {
          if (file.rfind("LEVEL", 0) == 0 || file.rfind("VGAGR", 0) == 0) {
            EXPECT_FALSE(lvl->valid());  // the section fails to fetch: the preview skips it
          } else if (file.rfind("GROUND", 0) == 0) {
            // A short descriptor file reads as zeros: no object type past the first
            // (ten bytes still hold the first one's size).
            ASSERT_TRUE(lvl->valid());
            for (size_t t = 1; t < lvl->graphicsSet->objectTypes.size(); ++t)
              EXPECT_FALSE(lvl->graphicsSet->objectTypes[t]);
          } else if (file.rfind("VGASPEC", 0) == 0) {
            ASSERT_TRUE(lvl->valid());  // the background draws nothing: an empty landscape
            EXPECT_TRUE(terrainIsEmpty(*lvl));
          } else if (file.rfind("music", 0) == 0) {
            EXPECT_TRUE(lvl->valid());  // played without music
            EXPECT_FALSE(audio::musicHasModule(lvl->music.get()));
          } else {
            EXPECT_TRUE(lvl->valid());  // odd table: zeros past its end
          }
        }
        // A little play on whatever was built, past the first release.
        for (int t = 0; t < 60 && lvl->valid(); ++t)
          if (sim::tickLevel(*lvl, {})) break;
      }
      EXPECT_GT(dependent, 0);
      packs::discardPacks();
    }
  }
}

// "levels.ini" and "levels.sav": a list without a group line makes no pack; progress is
// read record by record, a cut value keeping the bytes present as its low-order bytes
// and everything past the end reading 0; the progress write at exit always writes one
// whole record per level.
TEST_F(DamagedFiles, PackFilesGiveNoPackOrProgressAsRead) {
  const std::string sav = pack() + "levels.sav";
  packs::scanLevelPacks((*root_ / "pristine").string() + "/");
  const size_t levels = entries().size();
  ASSERT_GT(levels, 10u);
  packs::discardPacks();
  std::vector<writers::LevelRecord> records;
  for (uint32_t i = 0; i < levels; ++i) records.push_back({(i * 37) % 101, 1000 + i * 70001});

  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(std::string("levels.sav ") + damage.name);
    const Bytes bytes = damage.apply(writers::levelsSavBytes(records));
    const std::string game = damagedCopy(sav, bytes);
    packs::scanLevelPacks(game);
    const auto all = entries();
    ASSERT_EQ(all.size(), levels);
    Bytes padded = bytes;
    padded.resize(std::max<size_t>(padded.size(), levels * 8), 0);
    for (size_t k = 0; k < all.size(); ++k) {
      EXPECT_EQ(all[k]->mostSaved, platform::readLE32(padded, 8 * k)) << k;
      EXPECT_EQ(all[k]->bestTime, platform::readLE32(padded, 8 * k + 4)) << k;
    }
    for (auto& group : packs::currentPack()->groups)
      EXPECT_LT(group->currentLevelIndex, group->levels.size());
    packs::saveAllProgress();
    EXPECT_EQ(platform::readFile(game + sav).value_or(Bytes()).size(), levels * 8);
  }

  const std::string ini = pack() + "levels.ini";
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(std::string("levels.ini ") + damage.name);
    const std::string game = damagedCopy(ini, damage.apply(pristine(ini)));
    packs::scanLevelPacks(game);
    if (damage.leavesNothing) {
      EXPECT_EQ(packs::currentPack(), nullptr);
      EXPECT_FALSE(fs::exists(game + sav));
    }
    // Whatever lines survived are walked, opened and written back.
    for (packs::LevelEntry* e : entries()) (void)packs::openLevel(e);
    packs::saveAllProgress();
  }
}

// "config.sav": an empty file keeps the defaults; whatever the file holds, the frame
// timer gets a usable interval and every bound key has a name to show.
TEST_F(DamagedFiles, SettingsFileGivesDefaultsOrValuesThatStayUsable) {
  screens::settings().gameSpeed = 150;
  screens::settings().soundVolume = 3;
  screens::binding(screens::Select).key = 0x41;
  const std::string dir = (*root_ / "config").string() + "/";
  fs::create_directories(dir);
  ASSERT_TRUE(screens::saveSettings(dir));
  const Bytes saved = platform::readFile(dir + "config.sav").value_or(Bytes());
  ASSERT_EQ(saved.size(), 144u);

  resetState();
  const screens::Settings defaults = screens::settings();
  const auto defaultKeys = screens::input().keyBindings;
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    resetState();
    ASSERT_TRUE(writers::writeBytes(dir + "config.sav", damage.apply(saved)));
    screens::loadSettings(dir);
    if (damage.apply(saved).empty()) {
      EXPECT_EQ(std::memcmp(&screens::settings(), &defaults, sizeof defaults), 0);
      for (size_t a = 0; a < defaultKeys.size(); ++a)
        EXPECT_EQ(screens::input().keyBindings[a].key, defaultKeys[a].key);
    }
    const uint32_t interval = screens::frameInterval(screens::settings().gameSpeed);
    EXPECT_GE(interval, 40u);
    EXPECT_LE(interval, 120u);
    for (const auto& b : screens::input().keyBindings) EXPECT_NE(screens::keyName(uint32_t(b.key)), nullptr);
  }
}

// Effects and music: a damaged effect is silent or plays only the samples its file
// holds, the other effects play as before; a damaged module gives a track without
// music that takes no output slot, or plays what the library made of it.
TEST_F(DamagedFiles, SoundFilesGiveSilenceOrPlayOnlyWhatTheyHold) {
  audiotest::QueueWindow window;
  platform::HeadlessWaveOut waveOut(window);
  platform::backends().window = &window;
  platform::backends().waveOut = &waveOut;

  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(std::string("ohno.wav ") + damage.name);
    const Bytes bytes = damage.apply(pristine("sounds/ohno.wav"));
    const std::string game = damagedCopy("sounds/ohno.wav", bytes);
    audio::audioState().programDirectory = game;
    audio::setVolumes(100, 0);
    // Two instances of the damaged effect beside two sound ones.
    for (unsigned n : {audio::OhNo, audio::SkillSel, audio::OhNo, audio::Yippee}) audio::playSound(n);
    // The headless device copies every queued buffer whole: a length past the
    // effect's data would be a read out of bounds.
    const size_t queued = waveOut.played().size();
    if (damage.leavesNothing) {
      EXPECT_EQ(queued, 2u);  // the damaged effect is silent
    } else {
      EXPECT_GE(queued, 2u);
    }
    waveOut.advance(3000);
    window.pump();
    audio::resetAudio();
    window.pump();
    waveOut.clearPlayed();
  }

  const std::string mod = pack() + "music/track1.mod";
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(std::string("track1.mod ") + damage.name);
    const std::string game = damagedCopy(mod, damage.apply(pristine(mod)));
    audio::setVolumes(0, 100);
    audio::MusicTrack* track = audio::loadMusicTrack(game + mod).release();
    audio::startMusic(track);
    if (damage.leavesNothing) {
      EXPECT_FALSE(audio::musicHasModule(track));
      EXPECT_EQ(waveOut.openStreams(), 0u);
    }
    for (int i = 0; i < 3; ++i) {
      waveOut.advance(500);
      window.pump();
    }
    for (const auto& p : waveOut.played()) EXPECT_EQ(p.bytes.size(), audio::MusicTrack::kBufferBytes);
    audio::destroyMusicTrack(track);
    window.pump();
    audio::resetAudio();
    waveOut.clearPlayed();
  }
}

// "main.dat" and "GUI.DAT": a section that cannot be fetched fails the start-up (which
// then closes), with the message for "main.dat" section 0; nothing is drawn from a
// section that was never fetched.
TEST_F(DamagedFiles, InterfaceArchivesFailTheStartOrLoad) {
  platform::HeadlessWindow window;
  platform::backends().window = &window;
  for (const std::string file : {"main.dat", "GUI.DAT"}) {
    for (const Damage& damage : kDamages) {
      SCOPED_TRACE(file + " " + damage.name);
      const std::string game = damagedCopy(file, damage.apply(pristine(file)));
      packs::scanLevelPacks(game);
      const size_t boxes = window.messageBoxes().size();
      const bool loaded = shell::loadGameData(game);
      if (damage.leavesNothing) {
        EXPECT_FALSE(loaded);
      }
      if (damage.leavesNothing && file == "main.dat") {
        ASSERT_EQ(window.messageBoxes().size(), boxes + 1);
        EXPECT_EQ(window.messageBoxes().back().caption, "Error");
      }
      screens::releaseListBars();
      resetState();
    }
  }
}

}  // namespace
