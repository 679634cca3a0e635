#pragma once
// Everything loaded at start-up that does not depend on a level: the creature
// animations from "main.dat" and the interface images and fonts from "GUI.DAT".
#include <array>
#include <memory>
#include <span>
#include <string>

#include "gfx/bitmap.h"
#include "gfx/font.h"

namespace gfx {

// 38 slots; the slot of a state is its state number (plus one facing right for
// two-direction animations).
inline constexpr size_t kCreatureSlotCount = 38;
struct CreatureAnimations {
  std::array<std::unique_ptr<Bitmap>, kCreatureSlotCount> slots;
};

struct GuiAssets {
  std::unique_ptr<Bitmap> countdownDigits;  // 8 x 8, 6 frames
  std::unique_ptr<Bitmap> skillDigits;      // 8 x 8, 20 frames
  std::unique_ptr<Bitmap> menuBackground;
  std::unique_ptr<Bitmap> keyBindingBackground;
  std::unique_ptr<Bitmap> backgroundTile;
  std::unique_ptr<Bitmap> panel;
  std::unique_ptr<Bitmap> marker;
  std::unique_ptr<Font> largeFont;        // first colouring
  std::unique_ptr<Font> largeFontSecond;  // second colouring
  std::unique_ptr<Font> smallFont;
  std::unique_ptr<Font> mediumFont;
  std::unique_ptr<Font> statusFont;
};

// The fixed interface palette (entry 0 is switched between 0x0000 and 0x0001 while loading).
inline constexpr Palette16 kInterfacePalette = {0x0000, 0xD69A, 0x8204, 0x6184, 0x3002, 0x204F,
                                                0x4172, 0x6AD4, 0x9C77, 0xB580, 0x0302, 0x0280,
                                                0x0384, 0x0408, 0x4296, 0xE412};

struct MainData {
  CreatureAnimations creatures;
  GuiAssets gui;
  // The loader's working copy, selected as the current palette while it loads.
  Palette16 interfacePalette = kInterfacePalette;
};
MainData& mainData();

// Where each creature animation lies in "main.dat" section 0 (offsets in bytes).
struct CreatureImageSpec {
  int slot;
  int offset;
  int width;
  int height;
  int frames;
  int planes;
};
inline constexpr int kCreatureImageCount = 30;
extern const std::array<CreatureImageSpec, kCreatureImageCount> kCreatureImages;
// Bytes of planar data an image takes (frames x planes x width x height / 8).
inline constexpr int planarSize(int width, int height, int frames, int planes) {
  return frames * planes * (width * height / 8);
}

// The other images' places and forms, shared with the writers of the data files.
inline constexpr int kCountdownDigitsOffset = 340;  // "main.dat" section 1
inline constexpr int kSkillDigitsOffset = 6400;     // "main.dat" section 2
inline constexpr int kStatusFontOffset = 6400;      // "main.dat" section 6
inline constexpr char kMainDatMissingText[] =
    "MAIN.DAT not found.\r\n\r\nSee section Installation\r\nof README.txt";

enum class DataLoad {
  Complete,         // every picture and font is there
  Incomplete,       // every section was read, but a picture or font could not be built
  MainDataMissing,  // "main.dat" section 0 could not be read: the player must be told
  SectionMissing,   // another section could not be read; loading stopped there
};
// Loads the pictures and fonts of "main.dat" and "GUI.DAT" from the program directory.
DataLoad loadMainAndGuiData(const std::string& programDirectory);
// Builds the 30 creature animations from the unpacked "main.dat" section 0 through the
// level palette, with colour 7 as 0xE404 (used by the start-up and by the data tool).
void loadCreatureAnimations(std::span<const uint8_t> section0);
// Frees the interface images and fonts.
void releaseGuiAssets();

}  // namespace gfx
