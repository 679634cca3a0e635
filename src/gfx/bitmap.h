#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include "gfx/palette.h"
#include "platform/surface.h"

namespace gfx {

enum DrawFlags : uint32_t {
  OnlyOnTerrain = 1,
  Erase = 2,
  FlipVertical = 4,
  NoOverwrite = 8,
};

// Equal frames side by side on one surface (colour key 0x0000), frame 0 at the left.
struct Bitmap {
  std::unique_ptr<platform::Surface> surface;  // may be null when creation failed
  int frames = 0;
  int width = 0;
  int height = 0;
};

// The planar layout that bitmaps and font glyphs share: per image, plane 0 first,
// each plane its rows top to bottom, width / 8 bytes a row, leftmost pixel in the
// most significant bit, plane p giving bit p of the colour number. Bytes outside the
// data read as 0, and offsets are computed so that no input can overflow them.
struct PlanarLayout {
  PlanarLayout(int width, int height, int planes)
      : rowBytes(width > 0 ? width / 8 : 0),
        planeBytes(height > 0 ? rowBytes * height : 0),
        planes(planes > 0 ? planes : 0) {}
  int64_t frameBytes() const { return saturatingMul(planes, planeBytes); }
  // The colour number of pixel (x, y) of the image starting at byte `start`, from
  // planes 0 to min(planes, maxPlanes) - 1 (maxPlanes at most 31).
  uint32_t colour(std::span<const uint8_t> data, int64_t start, int x, int y,
                  int maxPlanes = 4) const {
    uint32_t n = 0;
    const int64_t size = int64_t(data.size());
    if (start >= size) return 0;
    int64_t off = start + int64_t(y) * rowBytes + x / 8;
    const int count = planes < maxPlanes ? int(planes) : maxPlanes;
    for (int p = 0; p < count && off < size; ++p, off += planeBytes)
      if (off >= 0) n |= uint32_t(data[size_t(off)] >> (7 - x % 8) & 1) << p;
    return n;
  }
  static int64_t saturatingMul(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) return std::numeric_limits<int64_t>::max();
    return r;
  }
  int64_t rowBytes, planeBytes, planes;
};

// Builds a bitmap from planar data through the current palette. data starts at the
// image; bytes the layout needs beyond its end read as 0. frameStride 0 means the
// frames follow each other without gaps.
std::unique_ptr<Bitmap> buildBitmap(std::span<const uint8_t> data, int width, int height,
                                    int frames, int planes, int frameStride);

// Draws frame `frame` with its top-left at (x, y), clipped to 0..destWidth-1 and
// 0..destHeight-1 (and to the surface); keyed leaves out pixels of value 0.
void blitBitmap(const Bitmap& bmp, platform::Surface& dest, int destWidth, int destHeight,
                int frame, int x, int y, bool keyed);
// The same placement and clipping, drawn pixel by pixel under DrawFlags.
void blitBitmapFlags(const Bitmap& bmp, platform::Surface& dest, int destWidth, int destHeight,
                     int frame, int x, int y, uint32_t flags);

}  // namespace gfx
