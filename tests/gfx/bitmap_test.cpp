/*
 * Covers how planar image data becomes colour-keyed 16-bit surfaces and how those surfaces are
 * drawn. writers::encodePlanar packs indexed frames into planar bytes, gfx::buildBitmap turns them
 * into one surface with the frames side by side, mapped through the current palette, and
 * blitBitmap and blitBitmapFlags draw a single frame with clipping, keying, flipping and per-pixel
 * flags. The Gfx fixture resets palette state and the injected surface faults around each test, so
 * a fault or palette set by one test cannot reach the next. The palette test also checks how a
 * level's eight colours go into the level palette.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/palette.h"
#include "writers/planar_writer.h"

using platform::Surface;
using Frame = std::vector<uint8_t>;

namespace {

// Distinct, non-zero colours for every colour number.
constexpr gfx::Palette16 kTestPalette = {0x0000, 0x1001, 0x1002, 0x1003, 0x1004, 0x1005,
                                         0x1006, 0x1007, 0x1008, 0x1009, 0x100A, 0x100B,
                                         0x100C, 0x100D, 0x100E, 0x100F};

class Gfx : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::resetPalettes();
    // Faults are cleared first and only then given the padding, so no failure left over from
    // another test is still armed.
    platform::surfaceFaults() = {};
    // Padded rows show code that ignores the row pitch.
    platform::surfaceFaults().extraPitch = 3;
    // With this palette current, colour n shows as kTestPalette[n]; entry 0 is 0x0000, the value
    // used as the colour key.
    gfx::setCurrentPalette(&kTestPalette);
  }
  void TearDown() override {
    platform::surfaceFaults() = {};
    gfx::resetPalettes();
  }
};

// One byte per pixel with values in 0..colours-1; callers pass 1 << planes so every value fits the
// plane count.
Frame randomFrame(int w, int h, int colours, std::mt19937& rng) {
  Frame f(size_t(w * h));
  for (auto& c : f) c = uint8_t(rng() % unsigned(colours));
  return f;
}

// Encodes and builds with the same geometry; a stride of 0 means frames packed back to back.
std::unique_ptr<gfx::Bitmap> build(const std::vector<Frame>& frames, int w, int h, int planes,
                                   int stride = 0) {
  return gfx::buildBitmap(writers::encodePlanar(frames, w, h, planes, stride), w, h,
                          int(frames.size()), planes, stride);
}

// Dumps a whole surface row by row, so entire rows can be compared at once.
std::vector<uint16_t> pixels(const Surface& s) {
  std::vector<uint16_t> p;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) p.push_back(s.pixel(x, y));
  return p;
}

}  // namespace

TEST(Palette, VgaConversionAndLevelColours) {
  struct Case {
    uint8_t r, g, b;
    gfx::Rgb565 expected;
  };
  // Red and blue are halved to 5 bits while green keeps all 6: (32,0,0) gives 16 << 11 = 0x8000,
  // (0,44,0) gives 44 << 5 = 0x0580, and (1,1,1) keeps only the green bit, 0x0020.
  for (const Case& c : {Case{63, 63, 63, 0xFFFF}, Case{16, 16, 56, 0x421C}, Case{0, 44, 0, 0x0580},
                        Case{0, 0, 0, 0x0000}, Case{1, 1, 1, 0x0020}, Case{1, 0, 1, 0x0000}, Case{32, 0, 0, 0x8000}})
    EXPECT_EQ(gfx::vgaToRgb565(c.r, c.g, c.b), c.expected) << int(c.r) << "," << int(c.g) << "," << int(c.b);

  gfx::resetPalettes();
  EXPECT_EQ(gfx::levelPalette(), gfx::kDefaultLevelPalette);
  static const gfx::Palette16 other{};
  gfx::setCurrentPalette(&other);
  // Eight RGB triples, the red of triple i being 8 * i; triple 0 is all zero, so black.
  uint8_t rgb[24] = {};
  for (int i = 0; i < 8; ++i) rgb[3 * i] = uint8_t(8 * i);  // colour 8 is black
  rgb[3 * 0 + 1] = 0;
  // The triples fill entries 8 to 15: triple 0 lands on 8 and triple 1, (8,0,0), on 9; setting
  // them also makes the level palette the current one.
  gfx::setLevelColours(rgb);
  EXPECT_EQ(&gfx::currentPalette(), &gfx::levelPalette());
  // Black becomes 0x0001 rather than 0x0000, because 0x0000 is the colour key and would make that
  // terrain transparent.
  EXPECT_EQ(gfx::levelPalette()[8], 0x0001);  // black stays solid terrain
  EXPECT_EQ(gfx::levelPalette()[7], 0x0001);  // the bricks take entry 8
  EXPECT_EQ(gfx::levelPalette()[9], gfx::vgaToRgb565(8, 0, 0));
  EXPECT_EQ(gfx::levelPalette()[6], gfx::kDefaultLevelPalette[6]);
}

TEST_F(Gfx, BuildsFramesSideBySideThroughTheCurrentPalette) {
  std::mt19937 rng(1);
  struct Case {
    int w, h, frames, planes, stride;
  };
  // 16 x 10, 2 planes, 8 frames: 40 bytes a frame, a 128 x 10 surface.
  for (const Case& c : {Case{16, 10, 8, 2, 0}, Case{8, 3, 1, 1, 0}, Case{24, 5, 3, 3, 0},
                        Case{16, 14, 16, 4, 0}, Case{16, 10, 4, 2, 57}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " planes " << c.planes);
    std::vector<Frame> frames;
    for (int k = 0; k < c.frames; ++k) frames.push_back(randomFrame(c.w, c.h, 1 << c.planes, rng));
    const auto data = writers::encodePlanar(frames, c.w, c.h, c.planes, c.stride);
    const size_t frameBytes = size_t(c.w / 8 * c.h * c.planes);
    // With a stride, frames start stride bytes apart and the last needs only its own bytes: stride
    // 57, 4 frames of 40 bytes give 57 * 3 + 40 = 211.
    EXPECT_EQ(data.size(), c.stride == 0 ? frameBytes * size_t(c.frames)
                                         : size_t(c.stride) * size_t(c.frames - 1) + frameBytes);
    auto bmp = gfx::buildBitmap(data, c.w, c.h, c.frames, c.planes, c.stride);
    ASSERT_TRUE(bmp && bmp->surface);
    EXPECT_EQ(bmp->surface->width(), c.w * c.frames);
    EXPECT_EQ(bmp->surface->height(), c.h);
    EXPECT_TRUE(bmp->surface->hasColorKey());
    // Low and high key are both 0, so only pure 0x0000 is transparent.
    EXPECT_EQ(bmp->surface->colorKeyLow(), 0);
    EXPECT_EQ(bmp->surface->colorKeyHigh(), 0);
    EXPECT_FALSE(bmp->surface->locked());
    // Frame k is found in columns k * w to k * w + w - 1 of the strip.
    for (int k = 0; k < c.frames; ++k)
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          ASSERT_EQ(bmp->surface->pixel(k * c.w + x, y), kTestPalette[frames[k][size_t(y * c.w + x)]]);
  }
}

TEST_F(Gfx, ShortDataReadsZerosAndFailuresLeaveTheBitmap) {
  // One plane-0 byte of all ones: the first 8 pixels take colour 1, the rest colour 0.
  const std::vector<uint8_t> data = {0xFF};
  // 16 x 4, 2 frames, 4 planes need 64 bytes but only one is given; all the rest must read as
  // colour 0.
  auto bmp = gfx::buildBitmap(data, 16, 4, 2, 4, 0);
  ASSERT_TRUE(bmp->surface);
  for (int x = 0; x < 32; ++x) EXPECT_EQ(bmp->surface->pixel(x, 0), x < 8 ? 0x1001 : 0) << x;
  // Row 1 is colour 0, so the single byte was used once, for row 0, and not repeated.
  EXPECT_EQ(bmp->surface->pixel(0, 1), 0);

  // Surface creation fails during this build: a bitmap still comes back, with its frame count but
  // no surface, and both blit functions must accept it.
  platform::surfaceFaults().failCreateIn = 1;
  auto noSurface = gfx::buildBitmap(data, 16, 4, 2, 4, 0);
  ASSERT_TRUE(noSurface);
  EXPECT_FALSE(noSurface->surface);
  EXPECT_EQ(noSurface->frames, 2);
  auto dest = Surface::create(32, 32);
  gfx::blitBitmap(*noSurface, *dest, 32, 32, 0, 0, 0, false);  // draws nothing, no crash
  gfx::blitBitmapFlags(*noSurface, *dest, 32, 32, 0, 0, 0, 0);

  // A failed lock during the build still leaves a surface, but one with no colour key, and it must
  // not stay locked.
  platform::surfaceFaults().failLockIn = 1;
  auto unlocked = gfx::buildBitmap(data, 16, 4, 2, 4, 0);
  ASSERT_TRUE(unlocked->surface);
  EXPECT_FALSE(unlocked->surface->hasColorKey());
  EXPECT_FALSE(unlocked->surface->locked());
}

// Clipping is checked against a draw on a big canvas: whatever the position, the
// destination must hold exactly the part of that picture that falls inside it, and
// nothing outside destWidth x destHeight changes.
TEST_F(Gfx, BlitsClipLikeACropOfTheWholePicture) {
  std::mt19937 rng(2);
  std::vector<Frame> frames;
  for (int k = 0; k < 4; ++k) frames.push_back(randomFrame(16, 10, 16, rng));
  auto bmp = build(frames, 16, 10, 4);
  // The destination is 24 x 12 but the blits are told 20 x 9, so its last 4 columns and 3 rows
  // must stay background. A pad of 40 keeps every tested position (x from -18 to 22 with 16
  // columns, y from -12 to 12 with 10 rows) wholly on the big canvas, so the reference draw is
  // never clipped.
  constexpr int W = 24, H = 12, DW = 20, DH = 9, Pad = 40;
  auto big = Surface::create(W + 2 * Pad, H + 2 * Pad);
  auto dest = Surface::create(W, H);
  const uint16_t bg = 0xABCD;
  // Mode 0 tests blitBitmapFlags with and without the vertical flip; modes 1 and 2 test blitBitmap
  // with the key on and off, and only with flags 0.
  for (uint32_t flags : {0u, uint32_t(gfx::FlipVertical)}) {
    for (int mode = 0; mode < 3; ++mode) {
      for (int y = -12; y <= 12; ++y) {
        for (int x = -18; x <= 22; x += 1) {
          // The frame varies with position so frame selection is covered too; & 3 keeps it in 0..3
          // even when x + y + 8 is negative.
          const int frame = (x + y + 8) & 3;
          big->fill({0, 0, big->width(), big->height()}, bg);
          dest->fill({0, 0, W, H}, bg);
          if (mode == 0) {
            gfx::blitBitmapFlags(*bmp, *big, big->width(), big->height(), frame, x + Pad, y + Pad, flags);
            gfx::blitBitmapFlags(*bmp, *dest, DW, DH, frame, x, y, flags);
          } else if (flags == 0) {
            gfx::blitBitmap(*bmp, *big, big->width(), big->height(), frame, x + Pad, y + Pad, mode == 1);
            gfx::blitBitmap(*bmp, *dest, DW, DH, frame, x, y, mode == 1);
          }
          for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px) {
              const uint16_t want = px < DW && py < DH ? big->pixel(px + Pad, py + Pad) : bg;
              ASSERT_EQ(dest->pixel(px, py), want)
                  << "mode " << mode << " flags " << flags << " at " << x << "," << y << " pixel " << px << "," << py;
            }
        }
      }
    }
  }
}

TEST_F(Gfx, BlitPlacesFramesAndFlipsAndKeys) {
  // Frame k is a solid block of colour k + 1 with a transparent top-left pixel;
  // row 0 of frame 0 is colour 5 so that the flip shows.
  std::vector<Frame> frames;
  for (int k = 0; k < 4; ++k) {
    // Frame k is colour k + 1; 3 planes hold colours up to 7, and 5 is the highest used.
    Frame f(16 * 10, uint8_t(k + 1));
    f[0] = 0;
    frames.push_back(f);
  }
  for (int x = 1; x < 16; ++x) frames[0][size_t(x)] = 5;
  auto bmp = build(frames, 16, 10, 3);
  auto dest = Surface::create(32, 32);
  dest->fill({0, 0, 32, 32}, 0x7777);
  // Frame 3 (colour 4) is drawn at (2,2) with the key on, so its transparent top-left pixel leaves
  // the fill showing.
  gfx::blitBitmap(*bmp, *dest, 32, 32, 3, 2, 2, true);  // surface columns 48..63
  EXPECT_EQ(dest->pixel(3, 2), kTestPalette[4]);
  EXPECT_EQ(dest->pixel(2, 2), 0x7777);  // keyed out
  // With the key off, the same pixel is drawn as colour 0, which is 0x0000.
  gfx::blitBitmap(*bmp, *dest, 32, 32, 3, 2, 2, false);
  EXPECT_EQ(dest->pixel(2, 2), 0x0000);
  // A 16 x 10 frame at (2,2) covers columns 2 to 17 and rows 2 to 11, so (17,11) is its last pixel
  // and (18,12) lies outside.
  EXPECT_EQ(dest->pixel(17, 11), kTestPalette[4]);
  EXPECT_EQ(dest->pixel(18, 12), 0x7777);

  dest->fill({0, 0, 32, 32}, 0x7777);
  gfx::blitBitmapFlags(*bmp, *dest, 32, 32, 0, 0, 0, gfx::FlipVertical);
  EXPECT_EQ(dest->pixel(1, 9), kTestPalette[5]);  // row 0 drawn at the bottom
  EXPECT_EQ(dest->pixel(0, 9), 0x7777);           // its transparent pixel too
  // Row 9 of frame 0 is colour 1 and appears on top after the flip.
  EXPECT_EQ(dest->pixel(1, 0), kTestPalette[1]);
}

TEST_F(Gfx, DrawFlagsDecidePerPixel) {
  // Source row: colours 0 and 1 alternate in pairs; destination row: 0 and 0x5555 in fours.
  Frame f(8 * 1);
  // Source pixels run 0,0,1,1,0,0,1,1; colour 0 is transparent throughout.
  for (int x = 0; x < 8; ++x) f[size_t(x)] = uint8_t(x / 2 % 2);
  auto bmp = build({f}, 8, 1, 1);
  const uint16_t T = 0x5555, S = kTestPalette[1];
  const std::vector<uint16_t> destRow = {0, 0, 0, 0, T, T, T, T};
  struct Case {
    const char* what;
    uint32_t flags;
    std::vector<uint16_t> expected;
  };
  // Here a non-zero destination pixel counts as terrain. Pixel 2 (S over empty) is drawn plainly
  // and with NoOverwrite, but not with OnlyOnTerrain; pixel 6 (S over T) is the opposite, and
  // Erase clears it to 0.
  const Case cases[] = {
      {"plain", 0, {0, 0, S, S, T, T, S, S}},
      {"only on terrain", gfx::OnlyOnTerrain, {0, 0, 0, 0, T, T, S, S}},
      {"no overwrite", gfx::NoOverwrite, {0, 0, S, S, T, T, T, T}},
      {"erase", gfx::Erase, {0, 0, 0, 0, T, T, 0, 0}},
      {"erase on terrain", gfx::Erase | gfx::OnlyOnTerrain, {0, 0, 0, 0, T, T, 0, 0}},
      {"erase without overwrite changes nothing", gfx::Erase | gfx::NoOverwrite, destRow},
      {"both tests draw nothing", gfx::NoOverwrite | gfx::OnlyOnTerrain, destRow},
  };
  auto dest = Surface::create(8, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int x = 0; x < 8; ++x) dest->setPixel(x, 0, destRow[size_t(x)]);
    gfx::blitBitmapFlags(*bmp, *dest, 8, 1, 0, 0, 0, c.flags);
    EXPECT_EQ(pixels(*dest), c.expected);
  }
}

TEST_F(Gfx, FlaggedBlitLocksAndUnlocks) {
  // A single 8 x 8 frame of colour 1 in one plane.
  auto bmp = build({Frame(64, 1)}, 8, 8, 1);
  auto dest = Surface::create(8, 8);
  dest->fill({0, 0, 8, 8}, 0x2222);
  // The destination lock fails: nothing drawn, and the source is unlocked again.
  platform::surfaceFaults().failLockIn = 2;
  gfx::blitBitmapFlags(*bmp, *dest, 8, 8, 0, 0, 0, 0);
  EXPECT_EQ(dest->pixel(3, 3), 0x2222);
  EXPECT_FALSE(bmp->surface->locked());
  // Both unlocked after a draw, so plain blits keep working.
  gfx::blitBitmapFlags(*bmp, *dest, 8, 8, 0, 0, 0, 0);
  EXPECT_EQ(dest->pixel(3, 3), kTestPalette[1]);
  EXPECT_FALSE(bmp->surface->locked());
  EXPECT_FALSE(dest->locked());
  // Frames beyond the strip and huge coordinates draw nothing.
  dest->fill({0, 0, 8, 8}, 0x2222);
  // Frame 1 is past the one-frame strip, -1 is before it, and 1 << 30 times the 8-pixel width
  // exceeds the int range.
  for (int frame : {1, -1, 1 << 30}) {
    gfx::blitBitmap(*bmp, *dest, 8, 8, frame, 0, 0, false);
    gfx::blitBitmapFlags(*bmp, *dest, 8, 8, frame, 0, 0, 0);
  }
  // Extreme coordinates where adding the frame size would leave the int range; nothing may be
  // drawn.
  gfx::blitBitmap(*bmp, *dest, 8, 8, 0, INT32_MIN, INT32_MAX, false);
  gfx::blitBitmapFlags(*bmp, *dest, 8, 8, 0, INT32_MAX, INT32_MIN, gfx::FlipVertical);
  EXPECT_EQ(pixels(*dest), std::vector<uint16_t>(64, 0x2222));
}
