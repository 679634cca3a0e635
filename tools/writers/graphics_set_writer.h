#pragma once
// Writer of a graphics set: the descriptor file GROUND<n>O.DAT (little-endian; 16
// object descriptors, 64 terrain descriptors, the set's eight colours at 1032) and
// the image archive VGAGR<n>.DAT (section 0 the terrain pieces, section 1 the object
// frames, 4-plane planar images).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace writers {

// A picture as colour numbers 0 to 15, row-major, width * height of them. Width is a
// multiple of 8. Colour 0 is transparent (empty space); colours 8 to 15 are the set's
// own colours, 1 to 7 the game's fixed ones.
struct PieceImage {
  int width = 0;  // 0: the slot stays empty
  int height = 0;
  std::vector<uint8_t> pixels;
};

struct ObjectImage {
  int width = 0;  // 0: the slot stays empty
  int height = 0;
  std::vector<std::vector<uint8_t>> frames;  // each width * height colour numbers
  uint8_t startFrame = 0;
  bool animatesOnlyWhenTriggered = false;  // idle frame 0; otherwise it always animates
  // Trigger area relative to the object, in 4-pixel cells.
  uint16_t triggerLeft = 0;
  uint16_t triggerTop = 0;
  uint8_t triggerWidth = 0;
  uint8_t triggerHeight = 0;
  // 0 none, 1 exit, 4 trap, 5 water, 6 fire, 7 one-way left, 8 one-way right, 9 steel.
  uint8_t triggerEffect = 0;
  uint8_t soundEffect = 0;
};

struct GraphicsSetSpec {
  // Eight colours, red, green, blue each, 6-bit VGA values (0 to 63): colours 8 to 15
  // of the pieces and objects; the first is also the builders' brick colour.
  std::array<uint8_t, 24> colours{};
  std::vector<PieceImage> pieces;    // up to 64, slot i = piece i
  std::vector<ObjectImage> objects;  // up to 16, slot i = object type i
};

struct GraphicsSetFiles {
  std::vector<uint8_t> ground;    // GROUND<n>O.DAT, 1056 bytes
  std::vector<uint8_t> graphics;  // VGAGR<n>.DAT
};

// Nothing when a list is too long, an image has a bad size or colour, or the images
// do not fit the 16-bit offsets and section sizes of the format.
std::optional<GraphicsSetFiles> writeGraphicsSet(const GraphicsSetSpec& set);

}  // namespace writers
