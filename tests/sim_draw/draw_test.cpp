// The level view: terrain window, objects, Wumpkins, countdown digits and map dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <vector>

#include "sim/scene.h"

using namespace sim;
using simtest::Scene;

namespace {

// The back buffer is filled with this, so any pixel the view did not write still reads it.
constexpr uint16_t kUntouched = 0x5555;

// A back buffer larger than the screen, so that drawing past the 320 x 160 view shows
// up even where the surface itself would not clip it.
std::unique_ptr<platform::Surface> bigBackBuffer() {
  auto s = platform::Surface::create(400, 300);
  s->fill(platform::Rect{0, 0, 400, 300}, kUntouched);
  return s;
}

// Scene's palette makes entries 8 to 15 differ, so the colour number can be read back from a
// pixel.
uint16_t colourOf(int paletteIndex) { return gfx::levelPalette()[size_t(paletteIndex)]; }

// A Box starts inverted, so the box of a colour that was never drawn stays at INT_MAX / INT_MIN
// and equals no real box.
struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
  bool operator==(const Box&) const = default;
};
Box boxOf(const platform::Surface& s, uint16_t colour) {
  Box b;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y) == colour) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// The terrain pixel at column x holds x + 1. At scroll 640, view column 0 shows 641 and column 319
// shows 960. The cleared block 700..709 x 40..49 lands at view 60..69.
TEST(LevelView, TerrainWindowIsCopiedWithEmptyAsBlack) {
  Scene wd;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 1600; ++x) wd.level.terrain->setPixel(x, y, uint16_t(x + 1));
  wd.fill(700, 40, 710, 50, 0);
  auto bb = bigBackBuffer();
  drawLevelView(wd.level, *bb, 640);
  EXPECT_EQ(bb->pixel(0, 0), 641);
  EXPECT_EQ(bb->pixel(319, 159), 960);
  EXPECT_EQ(bb->pixel(65, 45), 0) << "empty terrain is drawn black";
  EXPECT_EQ(bb->pixel(320, 0), kUntouched);
  EXPECT_EQ(bb->pixel(0, 160), kUntouched);
}

// The image's left edge is x - width / 2 and its bottom row is the feet row, so a 16 x 10 walker
// at (100, 100) covers 92..107 x 91..100. Facing right picks the slot with the low bit set.
// Digging is drawn 2 rows lower and Exploding 7 lower, so the 32-row Exploding image tops at 100 +
// 1 - 32 + 7 = 76.
TEST(LevelView, WumpkinImageBySlotAndStateOffsets) {
  struct Case {
    int32_t state;
    bool right;
    int slot;
    Box box;  // for feet at (100, 100), scroll 0
  };
  const Case cases[] = {
      {Walking, true, 1, {92, 91, 107, 100}},
      {Walking, false, 0, {92, 91, 107, 100}},
      {Mining, true, 11, {92, 88, 107, 100}},
      {Blocking, true, 15, {92, 91, 107, 100}},   // one image for both facings
      {OhNo, false, 35, {92, 91, 107, 100}},
      {Digging, true, 13, {92, 89, 107, 102}},    // two rows lower
      {Exploding, true, 37, {84, 76, 115, 107}},  // seven rows lower, 32 wide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    Scene wd;
    Wumpkin* w = wd.add(100, 100, c.state, c.right);
    w->frame = 0;
    auto bb = bigBackBuffer();
    drawLevelView(wd.level, *bb, 0);
    EXPECT_EQ(boxOf(*bb, colourOf(simtest::slotColour(c.slot))), c.box);
  }
}

TEST(LevelView, FrameMinusOneShowsFrameZero) {
  Scene wd;
  // Slot 1 gets eight frames in colours 9 to 15 and then 1, so the colour at a pixel names the
  // frame that was drawn.
  gfx::mainData().creatures.slots[1] = simtest::solidFrames(16, 10, {9, 10, 11, 12, 13, 14, 15, 1});
  Wumpkin* w = wd.add(100, 100, Walking);
  for (const auto& [frame, colour] : std::map<int32_t, int>{{-1, 9}, {0, 9}, {3, 12}, {7, 1}}) {
    w->frame = frame;
    auto bb = bigBackBuffer();
    drawLevelView(wd.level, *bb, 0);
    EXPECT_EQ(bb->pixel(100, 95), colourOf(colour)) << frame;
  }
}

// Scroll 640 puts object 3 at view (10, 50) and object 7 at (60, 20), both 16 x 16 in frame 1's
// colour 10. Terrain fills only rows 0..29, so OnlyOnTerrain object 7 shows rows 20..29. Together
// with object 3's rows 50..65, the box is 10..75 x 20..65.
TEST(LevelView, ObjectsUnderWumpkinsWithTheirDrawFlags) {
  Scene wd;
  wd.fill(640, 0, 1600, 30, 0x2222);  // terrain only in the top rows of the view
  level::ObjectType type;
  type.bitmap = simtest::solidFrames(16, 16, {9, 10});
  auto place = [&](int slot, int x, int y, uint32_t flags, const level::ObjectType* t) {
    auto o = std::make_unique<level::LevelObject>();
    o->type = t;
    o->frame = 1;
    o->x = x;
    o->y = y;
    o->drawFlags = flags;
    wd.level.objects[size_t(slot)] = std::move(o);
  };
  place(3, 650, 50, 0, &type);                     // plain, keyed
  place(7, 700, 20, gfx::OnlyOnTerrain, &type);    // straddles the terrain's lower edge
  place(9, 750, 50, 0, nullptr);                   // no type: nothing
  // At view x 22 the Wumpkin's image covers 14..29 x 56..65, on top of object 3.
  Wumpkin* w = wd.add(662, 65, Walking);  // over part of the first object
  w->frame = 0;
  auto bb = bigBackBuffer();
  drawLevelView(wd.level, *bb, 640);

  EXPECT_EQ(boxOf(*bb, colourOf(10)), (Box{10, 20, 75, 65}));
  EXPECT_EQ(bb->pixel(10, 50), colourOf(10));
  EXPECT_EQ(bb->pixel(18, 65), colourOf(simtest::slotColour(1))) << "Wumpkin over object";
  EXPECT_EQ(bb->pixel(60, 29), colourOf(10));
  EXPECT_EQ(bb->pixel(60, 30), 0) << "OnlyOnTerrain leaves empty terrain alone";
  EXPECT_EQ(bb->pixel(115, 55), 0);
}

// Scroll 320 with terrain everywhere. Every Wumpkin carries bombCountdown 40, so a digit is drawn
// 8 rows above each image.
TEST(LevelView, ClippedToTheViewAndNeverOverThePanel) {
  Scene wd;
  wd.fill(0, 0, 1600, 160, 0x2222);
  const int scroll = 320;
  struct Place {
    uint32_t x, y;
    int32_t state;
  };
  const Place places[] = {
      {scroll + 2, 50, Walking},       // left edge
      {scroll + 318, 50, Walking},     // right edge, countdown digit past it
      {scroll + 100, 165, Walking},    // feet below the view
      {scroll + 150, 3, Walking},      // head above it
      {scroll + 310, 159, Exploding},  // bottom right corner
      {scroll - 5, 100, Walking},      // just left of the view
      {scroll + 325, 100, Walking},    // just right of it
  };
  std::vector<Wumpkin*> ws;
  for (const Place& p : places) {
    Wumpkin* w = wd.add(p.x, p.y, p.state);
    w->frame = 0;
    w->bombCountdown = 40;
    ws.push_back(w);
  }
  auto bb = bigBackBuffer();
  drawLevelView(wd.level, *bb, scroll);

  const uint16_t walker = colourOf(simtest::slotColour(1));
  // The left-edge walker spans view -6..9 and is clipped to 0..9, so column 10 shows terrain.
  EXPECT_EQ(bb->pixel(0, 50), walker);
  EXPECT_EQ(bb->pixel(9, 50), walker);
  EXPECT_EQ(bb->pixel(10, 50), 0x2222);
  EXPECT_EQ(bb->pixel(319, 50), walker);
  // The right-edge walker at view 318 has its image top at 50 + 1 - 10 = 41, so its digit occupies
  // rows 33..40 from column 318. Countdown 40 shows digit frame 2, drawn in colour 3.
  EXPECT_EQ(bb->pixel(319, 33), colourOf(3)) << "countdown digit, clipped";
  EXPECT_EQ(bb->pixel(100, 159), walker);
  EXPECT_EQ(bb->pixel(150, 0), walker);

  const uint16_t dot = gfx::currentPalette()[3];
  auto isDot = [&](int x, int y) {
    for (const Wumpkin* w : ws)
      if (x >= int(w->x / 8 + 2) && x < int(w->x / 8 + 4) && y >= int(w->y / 4 + 196) &&
          y < int(w->y / 4 + 198))
        return true;
    return false;
  };
  // Outside the 320 x 160 view only map dots may change. Each dot is 2 x 2 at (x / 8 + 2, y / 4 +
  // 196), including dots for Wumpkins outside the view.
  for (int y = 0; y < bb->height(); ++y)
    for (int x = 0; x < bb->width(); ++x) {
      if (x < 320 && y < 160) continue;
      if (isDot(x, y)) {
        EXPECT_EQ(bb->pixel(x, y), dot) << x << "," << y;
      } else {
        ASSERT_EQ(bb->pixel(x, y), kUntouched) << "drawn outside the view at " << x << "," << y;
      }
    }
}

// The digit is read at (100, 83) before each update: the feet column, 8 rows above the image top
// of 91. The expected 14-then-16 counts match frame 5 - (countdown + 15) / 16 for countdowns 78
// down to 1. So 78..65 give frame 0, 64..49 give 1, 16..1 give 4, and 0 shows no digit.
TEST(LevelView, CountdownDigitFramesOverTheWholeCountdown) {
  Scene wd;
  wd.fill(0, 101, 1600, 160);
  Wumpkin* w = wd.addWithSkill(100, 100, Blocking);
  assignSkill(w, Exploding);
  std::vector<int> shown;
  for (int tick = 0; tick <= 78; ++tick) {
    auto bb = bigBackBuffer();
    drawLevelView(wd.level, *bb, 0);
    const uint16_t p = bb->pixel(100, 83);  // the digit's top-left: feet column, 8 above the image
    int frame = -1;
    for (int f = 0; f < 6; ++f)
      if (p == colourOf(f + 1)) frame = f;
    shown.push_back(frame);
    wd.update(w);
  }
  std::vector<int> expected;
  expected.insert(expected.end(), 14, 0);
  for (int f = 1; f <= 4; ++f) expected.insert(expected.end(), 16, f);
  expected.push_back(-1);  // countdown over: no digit
  EXPECT_EQ(shown, expected);
}

TEST(LevelView, MapDotsInEntryThreeOfTheCurrentPalette) {
  struct Case {
    uint32_t x, y;
    int left, top;
  };
  // For (1599, 159) the dot corner is 1599 / 8 + 2 = 201 and 159 / 4 + 196 = 235; (803, 77) gives
  // 102 and 215.
  for (const Case c : {Case{1599, 159, 201, 235}, Case{0, 0, 2, 196}, Case{803, 77, 102, 215}}) {
    Scene wd;
    wd.add(c.x, c.y, Walking);
    auto bb = bigBackBuffer();
    drawLevelView(wd.level, *bb, 0);
    const uint16_t dot = gfx::currentPalette()[3];
    EXPECT_EQ(boxOf(*bb, dot), (Box{c.left, c.top, c.left + 1, c.top + 1})) << c.x;
  }
  Scene wd;
  wd.add(1599, 159, Walking);
  gfx::Palette16 other{};
  other[3] = 0x1357;
  // Dots take entry 3 of whichever palette is current. nullptr is handed back to setCurrentPalette
  // before the check.
  gfx::setCurrentPalette(&other);
  auto bb = bigBackBuffer();
  drawLevelView(wd.level, *bb, 0);
  gfx::setCurrentPalette(nullptr);
  EXPECT_EQ(bb->pixel(202, 236), 0x1357);
}

TEST(LevelView, WumpkinsAboveTheLevelAreNotDrawnFarAway) {
  // A Wumpkin that stepped above row 0 has a wrapped row until its next update.
  Scene wd;
  Wumpkin* w = wd.add(500, 0, Walking);
  w->y = uint32_t(-2);
  w->bombCountdown = 10;
  auto bb = bigBackBuffer();
  drawLevelView(wd.level, *bb, 320);
  // Nothing may land anywhere below the view, dot rows included.
  for (int y = 160; y < 300; ++y)
    for (int x = 0; x < 400; ++x) ASSERT_EQ(bb->pixel(x, y), kUntouched) << x << "," << y;
}

// Releasing clears every creature slot and the countdown digits. A Scene made afterwards loads
// them again, so they are released once more. With no animations, (100, 95) keeps the black of
// empty terrain.
TEST(LevelView, ReleaseCreatureAnimationsEmptiesEverySlot) {
  simtest::loadTestAnimations();
  releaseCreatureAnimations();
  for (const auto& slot : gfx::mainData().creatures.slots) EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(gfx::mainData().gui.countdownDigits, nullptr);
  Scene wd;  // drawing without animations draws no Wumpkin
  releaseCreatureAnimations();
  wd.add(100, 100, Walking);
  auto bb = bigBackBuffer();
  drawLevelView(wd.level, *bb, 0);
  EXPECT_EQ(bb->pixel(100, 95), 0);
  gfx::resetPalettes();
}

}  // namespace
