#pragma once
#include <array>
#include <cstdint>

namespace gfx {

using Rgb565 = uint16_t;
using Palette16 = std::array<Rgb565, 16>;

// The level palette before any level is loaded.
inline constexpr Palette16 kDefaultLevelPalette = {0x0000, 0x421C, 0x0580, 0xF69A, 0xB580, 0xF104,
                                                   0x8410, 0xE600, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                   0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

// Process-wide palette state; tests reset it with resetPalettes().
struct PaletteState {
  Palette16 levelPalette = kDefaultLevelPalette;
  const Palette16* current = nullptr;  // null means the level palette
};
PaletteState& paletteState();
void resetPalettes();

Rgb565 vgaToRgb565(uint8_t r, uint8_t g, uint8_t b);
Palette16& levelPalette();
void setCurrentPalette(const Palette16* palette);  // null selects the level palette
const Palette16& currentPalette();
// Eight colours (red, green, blue, 6-bit each) into level-palette entries 8..15,
// 0x0000 stored as 0x0001; selects the level palette and copies entry 8 into 7.
void setLevelColours(const uint8_t* rgb24);

}  // namespace gfx
