#pragma once
#include <cstdint>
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
