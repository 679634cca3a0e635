#pragma once
// A display surface: a 16-bit RGB565 pixel buffer with the operations the game
// draws with (lock, colour key, keyed and unkeyed blit, fill, stretch blit).
// Every operation clips to both surfaces, so no rectangle can reach outside a buffer.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

struct LockedPixels {
  uint16_t* pixels = nullptr;
  int pitchBytes = 0;  // row length in bytes; may exceed width * 2
  int pixelPitch = 2;  // bytes per pixel
};

class Surface {
 public:
  // Returns null when the surface cannot be created (or a test made creation fail).
  static std::unique_ptr<Surface> create(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Direct pixel access; fails while already locked (or when a test made it fail).
  bool lock(LockedPixels& out);
  void unlock();
  bool locked() const { return locked_; }

  // Source colour key range: pixels lo..hi are left out by keyed blits.
  void setColorKey(uint16_t lo, uint16_t hi);
  bool hasColorKey() const { return hasKey_; }
  uint16_t colorKeyLow() const { return keyLo_; }
  uint16_t colorKeyHigh() const { return keyHi_; }

  // Copies src rectangle srcRect to this surface with its top-left at (dx, dy), same size.
  // Clipped to both surfaces; keyed leaves out pixels within src's colour key.
  bool blit(int dx, int dy, const Surface& src, Rect srcRect, bool keyed);
  // Fills r (clipped) with colour.
  bool fill(Rect r, uint16_t colour);
  // Copies the whole of src scaled (nearest pixel) into dst rectangle r, clipped.
  bool stretchBlit(Rect r, const Surface& src);

  uint16_t pixel(int x, int y) const { return pixels_[size_t(y) * stride_ + x]; }
  void setPixel(int x, int y, uint16_t v) { pixels_[size_t(y) * stride_ + x] = v; }
  int strideInPixels() const { return stride_; }
  const uint16_t* data() const { return pixels_.data(); }

 private:
  Surface(int w, int h, int stride);
  int width_, height_, stride_;
  std::vector<uint16_t> pixels_;
  bool locked_ = false;
  bool hasKey_ = false;
  uint16_t keyLo_ = 0, keyHi_ = 0;
};

// Fault injection for tests: make the n-th next surface creation or lock fail.
struct SurfaceFaults {
  int failCreateIn = 0;  // 0 = never; n = the n-th create from now fails
  int failLockIn = 0;
  // Pitch padding in pixels added to every new surface, so code that ignores the
  // pitch shows up in tests.
  int extraPitch = 0;
};
SurfaceFaults& surfaceFaults();

}  // namespace platform
