// The start-up loader of the main and interface data files, over program
// directories made by our writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "audio/audio.h"
#include "gfx/main_data.h"
#include "gfx/palette.h"
#include "packs/packs.h"
#include "platform/files.h"
#include "platform/headless/headless_window.h"
#include "platform/platform.h"
#include "screens/frame.h"
#include "screens/scroll_bar.h"
#include "screens/input.h"
#include "shell/shell.h"
#include "screens/settings.h"
#include "support/scratch.h"
#include "writers/archive_writer.h"
#include "writers/file_out.h"
#include "writers/gui_dat_writer.h"
#include "writers/levels_ini_writer.h"
#include "writers/levels_sav_writer.h"
#include "writers/main_dat_writer.h"

namespace fs = std::filesystem;

namespace {

// A patterned colour for pixel (x, y) of frame f of an image with `planes` planes:
// a wrong offset or frame size shows up as a mismatch almost anywhere.
uint8_t pattern(int seed, int f, int x, int y, int planes) {
  // The mask keeps the colour within the plane count: seed 2, frame 1, x 3, y 0 and 2 planes give
  // (14 + 3 + 3) & 3 = 0.
  return uint8_t((seed * 7 + f * 3 + x + y * 5) & ((1 << planes) - 1));
}

// Frames are stored row-major, width pixels to a row, one byte each.
void fillPattern(writers::IndexedFrames& img, int seed, int planes) {
  for (size_t f = 0; f < img.frames.size(); ++f)
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        img.frames[f][size_t(y * img.width + x)] = pattern(seed, int(f), x, y, planes);
}

// Checks every pixel of every frame against the pattern through the palette.
void expectPattern(const gfx::Bitmap* bmp, int seed, int planes, const gfx::Palette16& pal,
                   const char* what) {
  ASSERT_NE(bmp, nullptr) << what;
  ASSERT_NE(bmp->surface, nullptr) << what;
  int mismatches = 0;
  // Frame f is read from columns f * width onward of the bitmap's strip.
  for (int f = 0; f < bmp->frames; ++f)
    for (int y = 0; y < bmp->height; ++y)
      for (int x = 0; x < bmp->width; ++x)
        if (bmp->surface->pixel(f * bmp->width + x, y) != pal[pattern(seed, f, x, y, planes)])
          ++mismatches;
  // Mismatches are counted rather than asserted pixel by pixel, so a wrong image gives one failure
  // line instead of thousands.
  EXPECT_EQ(mismatches, 0) << what;
}

// Packing the large images is slow in a debug build; the blank files are made once.
const std::vector<uint8_t>& blankGuiDat() {
  // Built on the first call and reused by every later test in the process.
  static const std::vector<uint8_t> bytes = writers::guiDatBytes(writers::blankGuiDatImages());
  return bytes;
}
const std::vector<uint8_t>& blankMainDat(uint8_t colour) {
  // One blank file per fill colour; cache[colour] inserts an empty vector on first lookup, and an
  // entry that is still empty is built.
  static std::map<uint8_t, std::vector<uint8_t>> cache;
  auto& bytes = cache[colour];
  if (bytes.empty()) bytes = writers::mainDatBytes(writers::blankMainDatImages(colour));
  return bytes;
}

// Each test gets an empty scratch program directory, fresh process state, and the headless window
// installed as the window backend; the audio state is pointed at the same directory.
class MainDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.clear();  // a test may set up again for its next case
    shell::resetProcessState();
    audio::audioState().programDirectory = programDir_;
    // The backend keeps a pointer to the member window_, so TearDown clears it before the fixture
    // and its window are destroyed.
    platform::backends().window = &window_;
  }
  void TearDown() override {
    platform::backends().window = nullptr;
    shell::resetProcessState();
  }

  // One group, "Fun", with two levels taken from one.dat at indices 0 and 1; scanning makes it the
  // current pack, and the level list bar's two rows come from it.
  void writePack() {
    writers::LevelsIni ini;
    ini.title = "Pack";
    ini.groups = {{"Fun", {{"One", "one.dat", 0u, {}, {}}, {"Two", "one.dat", 1u, {}, {}}}}};
    ASSERT_TRUE(writers::writeLevelsIni(programDir_ + "pack/levels.ini", ini));
    packs::scanLevelPacks(programDir_);
    ASSERT_NE(packs::currentPack(), nullptr);
  }

  // Every image patterned; remembers the seeds so the checks can recompute it.
  writers::MainDatImages patternedMain() {
    // Creature images use their slot as seed, digits 100 and 101, interface images 200 to 204, so
    // each image has its own pattern.
    writers::MainDatImages m = writers::blankMainDatImages();
    for (const gfx::CreatureImageSpec& s : gfx::kCreatureImages)
      fillPattern(m.creatures[size_t(s.slot)], s.slot, s.planes);
    fillPattern(m.countdownDigits, 100, 1);
    fillPattern(m.skillDigits, 101, 1);
    return m;
  }
  writers::GuiDatImages patternedGui() {
    writers::GuiDatImages g = writers::blankGuiDatImages();
    fillPattern(g.menuBackground, 200, 4);
    fillPattern(g.keyBindingBackground, 201, 4);
    fillPattern(g.backgroundTile, 202, 3);
    fillPattern(g.panel, 203, 3);
    fillPattern(g.marker, 204, 2);
    return g;
  }

  scratch::Dir scratch_{"maindata"};
  fs::path dir_ = scratch_.root();
  // Used as a prefix, with file names appended directly; scratch_ is declared before dir_ and
  // programDir_, so it is built before they read from it.
  std::string programDir_ = scratch_.path();
  platform::HeadlessWindow window_;
};

// Sorted by offset, each creature image must start exactly where the one before it ended, and the
// last must end at the end of the section.
TEST(CreatureImageTable, ImagesFollowEachOtherWithoutGapsUpToTheEndOfTheSection) {
  std::vector<gfx::CreatureImageSpec> specs(gfx::kCreatureImages.begin(),
                                            gfx::kCreatureImages.end());
  std::sort(specs.begin(), specs.end(), [](auto& a, auto& b) { return a.offset < b.offset; });
  int end = 0;
  std::set<int> slots;
  for (const auto& s : specs) {
    EXPECT_EQ(s.offset, end) << "slot " << s.slot;
    end = s.offset + gfx::planarSize(s.width, s.height, s.frames, s.planes);
    slots.insert(s.slot);
  }
  // The same byte count the short main file below gives its first section.
  EXPECT_EQ(end, 21104);
  EXPECT_EQ(slots.size(), 30u);
  for (int empty : {12, 14, 26, 28, 30, 32, 34, 36}) EXPECT_EQ(slots.count(empty), 0u) << empty;
}

TEST_F(MainDataTest, FullLoadPlacesEveryImageWithItsPalette) {
  writePack();
  writers::MainDatImages m = patternedMain();
  writers::GuiDatImages g = patternedGui();
  // Glyphs with a known used width: glyph i of each font fills columns 0..(i % w).
  auto glyphSheet = [](size_t count, int w, int h, uint8_t colour) {
    std::vector<std::vector<uint8_t>> sheet(count, std::vector<uint8_t>(size_t(w * h), 0));
    for (size_t i = 0; i < count; ++i)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x <= int(i) % w; ++x) sheet[i][size_t(y * w + x)] = colour;
    return sheet;
  };
  m.statusGlyphs = glyphSheet(38, 8, 16, 5);
  g.largeGlyphs = glyphSheet(26, 24, 16, 3);
  g.smallGlyphs = glyphSheet(94, 8, 10, 1);
  g.mediumGlyphs = glyphSheet(94, 8, 16, 9);
  ASSERT_TRUE(writers::writeMainDat(programDir_ + "main.dat", m));
  ASSERT_TRUE(writers::writeGuiDat(programDir_ + "GUI.DAT", g));
  // Volumes are set before loading; the gains checked at the end come from them.
  screens::settings().soundVolume = 100;
  screens::settings().musicVolume = 10;

  ASSERT_TRUE(shell::loadGameData(programDir_));
  EXPECT_TRUE(window_.messageBoxes().empty());

  // Creatures through the level palette with colour 7 as 0xE404.
  gfx::Palette16 creaturePal = gfx::kDefaultLevelPalette;
  creaturePal[7] = 0xE404;
  const auto& slots = gfx::mainData().creatures.slots;
  for (const gfx::CreatureImageSpec& s : gfx::kCreatureImages) {
    SCOPED_TRACE(s.slot);
    ASSERT_NE(slots[size_t(s.slot)], nullptr);
    EXPECT_EQ(slots[size_t(s.slot)]->width, s.width);
    EXPECT_EQ(slots[size_t(s.slot)]->height, s.height);
    EXPECT_EQ(slots[size_t(s.slot)]->frames, s.frames);
    expectPattern(slots[size_t(s.slot)].get(), s.slot, s.planes, creaturePal, "creature");
  }
  for (int empty : {12, 14, 26, 28, 30, 32, 34, 36}) EXPECT_EQ(slots[size_t(empty)], nullptr);
  EXPECT_EQ(gfx::levelPalette()[7], 0xE600);

  const gfx::GuiAssets& gui = gfx::mainData().gui;
  // The digits keep black transparent; the backgrounds and tile show it as 0x0001, and the panel
  // and marker go through the level palette.
  gfx::Palette16 transparentBlack = gfx::kInterfacePalette;
  gfx::Palette16 opaqueBlack = gfx::kInterfacePalette;
  opaqueBlack[0] = 0x0001;
  expectPattern(gui.countdownDigits.get(), 100, 1, transparentBlack, "countdown digits");
  expectPattern(gui.skillDigits.get(), 101, 1, transparentBlack, "skill digits");
  expectPattern(gui.menuBackground.get(), 200, 4, opaqueBlack, "menu background");
  expectPattern(gui.keyBindingBackground.get(), 201, 4, opaqueBlack, "key-binding background");
  expectPattern(gui.backgroundTile.get(), 202, 3, opaqueBlack, "tile");
  expectPattern(gui.panel.get(), 203, 3, gfx::levelPalette(), "panel");
  expectPattern(gui.marker.get(), 204, 2, gfx::levelPalette(), "marker");
  EXPECT_EQ(gui.countdownDigits->frames, 6);
  EXPECT_EQ(gui.skillDigits->frames, 20);
  EXPECT_EQ(gui.marker->frames, 2);

  struct FontCase {
    const gfx::Font* font;
    int glyphWidth, glyphHeight, count, first, spacing;
    uint16_t inkColour, keyColour;
  };
  // Ink is pixel (0,0) of glyph 0, whose column 0 carries the glyph colour after the shift: large
  // (3 + 7) & 15 = 10, second large (3 + 14) & 15 = 1, small (1 + 15) & 15 = 0, medium 9 with no
  // shift, status 5 through the level palette.
  const FontCase fonts[] = {
      {gui.largeFont.get(), 24, 16, 26, 'A', 0, opaqueBlack[(3 + 7) & 15], opaqueBlack[7]},
      {gui.largeFontSecond.get(), 24, 16, 26, 'A', 0, opaqueBlack[(3 + 14) & 15], opaqueBlack[14]},
      {gui.smallFont.get(), 8, 10, 94, '!', 1, opaqueBlack[0], opaqueBlack[15]},
      {gui.mediumFont.get(), 8, 16, 94, '!', -4, opaqueBlack[9], opaqueBlack[0]},
      {gui.statusFont.get(), 8, 16, 38, '/', 1, gfx::levelPalette()[5], gfx::levelPalette()[0]},
  };
  for (const FontCase& c : fonts) {
    SCOPED_TRACE(c.first);
    ASSERT_NE(c.font, nullptr);
    EXPECT_EQ(c.font->glyphWidth, c.glyphWidth);
    EXPECT_EQ(c.font->glyphHeight, c.glyphHeight);
    EXPECT_EQ(c.font->glyphCount, c.count);
    EXPECT_EQ(c.font->first, c.first);
    EXPECT_EQ(c.font->spacing, c.spacing);
    ASSERT_EQ(c.font->widths.size(), size_t(c.count));
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(c.font->widths[size_t(i)], i % c.glyphWidth + 1);
    ASSERT_NE(c.font->surface, nullptr);
    EXPECT_EQ(c.font->surface->pixel(0, 0), c.inkColour);
    EXPECT_EQ(c.font->surface->colorKeyLow(), c.keyColour);
  }

  const screens::ListBars& bars = screens::listBars();
  ASSERT_NE(bars.levelListBar, nullptr);
  ASSERT_NE(bars.keyListBar, nullptr);
  // The key list's 28 rows and 9 visible rows are fixed by the loader, not by the pack.
  EXPECT_EQ(bars.levelListBar->trackLength, 86u);
  EXPECT_EQ(bars.levelListBar->rowCount, 2u);  // the first pack's group has two levels
  EXPECT_EQ(bars.keyListBar->trackLength, 93u);
  EXPECT_EQ(bars.keyListBar->rowCount, 28u);
  EXPECT_EQ(bars.keyListBar->visibleRows, 9u);

  EXPECT_EQ(audio::audioState().effectGain, audio::gainFor(100));
  EXPECT_EQ(audio::audioState().musicGain, audio::gainFor(10));
  EXPECT_EQ(&gfx::currentPalette(), &gfx::levelPalette());

  // Releasing the interface assets empties their slots.
  gfx::releaseGuiAssets();
  EXPECT_EQ(gfx::mainData().gui.menuBackground, nullptr);
}

// Creature images filled with colour 7 must keep 0xE404 after a level changes palette entries 7
// and 8.
TEST_F(MainDataTest, CreatureColourSevenSurvivesALevelsBrickColour) {
  writePack();
  ASSERT_TRUE(writers::writeBytes(programDir_ + "main.dat", blankMainDat(7)));
  ASSERT_TRUE(writers::writeBytes(programDir_ + "GUI.DAT", blankGuiDat()));
  ASSERT_TRUE(shell::loadGameData(programDir_));

  // A level's colours: entry 8 (and so 7) becomes a brick colour of its own.
  uint8_t rgb[24] = {};
  // Every triple is non-black, so entry 8, and with it entry 7, takes a level colour.
  for (int i = 0; i < 24; ++i) rgb[i] = uint8_t(10 + i);
  gfx::setLevelColours(rgb);
  // Guards the check below: if entry 7 still happened to be 0xE404, a creature following the level
  // palette would pass unnoticed.
  ASSERT_NE(gfx::levelPalette()[7], 0xE404);
  const gfx::Bitmap& building = *gfx::mainData().creatures.slots[4];  // three planes
  EXPECT_EQ(building.surface->pixel(3, 5), 0xE404);
  const gfx::Bitmap& frying = *gfx::mainData().creatures.slots[33];  // four planes
  EXPECT_EQ(frying.surface->pixel(0, 0), 0xE404);
}

// Without main.dat, loading shows exactly this message box and fails.
TEST_F(MainDataTest, MissingMainDatShowsTheMessageAndFails) {
  writePack();
  ASSERT_TRUE(writers::writeBytes(programDir_ + "GUI.DAT", blankGuiDat()));
  EXPECT_FALSE(shell::loadGameData(programDir_));
  ASSERT_EQ(window_.messageBoxes().size(), 1u);
  EXPECT_EQ(window_.messageBoxes()[0].caption, "Error");
  EXPECT_EQ(window_.messageBoxes()[0].text,
            "MAIN.DAT not found.\r\n\r\nSee section Installation\r\nof README.txt");
}

// Failures after main.dat has been found return false with no message box, and still leave the
// level palette current.
TEST_F(MainDataTest, LaterFailuresAreSilent) {
  struct Case {
    const char* what;
    std::vector<uint8_t> mainDat;
    bool guiDat;
  };
  const std::vector<uint8_t> fullMain = blankMainDat(0);
  // A main file with sections 0 and 1 only: the skill digits' section is missing.
  const std::vector<uint8_t> shortMain = writers::writeArchive(
      {writers::packSection(std::vector<uint8_t>(21104, 0)),
       writers::packSection(std::vector<uint8_t>(400, 0))});
  const Case cases[] = {
      {"no GUI.DAT", fullMain, false},
      {"main.dat without section 2", shortMain, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp and TearDown are called by hand so that each case starts from an empty program
    // directory and fresh state.
    SetUp();
    writePack();
    ASSERT_TRUE(writers::writeBytes(programDir_ + "main.dat", c.mainDat));
    if (c.guiDat) {
      ASSERT_TRUE(writers::writeBytes(programDir_ + "GUI.DAT", blankGuiDat()));
    }
    EXPECT_FALSE(shell::loadGameData(programDir_));
    EXPECT_TRUE(window_.messageBoxes().empty());
    EXPECT_EQ(&gfx::currentPalette(), &gfx::levelPalette());
    TearDown();
  }
}

// Eight sections of 8 bytes of 0xFF, with file names whose case differs from the other tests;
// loading must still succeed and read the missing bytes as zeros.
TEST_F(MainDataTest, ShortSectionsReadAsZerosAndNamesMatchWithoutCase) {
  writePack();
  // Every section a few bytes long: images need far more than is there.
  std::vector<std::vector<uint8_t>> tiny;
  for (int i = 0; i < 8; ++i) tiny.push_back(writers::packSection(std::vector<uint8_t>(8, 0xFF)));
  ASSERT_TRUE(writers::writeBytes(programDir_ + "MAIN.DAT", writers::writeArchive(tiny)));
  ASSERT_TRUE(writers::writeBytes(programDir_ + "gui.dat", writers::writeArchive(tiny)));
  EXPECT_TRUE(shell::loadGameData(programDir_));
  // The walking image (offset 360) lies wholly past the data: it reads colour 0.
  EXPECT_EQ(gfx::mainData().creatures.slots[0]->surface->pixel(0, 0), 0x0000);
}

// A full run of the program with two packs sharing one level list: at exit every pack gets a
// levels.sav, whether or not it had one before.
TEST_F(MainDataTest, ARunOfTheProgramWritesEveryPacksProgressAtExit) {
  writers::LevelsIni ini;
  ini.title = "Fresh";
  ini.groups = {{"Easy", {{"a", "f.dat", 0u, {}, {}}, {"b", "f.dat", 1u, {}, {}},
                          {"c", "f.dat", 2u, {}, {}}}},
                {"Hard", {{"d", "f.dat", 3u, {}, {}}, {"e", "f.dat", 4u, {}, {}}}}};
  ASSERT_TRUE(writers::writeLevelsIni(programDir_ + "fresh/levels.ini", ini));
  ini.title = "Played";
  ini.orderKey = "1";
  ASSERT_TRUE(writers::writeLevelsIni(programDir_ + "played/levels.ini", ini));
  // Five records, one for each level of the played pack.
  const std::vector<writers::LevelRecord> played = {{100, 30}, {0, 0}, {0, 0}, {50, 61}, {0, 0}};
  ASSERT_TRUE(writers::writeLevelsSav(programDir_ + "played/levels.sav", played));
  ASSERT_TRUE(writers::writeBytes(programDir_ + "main.dat", blankMainDat(0)));
  ASSERT_TRUE(writers::writeBytes(programDir_ + "GUI.DAT", blankGuiDat()));

  window_.config().programDirectory = programDir_;
  // A small frame budget for the headless window, so the run ends by itself.
  window_.config().frameBudget = 3;
  EXPECT_EQ(shell::programEntry(), 0);
  EXPECT_TRUE(window_.messageBoxes().empty());
  EXPECT_FALSE(window_.frames().empty());
  EXPECT_TRUE(window_.destroyed());

  // The fresh pack's five levels give 40 zero bytes, 8 bytes a level; the played pack's file comes
  // back unchanged.
  EXPECT_EQ(platform::readFile(programDir_ + "fresh/levels.sav"), std::vector<uint8_t>(40, 0));
  EXPECT_EQ(platform::readFile(programDir_ + "played/levels.sav"), writers::levelsSavBytes(played));
  // After exit, the current pack and both list bars have been released.
  EXPECT_EQ(packs::currentPack(), nullptr);
  EXPECT_EQ(screens::listBars().levelListBar, nullptr);
  EXPECT_EQ(screens::listBars().keyListBar, nullptr);
}

}  // namespace
