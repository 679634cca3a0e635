// A blit whose source rectangle starts to the right of its destination column, in the
// destination's first row: a terrain piece drawn at x < 0 in row 0, or a later frame of
// a bitmap near the left edge. The row pointer once stepped back before the pixels.
#include <gtest/gtest.h>

#include "platform/surface.h"

namespace {

TEST(SurfaceBlit, ASourceRightOfItsDestinationInTheFirstRowStaysInside) {
  auto src = platform::Surface::create(32, 4);
  auto dest = platform::Surface::create(16, 4);
  ASSERT_TRUE(src && dest);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 32; ++x) src->setPixel(x, y, uint16_t(0x100 * y + x + 1));
  src->setColorKey(0, 0);
  for (bool keyed : {false, true}) {
    SCOPED_TRACE(keyed);
    dest->fill({0, 0, 16, 4}, 0);
    // Source columns 20 to 27 drawn at x = -3: columns 23 to 27 land in 0 to 4.
    ASSERT_TRUE(dest->blit(-3, 0, *src, {20, 0, 28, 4}, keyed));
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) EXPECT_EQ(dest->pixel(x, y), src->pixel(23 + x, y)) << x << "," << y;
      EXPECT_EQ(dest->pixel(5, y), 0);
    }
  }
}

}  // namespace
