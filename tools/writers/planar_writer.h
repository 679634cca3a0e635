#pragma once
// Writer of the planar 16-colour image form that buildBitmap and buildFont read.
#include <cstdint>
#include <vector>

namespace writers {

// Each frame holds width * height colour numbers, row-major. Per frame: plane 0
// first, each plane its rows top to bottom, width / 8 bytes a row, leftmost pixel in
// the most significant bit, plane p holding bit p of the colour number. frameStride 0
// puts the frames back to back; otherwise frame k starts at k * frameStride and the
// gaps are zero. Gives an empty vector when width is not a positive multiple of 8,
// a frame has the wrong size, or frameStride is shorter than a frame.
std::vector<uint8_t> encodePlanar(const std::vector<std::vector<uint8_t>>& frames, int width,
                                  int height, int planes, int frameStride = 0);

// Glyph sheets as buildFont reads them: glyph i at i * planes * height * width / 8.
std::vector<uint8_t> encodeGlyphs(const std::vector<std::vector<uint8_t>>& glyphs, int glyphWidth,
                                  int glyphHeight, int planes);

}  // namespace writers
