#include "gfx/bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

namespace gfx {

namespace {

// One row of a flagged draw. A pixel is written when the source is not 0 and the
// destination passes the NoOverwrite / OnlyOnTerrain tests; it gets 0 under Erase.
template <bool kNoOverwrite, bool kOnlyOnTerrain, bool kErase>
uint16_t flaggedPixel(uint16_t s, uint16_t d) {
  const bool write = (s != 0) & (!kNoOverwrite | (d == 0)) & (!kOnlyOnTerrain | (d != 0));
  return write ? (kErase ? uint16_t(0) : s) : d;
}

// Eight pixels at a time through local copies so that the compiler can keep them in
// vector registers (the source is a bitmap, never the destination surface).
template <bool kNoOverwrite, bool kOnlyOnTerrain, bool kErase>
void flaggedRow(const uint16_t* from, uint16_t* to, int64_t n) {
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint16_t s[8], d[8];
    std::memcpy(s, from + i, sizeof s);
    std::memcpy(d, to + i, sizeof d);
    for (int k = 0; k < 8; ++k)
      d[k] = flaggedPixel<kNoOverwrite, kOnlyOnTerrain, kErase>(s[k], d[k]);
    std::memcpy(to + i, d, sizeof d);
  }
  for (; i < n; ++i) to[i] = flaggedPixel<kNoOverwrite, kOnlyOnTerrain, kErase>(from[i], to[i]);
}

// All rows of a flagged draw: source row r is at from + r * fromStep (a negative step
// for a flipped draw), destination row r at to + r * toStep.
template <bool kNoOverwrite, bool kOnlyOnTerrain, bool kErase>
void flaggedRect(const uint16_t* from, ptrdiff_t fromStep, uint16_t* to, ptrdiff_t toStep,
                 int64_t rows, int64_t n) {
  for (int64_t r = 0; r < rows; ++r)
    flaggedRow<kNoOverwrite, kOnlyOnTerrain, kErase>(from + r * fromStep, to + r * toStep, n);
}

using RectFn = void (*)(const uint16_t*, ptrdiff_t, uint16_t*, ptrdiff_t, int64_t, int64_t);

template <uint32_t kFlags>
constexpr RectFn rectFor() {
  return flaggedRect<(kFlags & NoOverwrite) != 0, (kFlags & OnlyOnTerrain) != 0,
                     (kFlags & Erase) != 0>;
}

// Indexed by the flags' OnlyOnTerrain, Erase and NoOverwrite bits (FlipVertical only
// changes the order of the rows).
constexpr RectFn kRects[16] = {
    rectFor<0>(),  rectFor<1>(),  rectFor<2>(),  rectFor<3>(),  rectFor<4>(),  rectFor<5>(),
    rectFor<6>(),  rectFor<7>(),  rectFor<8>(),  rectFor<9>(),  rectFor<10>(), rectFor<11>(),
    rectFor<12>(), rectFor<13>(), rectFor<14>(), rectFor<15>(),
};

}  // namespace

std::unique_ptr<Bitmap> buildBitmap(std::span<const uint8_t> data, int width, int height,
                                    int frames, int planes, int frameStride) {
  auto bmp = std::make_unique<Bitmap>();
  bmp->frames = frames;
  bmp->width = width;
  bmp->height = height;
  const int64_t surfaceWidth = int64_t(width) * frames;
  if (width <= 0 || frames <= 0 || surfaceWidth > std::numeric_limits<int>::max()) return bmp;
  bmp->surface = platform::Surface::create(int(surfaceWidth), height);
  if (!bmp->surface) return bmp;
  platform::LockedPixels px;
  if (!bmp->surface->lock(px)) return bmp;
  const PlanarLayout layout(width, height, planes);
  const int64_t stride = frameStride == 0 ? layout.frameBytes() : frameStride;
  const Palette16& pal = currentPalette();
  auto* base = reinterpret_cast<uint8_t*>(px.pixels);
  for (int k = 0; k < frames; ++k) {
    const int64_t start = PlanarLayout::saturatingMul(k, stride);
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(base + int64_t(y) * px.pitchBytes) + int64_t(k) * width;
      for (int x = 0; x < width; ++x) row[x] = pal[layout.colour(data, start, x, y) & 15];
    }
  }
  bmp->surface->unlock();
  bmp->surface->setColorKey(0x0000, 0x0000);
  return bmp;
}

void blitBitmap(const Bitmap& bmp, platform::Surface& dest, int destWidth, int destHeight,
                int frame, int x, int y, bool keyed) {
  if (!bmp.surface) return;
  const int64_t fw = bmp.width, fh = bmp.height;
  int64_t dx = x, dy = y;
  int64_t left = int64_t(frame) * fw, top = 0, right = left + fw, bottom = fh;
  if (dy < 0) {
    top = -dy;
    dy = 0;
  }
  if (dx < 0) {
    left -= dx;
    dx = 0;
  }
  if (dy + (fh - top) > destHeight) bottom = top - dy + destHeight;
  if (dx + (right - left) > destWidth) right -= dx + (right - left) - destWidth;
  // Also keep to the bitmap's surface before narrowing to int (frame numbers out of range).
  if (left < 0) {
    dx -= left;
    left = 0;
  }
  right = std::min<int64_t>(right, bmp.surface->width());
  bottom = std::min<int64_t>(bottom, bmp.surface->height());
  // A frame wholly outside the destination leaves an empty or inverted rectangle.
  if (right <= left || bottom <= top) return;
  dest.blit(int(dx), int(dy), *bmp.surface,
            platform::Rect{int(left), int(top), int(right), int(bottom)}, keyed);
}

void blitBitmapFlags(const Bitmap& bmp, platform::Surface& dest, int destWidth, int destHeight,
                     int frame, int x, int y, uint32_t flags) {
  if (!bmp.surface) return;
  platform::Surface& src = *bmp.surface;
  const bool flip = flags & FlipVertical;
  const int64_t fw = bmp.width, fh = bmp.height;
  // The destination area is also bounded by the real surface.
  const int64_t clipW = std::min<int64_t>(destWidth, dest.width());
  const int64_t clipH = std::min<int64_t>(destHeight, dest.height());
  int64_t srcL = int64_t(frame) * fw, srcT = 0, srcR = srcL + fw, srcB = fh;
  int64_t dy = y;
  if (dy < 0) {
    if (flip) srcB = fh + dy;
    else srcT = -dy;
    dy = 0;
  }
  int64_t dx = x;
  if (dx < 0) {
    srcL -= dx;
    dx = 0;
  }
  const int64_t destBottom = dy + (srcB - srcT);
  if (destBottom > clipH) {
    const int64_t over = destBottom - clipH;
    if (flip) srcT += over;
    else srcB -= over;
  }
  const int64_t destRight = int64_t(x) + fw;
  if (destRight > clipW) srcR -= destRight - clipW;
  // Keep the source rectangle inside the bitmap's surface as well (frame numbers out of
  // range, or a bitmap whose fields disagree with its surface).
  if (srcL < 0) {
    dx -= srcL;
    srcL = 0;
  }
  srcR = std::min<int64_t>(srcR, src.width());
  if (srcB > src.height()) {
    if (flip) dy += srcB - src.height();
    srcB = src.height();
  }
  if (srcR <= srcL || srcB <= srcT) return;

  platform::LockedPixels s, d;
  if (!src.lock(s)) return;
  if (!dest.lock(d)) {
    src.unlock();
    return;
  }
  const int64_t rows = srcB - srcT, cols = srcR - srcL;
  if (s.pixelPitch == 2 && d.pixelPitch == 2 && s.pitchBytes % 2 == 0 && d.pitchBytes % 2 == 0) {
    const ptrdiff_t sPitch = s.pitchBytes / 2, dPitch = d.pitchBytes / 2;
    const int64_t firstRow = flip ? srcB - 1 : srcT;
    kRects[flags & (OnlyOnTerrain | Erase | NoOverwrite)](
        s.pixels + firstRow * sPitch + srcL, flip ? -sPitch : sPitch, d.pixels + dy * dPitch + dx,
        dPitch, rows, cols);
  } else {
    // Locks that step pixels by more than their size: one pixel at a time.
    const auto* sBase = reinterpret_cast<const uint8_t*>(s.pixels);
    auto* dBase = reinterpret_cast<uint8_t*>(d.pixels);
    const bool erase = flags & Erase;
    const bool onlyOnTerrain = flags & OnlyOnTerrain;
    const bool noOverwrite = flags & NoOverwrite;
    for (int64_t r = 0; r < rows; ++r) {
      const int64_t sy = flip ? srcB - 1 - r : srcT + r;
      const uint8_t* sp = sBase + sy * s.pitchBytes + srcL * s.pixelPitch;
      uint8_t* dp = dBase + (dy + r) * d.pitchBytes + dx * d.pixelPitch;
      for (int64_t c = 0; c < cols; ++c, sp += s.pixelPitch, dp += d.pixelPitch) {
        const uint16_t S = *reinterpret_cast<const uint16_t*>(sp);
        uint16_t& D = *reinterpret_cast<uint16_t*>(dp);
        if ((noOverwrite && D != 0) || (onlyOnTerrain && D == 0)) continue;
        if (S != 0) D = erase ? 0 : S;
      }
    }
  }
  dest.unlock();
  src.unlock();
}

}  // namespace gfx
