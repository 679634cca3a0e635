/*
 * Keeps the process-wide level palette and the current-palette choice in one function-local
 * static, and converts 6-bit colours to RGB565.
 */
#include "gfx/palette.h"

#include <cstddef>

namespace gfx {

PaletteState& paletteState() {
  static PaletteState state;
  return state;
}

void resetPalettes() { paletteState() = PaletteState{}; }

Rgb565 vgaToRgb565(uint8_t r, uint8_t g, uint8_t b) {
  // Scales 0..63 to 0..255 before truncating: 63 gives 255, then 31 for red and blue and 63 for
  // green.
  const unsigned r8 = r * 255u / 63u, g8 = g * 255u / 63u, b8 = b * 255u / 63u;
  return Rgb565((r8 >> 3) << 11 | (g8 >> 2) << 5 | (b8 >> 3));
}

Palette16& levelPalette() { return paletteState().levelPalette; }

void setCurrentPalette(const Palette16* palette) { paletteState().current = palette; }

const Palette16& currentPalette() {
  const PaletteState& s = paletteState();
  return s.current ? *s.current : s.levelPalette;
}

void setLevelColours(const uint8_t* rgb24) {
  Palette16& pal = levelPalette();
  for (int i = 0; i < 8; ++i) {
    const Rgb565 c = vgaToRgb565(rgb24[3 * i], rgb24[3 * i + 1], rgb24[3 * i + 2]);
    // 0 means "transparent" / "no terrain"; black in a graphics set must stay solid.
    pal[std::size_t(8 + i)] = c == 0 ? 0x0001 : c;
  }
  setCurrentPalette(nullptr);
  // Runs after the loop, so entry 7 gets the first converted colour, already mapped from 0 to
  // 0x0001.
  pal[7] = pal[8];
}

}  // namespace gfx
