/*
 * Builds everything start-up needs that does not depend on a level. The creature animations come
 * from "main.dat" section 0 and are built through the level palette. The interface pictures and
 * fonts come from "main.dat" and "GUI.DAT" and are built through the working copy of the interface
 * palette held in mainData(). The loader switches the current palette, and entry 0 of that copy,
 * between steps, so the order of the builds decides which colours each picture gets. Each failed
 * section fetch returns at once and keeps whatever was built before it.
 */
#include "gfx/main_data.h"

#include "archive/dat_archive.h"
#include "platform/bytes.h"

namespace gfx {

// Each row is slot, byte offset, width, height, frames, planes; slots 12, 14, 26, 28, 30, 32, 34
// and 36 have no row. Offsets follow planarSize: slot 1 takes 8 x 2 x 20 = 320 bytes from 0, slot
// 3 takes 40 bytes from 320, so slot 0 starts at 360.
const std::array<CreatureImageSpec, kCreatureImageCount> kCreatureImages = {{
    {0, 360, 16, 10, 8, 2},      {1, 0, 16, 10, 8, 2},        // walking
    {2, 680, 16, 10, 1, 2},      {3, 320, 16, 10, 1, 2},      // stepping up
    {4, 5488, 16, 13, 16, 3},    {5, 4240, 16, 13, 16, 3},    // building
    {6, 19760, 16, 10, 8, 2},    {7, 19440, 16, 10, 8, 2},    // shrugging
    {8, 8656, 16, 10, 32, 3},    {9, 6736, 16, 10, 32, 3},    // bashing
    {10, 12448, 16, 13, 24, 3},  {11, 10576, 16, 13, 24, 3},  // mining
    {13, 720, 16, 14, 16, 3},                                 // digging
    {15, 18800, 16, 10, 16, 2},                               // blocking
    {16, 2448, 16, 12, 8, 2},    {17, 2064, 16, 12, 8, 2},    // climbing
    {18, 3856, 16, 12, 8, 2},    {19, 3472, 16, 12, 8, 2},    // hoisting
    {20, 15408, 16, 16, 4, 3},   {21, 14640, 16, 16, 4, 3},   // umbrella opening
    {22, 15792, 16, 16, 4, 3},   {23, 15024, 16, 16, 4, 3},   // floating
    {24, 14480, 16, 10, 4, 2},   {25, 14320, 16, 10, 4, 2},   // falling
    {27, 16176, 16, 10, 16, 2},                               // splatting
    {29, 16816, 16, 13, 8, 2},                                // exiting
    {31, 2832, 16, 10, 16, 2},                                // drowning
    {33, 17232, 16, 14, 14, 4},                               // frying
    {35, 20080, 16, 10, 16, 2},                               // oh no
    {37, 20720, 32, 32, 1, 3},                                // explosion
}};

namespace {

// Colour 7 of the creatures while they are built; the level palette gets its usual
// entry back afterwards, so later levels' brick colours never reach the creatures.
constexpr Rgb565 kCreatureColour7 = 0xE404;
constexpr Rgb565 kLevelColour7 = 0xE600;

// Selects the level palette again however the loader leaves.
struct LevelPaletteOnExit {
  ~LevelPaletteOnExit() { setCurrentPalette(nullptr); }
};

// Builds an image that starts offset bytes into a section.
std::unique_ptr<Bitmap> buildAt(std::span<const uint8_t> section, size_t offset, int width,
                                int height, int frames, int planes) {
  // The bitmap reads zeros where a short section ends; nothing past it is touched.
  return buildBitmap(platform::tail(section, offset), width, height, frames, planes, 0);
}

}  // namespace

// All 38 slots are emptied first, so a slot without a table row is null after every call.
void loadCreatureAnimations(std::span<const uint8_t> section0) {
  CreatureAnimations& anims = mainData().creatures;
  for (auto& slot : anims.slots) slot.reset();
  setCurrentPalette(nullptr);
  // Written after the level palette is selected, because the builds read the current palette.
  levelPalette()[7] = kCreatureColour7;
  for (const CreatureImageSpec& spec : kCreatureImages)
    anims.slots[size_t(spec.slot)] =
        buildAt(section0, size_t(spec.offset), spec.width, spec.height, spec.frames, spec.planes);
  // Entry 7 is set to kLevelColour7 here, not to whatever it held before the call.
  levelPalette()[7] = kLevelColour7;
}

// Returns the first failure met; otherwise reports whether the checked images and fonts were all
// built.
DataLoad loadMainAndGuiData(const std::string& programDirectory) {
  MainData& data = mainData();
  GuiAssets& gui = data.gui;
  Palette16& interface = data.interfacePalette;
  // Resets the working copy so that entry 0 starts at 0x0000, even after an earlier load changed
  // it.
  interface = kInterfacePalette;
  // Every return below, early or not, runs this destructor.
  LevelPaletteOnExit restorePalette;

  archive::DatArchive mainDat(programDirectory + "main.dat");
  auto section = mainDat.fetchSection(0);
  // Only this fetch gives MainDataMissing; the creatures are built before the interface palette is
  // selected.
  if (!section) return DataLoad::MainDataMissing;
  loadCreatureAnimations(*section);

  setCurrentPalette(&interface);
  section = mainDat.fetchSection(1);
  if (!section) return DataLoad::SectionMissing;
  // Built while entry 0 is still 0x0000, before it is made opaque.
  gui.countdownDigits = buildAt(*section, kCountdownDigitsOffset, 8, 8, 6, 1);

  // Black becomes opaque for the interface pictures and fonts.
  interface[0] = 0x0001;

  archive::DatArchive guiDat(programDirectory + "GUI.DAT");
  if (!(section = guiDat.fetchSection(0))) return DataLoad::SectionMissing;
  gui.menuBackground = buildAt(*section, 0, 320, 240, 1, 4);
  if (!(section = guiDat.fetchSection(1))) return DataLoad::SectionMissing;
  gui.keyBindingBackground = buildAt(*section, 0, 320, 240, 1, 4);
  if (!(section = guiDat.fetchSection(2))) return DataLoad::SectionMissing;
  gui.backgroundTile = buildAt(*section, 0, 320, 104, 1, 3);

  if (!(section = guiDat.fetchSection(4))) return DataLoad::SectionMissing;
  // The two large fonts read the same section and differ only in the colour shift, 7 and 14.
  gui.largeFont = buildFont(*section, 24, 16, 2, 'A', 'Z', 0, 7, interface);
  gui.largeFontSecond = buildFont(*section, 24, 16, 2, 'A', 'Z', 0, 14, interface);
  if (!(section = guiDat.fetchSection(5))) return DataLoad::SectionMissing;
  gui.smallFont = buildFont(*section, 8, 10, 1, '!', '~', 1, 15, interface);
  if (!(section = guiDat.fetchSection(6))) return DataLoad::SectionMissing;
  gui.mediumFont = buildFont(*section, 8, 16, 4, '!', '~', -4, 0, interface);

  if (!(section = mainDat.fetchSection(2))) return DataLoad::SectionMissing;
  interface[0] = 0x0000;  // the skill digits' background stays transparent
  gui.skillDigits = buildAt(*section, kSkillDigitsOffset, 8, 8, 20, 1);
  // The panel and marker below are built with the level palette current.
  setCurrentPalette(nullptr);

  if (!(section = guiDat.fetchSection(3))) return DataLoad::SectionMissing;
  gui.panel = buildAt(*section, 0, 320, 80, 1, 3);
  if (!(section = guiDat.fetchSection(7))) return DataLoad::SectionMissing;
  gui.marker = buildAt(*section, 0, 16, 14, 2, 2);

  if (!(section = mainDat.fetchSection(6))) return DataLoad::SectionMissing;
  // The status font starts kStatusFontOffset bytes into section 6 and is given the level palette
  // directly.
  gui.statusFont = buildFont(platform::tail(*section, kStatusFontOffset), 8, 16, 3, '/', 'T', 1, 0,
                             levelPalette());

  // countdownDigits, skillDigits and marker are not checked, so they can be null on Complete.
  const bool complete = gui.menuBackground && gui.keyBindingBackground && gui.backgroundTile &&
                        gui.panel && gui.largeFont && gui.largeFontSecond && gui.smallFont &&
                        gui.mediumFont && gui.statusFont;
  return complete ? DataLoad::Complete : DataLoad::Incomplete;
}

void releaseGuiAssets() {
  // Assigning an empty GuiAssets drops every interface image and font; the creature animations
  // stay.
  mainData().gui = GuiAssets{};
  mainData().interfacePalette = kInterfacePalette;
}

}  // namespace gfx
