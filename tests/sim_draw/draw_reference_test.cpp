// The level view against a plain reference that places, clips and draws every pixel of
// every image on its own: whole back buffers (row padding included) must match for
// random scenes at each edge of the view, under every draw flag.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "sim/scene.h"

using namespace sim;

namespace {

constexpr int kViewW = 320, kViewH = 160;

// One image drawn pixel by pixel, clipped to the view and the surface. flags < 0 is the
// plain colour-keyed draw.
void referenceImage(const gfx::Bitmap& bmp, int frame, int64_t x, int64_t y, int64_t flags,
                    platform::Surface& dest) {
  if (!bmp.surface || frame < 0 || frame >= bmp.frames) return;
  const bool flip = flags > 0 && (flags & gfx::FlipVertical);
  for (int r = 0; r < bmp.height; ++r)
    for (int c = 0; c < bmp.width; ++c) {
      const int64_t px = x + c, py = y + r;
      if (px < 0 || py < 0 || px >= std::min(kViewW, dest.width()) ||
          py >= std::min(kViewH, dest.height()))
        continue;
      const uint16_t S = bmp.surface->pixel(frame * bmp.width + c, flip ? bmp.height - 1 - r : r);
      const uint16_t D = dest.pixel(int(px), int(py));
      if (S == 0) continue;
      if (flags > 0 && (flags & gfx::NoOverwrite) && D != 0) continue;
      if (flags > 0 && (flags & gfx::OnlyOnTerrain) && D == 0) continue;
      dest.setPixel(int(px), int(py), flags > 0 && (flags & gfx::Erase) ? 0 : S);
    }
}

void referenceView(const level::Level& level, platform::Surface& dest, int scrollX) {
  for (int y = 0; y < std::min(kViewH, dest.height()); ++y)
    for (int x = 0; x < std::min(kViewW, dest.width()); ++x)
      if (scrollX + x >= 0 && scrollX + x < level::kLevelWidth)
        dest.setPixel(x, y, level.terrain->pixel(scrollX + x, y));
  for (const auto& o : level.objects)
    if (o && o->type && o->type->bitmap)
      referenceImage(*o->type->bitmap, o->frame, int64_t(o->x) - scrollX, o->y,
                     o->drawFlags == 0 ? -1 : int64_t(o->drawFlags), dest);
  const auto& data = gfx::mainData();
  for (const Wumpkin& w : level.creatures) {
    const auto& slot = data.creatures.slots[size_t(w.facingRight ? w.state | 1 : w.state)];
    if (!slot) continue;
    int64_t top = int64_t(int32_t(w.y)) + 1 - slot->height;
    if (w.state == Digging) top += 2;
    if (w.state == Exploding) top += 7;
    referenceImage(*slot, w.frame == -1 ? 0 : w.frame,
                   int64_t(w.x) - slot->width / 2 - scrollX, top, -1, dest);
    if (w.bombCountdown != 0)
      referenceImage(*data.gui.countdownDigits, 5 - (w.bombCountdown + 15) / 16,
                     int64_t(w.x) - scrollX, top - 8, -1, dest);
  }
  for (const Wumpkin& w : level.creatures)
    dest.fill({int(w.x / 8 + 2), int(w.y / 4 + 196), int(w.x / 8 + 4), int(w.y / 4 + 198)},
              gfx::currentPalette()[3]);
}

// About a third of the pixels 0 (transparent in an image, empty in the terrain).
uint16_t randomPixel(std::mt19937& rng) {
  return rng() % 3 == 0 ? 0 : uint16_t(1 + rng() % 0xFFFF);
}

std::unique_ptr<gfx::Bitmap> randomBitmap(int width, int height, int frames, std::mt19937& rng) {
  auto bmp = std::make_unique<gfx::Bitmap>();
  bmp->surface = platform::Surface::create(width * frames, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * frames; ++x) bmp->surface->setPixel(x, y, randomPixel(rng));
  bmp->surface->setColorKey(0, 0);
  bmp->frames = frames;
  bmp->width = width;
  bmp->height = height;
  return bmp;
}

std::vector<uint16_t> rawPixels(const platform::Surface& s) {
  return {s.data(), s.data() + size_t(s.strideInPixels()) * size_t(s.height())};
}

TEST(LevelViewReference, WholeBackBufferMatchesPixelByPixelDrawing) {
  struct Case {
    int scrollX, width, height, extraPitch;
  };
  const Case cases[] = {
      {0, 320, 240, 0},     // the left end of the level
      {1280, 320, 240, 3},  // the right end, padded rows
      {613, 400, 300, 5},   // a surface larger than the screen: only the view is drawn on
      {1300, 320, 240, 0},  // past the right end: the columns beyond the level stay as they were
      {-9, 200, 100, 1},    // before the left end, on a surface smaller than the view
  };
  simtest::Scene scene;  // its level, and the animation slots while it lives
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(testing::Message() << "scroll " << c.scrollX << " seed " << seed);
      std::mt19937 rng(seed);
      auto& data = gfx::mainData();
      for (const gfx::CreatureImageSpec& s : gfx::kCreatureImages)
        data.creatures.slots[size_t(s.slot)] = randomBitmap(s.width, s.height, s.frames, rng);
      data.gui.countdownDigits = randomBitmap(8, 8, 6, rng);

      level::Level& lv = scene.level;
      // The terrain columns in view; the rest stays empty.
      lv.terrain->fill({0, 0, level::kLevelWidth, level::kLevelHeight}, 0);
      const int x0 = std::max(c.scrollX, 0), x1 = std::min(c.scrollX + kViewW, level::kLevelWidth);
      for (int y = 0; y < level::kLevelHeight; ++y)
        for (int x = x0; x < x1; ++x) lv.terrain->setPixel(x, y, randomPixel(rng));
      // Widths off the eight-pixel blocks of the blits as well as on them.
      const int widths[] = {5, 13, 16, 37};
      level::ObjectType types[4];
      for (int i = 0; i < 4; ++i)
        types[i].bitmap = randomBitmap(widths[i], 3 + int(rng() % 30), 3, rng);
      for (auto& o : lv.objects) {
        o.reset();
        if (rng() % 8 == 0) continue;
        o = std::make_unique<level::LevelObject>();
        o->type = &types[rng() % 4];
        o->frame = int32_t(rng() % 3);
        o->x = c.scrollX - 50 + int32_t(rng() % 420);
        o->y = -40 + int32_t(rng() % 220);
        o->drawFlags = rng() % 16;
      }
      lv.creatures.clear();
      for (int i = 0; i < 60; ++i) {
        Wumpkin& w = lv.creatures.emplace_back();
        w.x = uint32_t(std::max(0, c.scrollX - 40 + int(rng() % 400)));
        w.y = rng() % 10 == 0 ? uint32_t(-int(rng() % 4)) : rng() % 200;  // some above row 0
        w.state = int32_t(rng() % 38);
        w.facingRight = rng() % 2;
        w.frame = int32_t(rng() % 10) - 1;  // -1 draws frame 0; past the last draws nothing
        w.bombCountdown = rng() % 2 ? rng() % 79 : 0;
      }

      platform::surfaceFaults().extraPitch = c.extraPitch;
      auto drawn = platform::Surface::create(c.width, c.height);
      auto expected = platform::Surface::create(c.width, c.height);
      platform::surfaceFaults().extraPitch = 0;
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
          const uint16_t p = randomPixel(rng);
          drawn->setPixel(x, y, p);
          expected->setPixel(x, y, p);
        }
      drawLevelView(lv, *drawn, c.scrollX);
      referenceView(lv, *expected, c.scrollX);
      const std::vector<uint16_t> a = rawPixels(*drawn), b = rawPixels(*expected);
      ASSERT_EQ(a.size(), b.size());
      for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "at " << i % size_t(drawn->strideInPixels()) << ","
                              << i / size_t(drawn->strideInPixels());
      lv.objects = {};
    }
  }
}

}  // namespace
