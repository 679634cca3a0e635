// The demo program directory, written once into a temporary directory: it must load
// in the game exactly as its images were drawn, every level must build, and the game
// must start and shut down on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "archive/dat_archive.h"
#include "audio/audio.h"
#include "gfx/main_data.h"
#include "gfx/palette.h"
#include "level/build.h"
#include "packs/packs.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/headless/headless_window.h"
#include "platform/surface.h"
#include "screens/frame.h"
#include "screens/input.h"
#include "screens/settings.h"
#include "shell/shell.h"
#include "demo/demo.h"
#include "demo/plan.h"
#include "demo/build.h"
#include "demo/pack.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

const std::string kSource = std::string(WK_SOURCE_DIR) + "/data/demo";

class DemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The suite shares one demo directory: it is written once here and deleted in
    // TearDownTestSuite, and root_ points into this object, so root_ is cleared before the delete.
    scratch_ = new scratch::Dir("demo");
    root_ = &scratch_->root();
    demo::DemoOptions options;
    options.sourceDir = kSource;
    // The game and the image sheets go to sibling directories "game" and "sheets" under the
    // scratch root; game() and SheetsShowEveryImageAndLevel rebuild these same paths.
    options.outDir = (*root_ / "game").string();
    options.sheetsDir = (*root_ / "sheets").string();
    // The result and message are stored rather than asserted, so every test's SetUp reports a
    // failed write with its error.
    written_ = demo::writeDemo(options, error_);
  }
  static void TearDownTestSuite() {
    root_ = nullptr;
    delete scratch_;
  }
  void SetUp() override {
    ASSERT_TRUE(written_) << error_;
    // Palette state is reset before each test, so a palette that one test leaves set cannot change
    // how another test decodes pixels.
    gfx::resetPalettes();
  }

  // Ends with a slash, so callers append file names directly, as in game() + "main.dat".
  static std::string game() { return (*root_ / "game").string() + "/"; }
  // The level pack lives in a subdirectory of the game named by demo::kPackDirName; the group
  // archives, graphics sets and music are read from there.
  static std::string packDir() { return game() + demo::kPackDirName + "/"; }

  static scratch::Dir* scratch_;
  static const fs::path* root_;
  static bool written_;
  static std::string error_;
};

scratch::Dir* DemoTest::scratch_ = nullptr;
const fs::path* DemoTest::root_ = nullptr;
bool DemoTest::written_ = false;
std::string DemoTest::error_;

// How many sections an archive has: fetches until one fails.
int sectionCount(const std::string& path) {
  // Counts sections by fetching index 0, 1, 2 and so on until a fetch fails. An archive with 7
  // readable sections gives 7, and one whose section 3 cannot be fetched gives 3 even if later
  // sections exist.
  archive::DatArchive a(path);
  int n = 0;
  while (a.fetchSection(unsigned(n))) ++n;
  return n;
}

TEST_F(DemoTest, EverySectionOfEveryArchiveUnpacks) {
  struct Case {
    std::string file;
    int sections;
  };
  std::vector<Case> cases = {
      {game() + "main.dat", 7},       {game() + "GUI.DAT", 8},        {packDir() + "VGAGR0.DAT", 2},
      {packDir() + "VGAGR1.DAT", 2},     {packDir() + "VGASPEC0.DAT", 1},
  };
  // Group n's levels are the sections of LEVEL00n.DAT, as many as its source gives.
  std::string error;
  // The plans are read from the same source the demo was written from, so the expected level
  // counts follow the source and not a fixed number.
  const auto plans = demo::readPlans(kSource, error);
  ASSERT_TRUE(plans) << error;
  std::vector<int> levelsInGroup;
  for (const demo::LevelPlan& p : *plans) {
    // The vector grows to the highest group index plus one. Plans in groups 0, 0 and 1 give {2,
    // 1}, and a group index with no plans stays at 0 sections.
    if (size_t(p.groupIndex) >= levelsInGroup.size()) levelsInGroup.resize(size_t(p.groupIndex) + 1);
    ++levelsInGroup[size_t(p.groupIndex)];
  }
  for (size_t g = 0; g < levelsInGroup.size(); ++g) {
    // Group 1 gives the file LEVEL001.DAT in the pack directory.
    std::string file = "LEVEL00";
    file += std::to_string(g);
    cases.push_back({packDir() + file + ".DAT", levelsInGroup[g]});
  }
  for (const Case& c : cases) EXPECT_EQ(sectionCount(c.file), c.sections) << c.file;
}

// The creature animations as the game loads them must show exactly the frames we drew:
// this fails when an image no longer fits the place and size the loader reads.
TEST_F(DemoTest, CreatureAnimationsLoadAsDrawn) {
  // The images are drawn again from the source, giving the colour numbers the loaded bitmaps are
  // compared against.
  demo::DemoImages images = demo::makeDemoImages(kSource);
  archive::DatArchive mainDat(game() + "main.dat");
  auto section0 = mainDat.fetchSection(0);
  ASSERT_TRUE(section0);
  // Loading fills the shared gfx::mainData creature slots, which the end of the test resets.
  gfx::loadCreatureAnimations(*section0);
  gfx::Palette16 palette = gfx::kDefaultLevelPalette;
  palette[7] = 0xE404;
  ASSERT_EQ(images.creatures.size(), 30u);
  for (const auto& strip : images.creatures) {
    // Each strip names the slot it loads into, and its frames lie side by side: frame f's column x
    // is surface column f * width + x.
    const auto& bmp = gfx::mainData().creatures.slots[size_t(strip.slot)];
    ASSERT_TRUE(bmp && bmp->surface) << strip.name;
    ASSERT_EQ(bmp->frames, int(strip.frames.size())) << strip.name;
    for (size_t f = 0; f < strip.frames.size(); ++f)
      for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < strip.width; ++x)
          ASSERT_EQ(bmp->surface->pixel(int(f) * strip.width + x, y), palette[strip.frames[f].at(x, y)])
              << strip.name << " frame " << f << " at " << x << "," << y;
  }
  // Clears the slots, so the bitmaps loaded here do not stay in the shared main data for later
  // tests.
  for (auto& slot : gfx::mainData().creatures.slots) slot.reset();
}

// The interface images and the other main.dat pieces, decoded where the loader reads
// them, must give back the colour numbers we drew.
TEST_F(DemoTest, InterfaceImagesSitWhereTheLoaderReadsThem) {
  demo::DemoImages images = demo::makeDemoImages(kSource);
  // A palette that maps colour number n to n + 1, so decoded pixels name the colour.
  gfx::Palette16 numbers{};
  for (int i = 0; i < 16; ++i) numbers[size_t(i)] = uint16_t(i + 1);
  // The current palette points at a local, so it is set back to nullptr before the test returns.
  gfx::setCurrentPalette(&numbers);
  struct Case {
    std::string file;
    unsigned section;
    size_t offset;
    const std::vector<demo::Indexed>* frames;
    int planes;
    const char* what;
  };
  const auto& g = images.gui;
  // Single images are wrapped in one-frame vectors, so every case can point at a vector of frames.
  const std::vector<demo::Indexed> menu{g.menuBackground}, keys{g.keyBindingBackground},
      tile{g.backgroundTile}, panel{g.panel};
  const Case cases[] = {
      {game() + "GUI.DAT", 0, 0, &menu, 4, "menu background"},
      {game() + "GUI.DAT", 1, 0, &keys, 4, "key-binding background"},
      {game() + "GUI.DAT", 2, 0, &tile, 3, "background tile"},
      {game() + "GUI.DAT", 3, 0, &panel, 3, "panel"},
      {game() + "GUI.DAT", 7, 0, &g.marker, 2, "marker"},
      {game() + "main.dat", 1, gfx::kCountdownDigitsOffset, &images.countdownDigits, 1, "countdown digits"},
      {game() + "main.dat", 2, gfx::kSkillDigitsOffset, &images.skillDigits, 1, "skill digits"},
  };
  for (const Case& c : cases) {
    archive::DatArchive a(c.file);
    auto bytes = a.fetchSection(c.section);
    ASSERT_TRUE(bytes) << c.what;
    const auto& first = c.frames->front();
    // The bitmap is decoded from the section's bytes starting at the case's offset. GUI sections
    // start at 0, and the main.dat digits start at the loader's own offset constants.
    auto bmp = gfx::buildBitmap(platform::tail(*bytes, c.offset), first.width, first.height,
                                int(c.frames->size()), c.planes, 0);
    ASSERT_TRUE(bmp && bmp->surface) << c.what;
    // Each plane holds one bit per pixel. Three 16 by 16 frames in 2 planes need 3 * 2 * 32 = 192
    // bytes from the offset.
    size_t bytesNeeded = c.frames->size() * size_t(c.planes) * size_t(first.width * first.height / 8);
    EXPECT_LE(c.offset + bytesNeeded, bytes->size()) << c.what << " runs past its section";
    for (size_t f = 0; f < c.frames->size(); ++f)
      for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
          ASSERT_EQ(bmp->surface->pixel(int(f) * first.width + x, y), (*c.frames)[f].at(x, y) + 1)
              << c.what << " frame " << f << " at " << x << "," << y;
  }
  gfx::setCurrentPalette(nullptr);
}

TEST_F(DemoTest, FontsHaveEveryGlyphOfTheirRange) {
  demo::DemoImages images = demo::makeDemoImages(kSource);
  const auto& g = images.gui;
  // A glyph counts as drawn when any of its pixels has a non-zero colour.
  auto inked = [](const demo::Indexed& img) { return img.maxColour() != 0; };
  ASSERT_EQ(g.largeGlyphs.size(), 26u);
  ASSERT_EQ(g.smallGlyphs.size(), 94u);
  ASSERT_EQ(g.mediumGlyphs.size(), 94u);
  ASSERT_EQ(g.statusGlyphs.size(), 38u);
  for (const auto* set : {&g.largeGlyphs, &g.smallGlyphs, &g.mediumGlyphs, &g.statusGlyphs})
    for (size_t i = 0; i < set->size(); ++i) EXPECT_TRUE(inked((*set)[i])) << "empty glyph " << i;
  // Glyphs must differ from each other, or text is unreadable.
  // Compared as strings: g++ 12 warns falsely on ordering byte vectors at -O2.
  std::set<std::string> distinct;
  // Identical glyphs collapse into one set entry, so fewer than 94 entries means at least two
  // small glyphs match.
  for (const auto& glyph : g.smallGlyphs) distinct.insert(std::string(glyph.px.begin(), glyph.px.end()));
  EXPECT_EQ(distinct.size(), 94u);
}

TEST_F(DemoTest, EveryLevelBuildsAndThePackCoversEveryFeature) {
  packs::LevelPack pack;
  packs::loadLevelPack(pack, packDir());
  EXPECT_EQ(pack.title, "WUMPKINS DEMO");
  EXPECT_FLOAT_EQ(pack.orderKey, 1.0f);
  ASSERT_GE(pack.groups.size(), 2u);
  int levels = 0;
  bool special = false, oddTable = false;
  std::set<int> entranceCounts, triggerValues, files;
  // Sums the count of each of the 8 skills over all levels; every skill must be given somewhere in
  // the pack.
  std::array<int, 8> skills{};
  for (const auto& group : pack.groups)
    for (const auto& entry : group->levels) {
      ++levels;
      auto level = packs::openLevel(entry.get());
      ASSERT_TRUE(level && level->valid()) << entry->name;
      EXPECT_GT(level->totalCreatures, 0) << entry->name;
      EXPECT_LE(level->toSave, level->totalCreatures) << entry->name;
      EXPECT_NE(level->music, nullptr) << entry->name << ": no music";
      int entrances = 0;
      // Object type 1 is the entrance. The per-level counts go into a set, and the test then
      // requires levels with 1, 2, 3 and 4 entrances.
      for (const auto& o : level->objects)
        if (o && o->typeIndex == 1) ++entrances;
      entranceCounts.insert(entrances);
      for (int i = 0; i < 8; ++i) skills[size_t(i)] += level->skillCounts[size_t(i)];
      // Every value with the high bit set is folded to 0x80, so 0x80 and 0x83 count as one value;
      // lower values are kept as they are.
      for (uint8_t cell : *level->triggers) triggerValues.insert(cell & 0x80 ? 0x80 : cell);
      // Set by any level whose oddTableIndex is not 0xFFFFFFFF.
      oddTable |= entry->oddTableIndex != 0xFFFFFFFFu;
      // Only the level named "Crystal island" can set this, and only when its terrain pixel (100,
      // 130) is 0 and pixel (784, 100) is not.
      special |= level->terrain->pixel(100, 130) == 0 && level->terrain->pixel(784, 100) != 0 &&
                 entry->name == "Crystal island";
    }
  EXPECT_GE(levels, 16);
  EXPECT_TRUE(special);
  EXPECT_TRUE(oddTable);
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(entranceCounts.count(n)) << n << " entrances";
  for (int i = 0; i < 8; ++i) EXPECT_GT(skills[size_t(i)], 0) << "skill " << i + 1 << " never given";
  for (int v : {1, 2, 3, 4, 5, 6, 0x80}) EXPECT_TRUE(triggerValues.count(v)) << "trigger " << v;
}

TEST_F(DemoTest, GraphicsSetsHaveTwentyPiecesAndTheNeededObjects) {
  for (int n = 0; n < 3; ++n) {
    auto ground = platform::readFile(packDir() + "GROUND" + std::to_string(n) + "O.DAT");
    ASSERT_TRUE(ground);
    int pieces = 0;
    // Checks 64 records of 8 bytes starting at byte 448; a record counts as a piece when its first
    // byte is non-zero.
    for (int i = 0; i < 64; ++i) pieces += platform::readU8(*ground, 448 + 8 * size_t(i)) != 0;
    EXPECT_GE(pieces, 20);
    std::set<int> effects, sounds;
    // Checks 16 object records of 28 bytes from the file's start; byte 20 of each is collected as
    // an effect and byte 27 as a sound.
    for (int i = 0; i < 16; ++i) {
      effects.insert(platform::readU8(*ground, 28 * size_t(i) + 20));
      sounds.insert(platform::readU8(*ground, 28 * size_t(i) + 27));
    }
    for (int e : {1, 4, 5, 6, 7, 8}) EXPECT_TRUE(effects.count(e)) << "set " << n << " effect " << e;
    EXPECT_GE(sounds.size(), 2u) << "set " << n << " has no trap sound";
    // Object type 1, the entrance, opens once: it starts shut and rests when open.
    EXPECT_EQ(platform::readU8(*ground, 28 + 0) & 1, 1);
    // Record 1 starts at byte 28, so these read bytes 0 and 3 of the entrance record.
    EXPECT_GT(platform::readU8(*ground, 28 + 3), 2);
  }
}

TEST_F(DemoTest, SoundsAreEightBitMonoAndAudible) {
  const char* names[] = {"skillsel", "start", "letsgo", "skillset", "ohno", "zap",
                         "squish", "splat", "chain", "steel", "slicer", "explode",
                         "fried", "tenton", "beartrap", "yippee", "drown", "build"};
  for (const char* name : names) {
    auto wav = platform::readFile(game() + "sounds/" + name + ".wav");
    ASSERT_TRUE(wav) << name;
    // These are fixed offsets of the canonical 44-byte WAV header: channels at 22, bits per sample
    // at 34 and data size at 40. The sample data is assumed to start at 44.
    EXPECT_EQ(platform::readLE16(*wav, 22), 1) << name;   // mono
    EXPECT_EQ(platform::readLE16(*wav, 34), 8) << name;   // 8-bit
    uint32_t length = platform::readLE32(*wav, 40);
    ASSERT_GE(wav->size(), 44u + length) << name;  // an odd length gets a pad byte
    int loudest = 0;
    // 8-bit WAV samples are unsigned, with silence at 128, so a byte of 90 is 38 away from
    // silence.
    for (size_t i = 44; i < 44u + length; ++i) loudest = std::max(loudest, std::abs(int((*wav)[i]) - 128));
    EXPECT_GT(loudest, 20) << name << " is nearly silent";
  }
}

TEST_F(DemoTest, TunesLoadInTheModulePlayer) {
  for (int track : {1, 2, 3}) {
    auto music = audio::loadMusicTrack(packDir() + "music/track" + std::to_string(track) + ".mod");
    ASSERT_TRUE(music);
    EXPECT_NE(music->module, nullptr) << "track " << track;
  }
}

TEST_F(DemoTest, SheetsShowEveryImageAndLevel) {
  const fs::path sheets = *root_ / "sheets";
  for (const char* name : {"creatures.png", "digits.png", "menu_background.png", "key_binding_background.png",
                           "background_tile.png", "panel.png", "marker.png", "font_large_first.png",
                           "font_large_second.png", "font_small.png", "font_medium.png", "font_status.png",
                           "set_0.png", "set_1.png", "set_2.png"})
    EXPECT_GT(fs::file_size(sheets / name), 100u) << name;
  int levelSheets = 0;
  for (const auto& e : fs::directory_iterator(sheets))
    if (e.path().filename().string().rfind("level_", 0) == 0) ++levelSheets;
  std::string error;
  const auto plans = demo::readPlans(std::string(WK_SOURCE_DIR) + "/data/demo", error);
  ASSERT_TRUE(plans) << error;
  // One level sheet is expected for each plan in the source.
  EXPECT_EQ(levelSheets, int(plans->size()));
}

TEST_F(DemoTest, TheGameStartsAndShutsDownOnIt) {
  // The backends and process state are cleared before and after the run. The headless window is a
  // local, so nothing may still point at it once the test ends.
  platform::backends() = {};
  shell::resetProcessState();
  platform::HeadlessWindow window({game(), 320, 240, false, false, 8});
  platform::backends().window = &window;
  // programEntry runs the whole game on the headless window and returns 0 on a normal shutdown.
  EXPECT_EQ(shell::programEntry(), 0);
  EXPECT_TRUE(window.messageBoxes().empty());
  EXPECT_GE(window.frames().size(), 1u) << "no frame was shown";
  EXPECT_TRUE(window.destroyed());
  if (!window.frames().empty()) {
    // The menu shows our background: its pack arrows sit at (58..75, 23..33).
    const auto& frame = window.frames().back();
    // One pixel inside the arrow area and one outside it must differ.
    EXPECT_NE(frame.at(66, 28), frame.at(40, 60));
  }
  platform::backends() = {};
  shell::resetProcessState();
}

}  // namespace
