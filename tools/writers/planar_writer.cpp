/*
 * Packs per-pixel colour numbers into bit planes. encodePlanar checks the geometry, sizes one
 * zero-filled buffer for all frames, then sets one bit per pixel in each plane. encodeGlyphs is
 * encodePlanar with frames placed back to back.
 */
#include "writers/planar_writer.h"

#include <cstddef>

namespace writers {

std::vector<uint8_t> encodePlanar(const std::vector<std::vector<uint8_t>>& frames, int width,
                                  int height, int planes, int frameStride) {
  if (width <= 0 || width % 8 != 0 || height <= 0 || planes < 0 || frameStride < 0) return {};
  const std::size_t rowBytes = std::size_t(width) / 8;
  const std::size_t planeBytes = rowBytes * std::size_t(height);
  const std::size_t frameBytes = planeBytes * std::size_t(planes);
  if (frameStride != 0 && std::size_t(frameStride) < frameBytes) return {};
  const std::size_t stride = frameStride == 0 ? frameBytes : std::size_t(frameStride);
  if (frames.empty()) return {};
  // The last frame takes only frameBytes, not a full stride, so there is no trailing gap: 3
  // frames, stride 100 and frameBytes 80 give 280 bytes.
  std::vector<uint8_t> out(stride * (frames.size() - 1) + frameBytes, 0);
  for (size_t k = 0; k < frames.size(); ++k) {
    const auto& f = frames[k];
    // A wrong-sized frame discards the whole output, including frames already encoded.
    if (f.size() != std::size_t(width) * std::size_t(height)) return {};
    for (int p = 0; p < planes; ++p) {
      uint8_t* plane = &out[k * stride + std::size_t(p) * planeBytes];
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // Planes from 8 upward get no bits and stay zero.
          const int bit = p < 8 ? (f[size_t(y) * width + x] >> p) & 1 : 0;
          // The most significant bit is the leftmost pixel: x = 10 sets 0x20 in byte 1 of its row.
          if (bit) plane[size_t(y) * rowBytes + std::size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        }
      }
    }
  }
  return out;
}

std::vector<uint8_t> encodeGlyphs(const std::vector<std::vector<uint8_t>>& glyphs, int glyphWidth,
                                  int glyphHeight, int planes) {
  return encodePlanar(glyphs, glyphWidth, glyphHeight, planes, 0);
}

}  // namespace writers
