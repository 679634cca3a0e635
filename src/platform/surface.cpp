#include "platform/surface.h"

#include <algorithm>
#include <cstring>

namespace platform {

SurfaceFaults& surfaceFaults() {
  static SurfaceFaults faults;
  return faults;
}

namespace {
bool fires(int& counter) {
  if (counter <= 0) return false;
  return --counter == 0;
}

// Copies the pixels of from[0, n) that lie outside the key range lo..hi to to[0, n).
// Eight pixels go at a time through local copies: with no stores to the surfaces inside
// the block the compiler can use vector registers, even at -O2 and on ARM. The rows may
// not overlap (a surface blitted onto itself takes the pixel-by-pixel loop).
// A key of one colour (every bitmap's) takes one comparison a pixel instead of two.
template <bool kOneColour>
void keyedRow(const uint16_t* from, uint16_t* to, int n, uint16_t lo, uint16_t hi) {
  auto drawn = [lo, hi](uint16_t p) { return kOneColour ? p != lo : (p < lo) | (p > hi); };
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint16_t s[8], d[8];
    std::memcpy(s, from + i, sizeof s);
    std::memcpy(d, to + i, sizeof d);
    for (int k = 0; k < 8; ++k) d[k] = drawn(s[k]) ? s[k] : d[k];
    std::memcpy(to + i, d, sizeof d);
  }
  for (; i < n; ++i)
    if (drawn(from[i])) to[i] = from[i];
}

template <bool kOneColour>
void keyedRect(const uint16_t* from, size_t fromStride, uint16_t* to, size_t toStride, int rows,
               int n, uint16_t lo, uint16_t hi) {
  for (int r = 0; r < rows; ++r)
    keyedRow<kOneColour>(from + r * fromStride, to + r * toStride, n, lo, hi);
}
}  // namespace

Surface::Surface(int w, int h, int stride)
    : width_(w), height_(h), stride_(stride), pixels_(size_t(stride) * size_t(h), 0) {}

std::unique_ptr<Surface> Surface::create(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  if (fires(surfaceFaults().failCreateIn)) return nullptr;
  return std::unique_ptr<Surface>(new Surface(width, height, width + surfaceFaults().extraPitch));
}

bool Surface::lock(LockedPixels& out) {
  if (locked_ || fires(surfaceFaults().failLockIn)) return false;
  locked_ = true;
  out.pixels = pixels_.data();
  out.pitchBytes = stride_ * 2;
  out.pixelPitch = 2;
  return true;
}

void Surface::unlock() { locked_ = false; }

void Surface::setColorKey(uint16_t lo, uint16_t hi) {
  hasKey_ = true;
  keyLo_ = lo;
  keyHi_ = hi;
}

bool Surface::blit(int dx, int dy, const Surface& src, Rect s, bool keyed) {
  if (locked_ || src.locked_) return false;
  // Clip the source rectangle to the source surface, moving the destination with it.
  if (s.left < 0) { dx -= s.left; s.left = 0; }
  if (s.top < 0) { dy -= s.top; s.top = 0; }
  s.right = std::min(s.right, src.width_);
  s.bottom = std::min(s.bottom, src.height_);
  // Then to the destination.
  if (dx < 0) { s.left -= dx; dx = 0; }
  if (dy < 0) { s.top -= dy; dy = 0; }
  s.right = std::min(s.right, s.left + (width_ - dx));
  s.bottom = std::min(s.bottom, s.top + (height_ - dy));
  if (s.right <= s.left || s.bottom <= s.top) return true;
  // A key range with its ends the wrong way round holds no colour.
  const bool useKey = keyed && src.hasKey_ && src.keyLo_ <= src.keyHi_;
  const uint16_t lo = src.keyLo_, hi = src.keyHi_;
  const int rows = s.bottom - s.top, n = s.right - s.left;
  // Both start inside their rows: column s.left of the source, column dx of the
  // destination (never a pointer shifted back before a row).
  const uint16_t* from = &src.pixels_[size_t(s.top) * src.stride_ + size_t(s.left)];
  uint16_t* to = &pixels_[size_t(dy) * stride_ + size_t(dx)];
  const size_t fromStride = size_t(src.stride_), toStride = size_t(stride_);
  if (!useKey) {
    for (int r = 0; r < rows; ++r)
      std::memmove(to + r * toStride, from + r * fromStride, size_t(n) * sizeof(uint16_t));
  } else if (&src == this) {
    for (int r = 0; r < rows; ++r)
      for (int x = 0; x < n; ++x) {
        const uint16_t p = from[r * fromStride + size_t(x)];
        if (p < lo || p > hi) to[r * toStride + size_t(x)] = p;
      }
  } else if (lo == hi) {
    keyedRect<true>(from, fromStride, to, toStride, rows, n, lo, hi);
  } else {
    keyedRect<false>(from, fromStride, to, toStride, rows, n, lo, hi);
  }
  return true;
}

bool Surface::fill(Rect r, uint16_t colour) {
  if (locked_) return false;
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, width_);
  r.bottom = std::min(r.bottom, height_);
  for (int y = r.top; y < r.bottom; ++y)
    std::fill(&pixels_[size_t(y) * stride_ + r.left], &pixels_[size_t(y) * stride_ + r.right], colour);
  return true;
}

bool Surface::stretchBlit(Rect r, const Surface& src) {
  if (locked_ || src.locked_) return false;
  const int w = r.width(), h = r.height();
  if (w <= 0 || h <= 0) return true;
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, height_); ++y) {
    const int sy = int(int64_t(y - r.top) * src.height_ / h);
    const uint16_t* from = &src.pixels_[size_t(sy) * src.stride_];
    uint16_t* to = &pixels_[size_t(y) * stride_];
    for (int x = std::max(r.left, 0); x < std::min(r.right, width_); ++x)
      to[x] = from[int64_t(x - r.left) * src.width_ / w];
  }
  return true;
}

}  // namespace platform
