#pragma once
// Writer of a special background VGASPEC<n>.DAT: one archive section holding eight
// colours, 16 unused bytes and four run-length blocks, each a 960 by 40 strip of the
// picture in 3 planes.
#include <array>
#include <cstdint>
#include <vector>

namespace writers {

inline constexpr int kSpecialWidth = 960;
inline constexpr int kSpecialHeight = 160;

struct SpecialBackgroundSpec {
  // Eight colours, red, green, blue each, 6-bit VGA values. Colour 0, and any colour
  // given as (0, 0, 0), is empty space in the level.
  std::array<uint8_t, 24> colours{};
  // 960 * 160 colour numbers 0 to 7, row-major; the game places the picture at
  // level columns 304 to 1263.
  std::vector<uint8_t> pixels;
};

// The unpacked section (colours, 16 zero bytes, four blocks). Empty on a bad picture.
std::vector<uint8_t> specialBackgroundSection(const SpecialBackgroundSpec& spec);
// The whole file: that section packed. Empty on a bad picture or when it cannot be packed.
std::vector<uint8_t> writeSpecialBackground(const SpecialBackgroundSpec& spec);

}  // namespace writers
