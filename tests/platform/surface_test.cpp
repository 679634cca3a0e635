/*
 * Tests Surface blits, which are clipped to both the source and the destination and can skip
 * colour-keyed pixels. Also tests nearest-pixel stretch blits and clipped fills, all checked by
 * reading pixels back.
 */
#include <gtest/gtest.h>

#include "platform/surface.h"

using platform::Rect;
using platform::Surface;

TEST(Surface, BlitClipsToBothSurfacesAndHonoursKey) {
  auto src = Surface::create(4, 4);
  auto dst = Surface::create(6, 6);
  ASSERT_TRUE(src && dst);
  src->fill({0, 0, 4, 4}, 0x1234);
  src->setPixel(1, 1, 0);
  // Key value 0 matches the pixel just set at (1, 1), so blits whose last argument is true skip
  // it.
  src->setColorKey(0, 0);
  dst->fill({0, 0, 6, 6}, 0xFFFF);
  // Placed at (4, -2): only columns 0..1 and rows 2..3 of the source land.
  ASSERT_TRUE(dst->blit(4, -2, *src, {0, 0, 4, 4}, true));
  EXPECT_EQ(dst->pixel(4, 0), 0x1234);
  EXPECT_EQ(dst->pixel(5, 1), 0x1234);
  EXPECT_EQ(dst->pixel(3, 0), 0xFFFF);
  // Destination row 2 would take source row 4, which lies past the source's four rows.
  EXPECT_EQ(dst->pixel(4, 2), 0xFFFF);
  // A keyed pixel leaves the destination as it was.
  dst->fill({0, 0, 6, 6}, 0xFFFF);
  dst->blit(0, 0, *src, {0, 0, 4, 4}, true);
  EXPECT_EQ(dst->pixel(1, 1), 0xFFFF);
  dst->blit(0, 0, *src, {0, 0, 4, 4}, false);
  EXPECT_EQ(dst->pixel(1, 1), 0);
  // Wholly outside, and inverted rectangles, draw nothing.
  dst->fill({0, 0, 6, 6}, 0xFFFF);
  dst->blit(100, 100, *src, {0, 0, 4, 4}, false);
  // Rectangles run from corner to corner, so {3, 3, 1, 1} is inverted and draws nothing.
  dst->blit(0, 0, *src, {3, 3, 1, 1}, false);
  // A 4-wide source placed at x -10 ends at -6, left of the destination.
  dst->blit(-10, 0, *src, {0, 0, 4, 4}, false);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dst->pixel(x, y), 0xFFFF);
}

TEST(Surface, StretchBlitNearestAndFillClipped) {
  auto src = Surface::create(4, 2);
  auto dst = Surface::create(2, 1);
  src->fill({0, 0, 2, 2}, 1);
  src->fill({2, 0, 4, 2}, 2);
  // Halving 4 columns to 2, destination x 0 samples source x 0 (colour 1) and destination x 1
  // samples source x 2 (colour 2).
  dst->stretchBlit({0, 0, 2, 1}, *src);
  EXPECT_EQ(dst->pixel(0, 0), 1);
  EXPECT_EQ(dst->pixel(1, 0), 2);
  // A rectangle reaching far past every edge is clipped to the surface, not refused.
  dst->fill({-5, -5, 50, 50}, 7);
  EXPECT_EQ(dst->pixel(1, 0), 7);
}
