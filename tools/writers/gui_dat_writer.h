#pragma once
// Writer of the interface data file: backgrounds, panel, marker and the glyph sheets
// of the large, small and medium fonts, one image per section:
//   0 menu background      320 x 240, 4 planes
//   1 key-binding backgr.  320 x 240, 4 planes
//   2 background tile      320 x 104, 3 planes
//   3 panel                320 x 80,  3 planes (drawn through the level palette)
//   4 large font           26 glyphs 24 x 16, 2 planes, 'A'..'Z'
//   5 small font           94 glyphs 8 x 10, 1 plane, '!'..'~'
//   6 medium font          94 glyphs 8 x 16, 4 planes, '!'..'~'
//   7 marker               16 x 14, 2 frames, 2 planes (level palette)
// Pixels are colour numbers, one byte each, row-major; a colour number must fit the
// image's planes (0..3 for 2 planes, and so on).
#include <cstdint>
#include <string>
#include <vector>

#include "writers/main_dat_writer.h"

namespace writers {

struct GuiDatImages {
  IndexedFrames menuBackground;        // 1 frame
  IndexedFrames keyBindingBackground;  // 1 frame
  IndexedFrames backgroundTile;        // 1 frame
  IndexedFrames panel;                 // 1 frame
  IndexedFrames marker;                // 2 frames
  std::vector<std::vector<uint8_t>> largeGlyphs;   // 26 of 24 x 16
  std::vector<std::vector<uint8_t>> smallGlyphs;   // 94 of 8 x 10
  std::vector<std::vector<uint8_t>> mediumGlyphs;  // 94 of 8 x 16
};

// Every image at its expected size, filled with one colour.
GuiDatImages blankGuiDatImages(uint8_t colour = 0);

// The whole archive; empty when an image has the wrong size or frame count.
std::vector<uint8_t> guiDatBytes(const GuiDatImages& images);
bool writeGuiDat(const std::string& path, const GuiDatImages& images);

}  // namespace writers
