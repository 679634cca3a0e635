#pragma once
// Writer of the main data file: the creature animations, the two digit strips and the
// status font, each placed at the section and offset the game's loader reads.
//
// Images are given as colour numbers (0..15), one byte per pixel, each frame
// row-major. Section 0 holds the creature animations (21104 bytes), section 1 the
// countdown digits at 340, section 2 the skill-count digits at 6400, section 6 the
// status font at 6400; sections 3 to 5 are short fillers the game never reads.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

// Frames of one image: each frame holds width * height colour numbers, row-major.
struct IndexedFrames {
  int width = 0;
  int height = 0;
  std::vector<std::vector<uint8_t>> frames;
};

struct MainDatImages {
  // Indexed by animation slot (0..37). The 30 used slots must have the size and frame
  // count the game expects (gfx::kCreatureImages; blankMainDatImages gives them);
  // the eight slots the game leaves empty are ignored.
  std::array<IndexedFrames, 38> creatures;
  IndexedFrames countdownDigits;  // 8 x 8, 6 frames, colours 0..1
  // 8 x 8, 20 frames: frame 2d is digit d in the units place, 2d + 1 in the tens place.
  IndexedFrames skillDigits;
  // 38 glyphs of 8 x 16, colours 0..7, for the codes '/' to 'T'. The game writes its
  // status texts in lower case, which wraps onto these: glyph 0 shows for '/' (a percent
  // sign), 1..10 for the digits, 11 for ':' (a dash), 12..37 for the letters.
  std::vector<std::vector<uint8_t>> statusGlyphs;
};

// Every image at its expected size, filled with one colour.
MainDatImages blankMainDatImages(uint8_t colour = 0);

// The whole archive; empty when an image has the wrong size or frame count.
std::vector<uint8_t> mainDatBytes(const MainDatImages& images);
// The archive written to path (parent directories created). False on failure.
bool writeMainDat(const std::string& path, const MainDatImages& images);

}  // namespace writers
