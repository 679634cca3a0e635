#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/font.h"
#include "writers/planar_writer.h"

using platform::Surface;
using Glyph = std::vector<uint8_t>;

namespace {

constexpr gfx::Palette16 kPalette = {0x0001, 0xD69A, 0x8204, 0x6184, 0x3002, 0x204F, 0x4172, 0x6AD4,
                                     0x9C77, 0xB580, 0x0302, 0x0280, 0x0384, 0x0408, 0x4296, 0xE412};
constexpr uint16_t kBackground = 0x7BEF;

// Glyph i is a solid block of colour `colour` in columns `from` to `from + i % 5`,
// so every glyph has its own used width and can be recognised where it lands.
std::vector<Glyph> blockGlyphs(int count, int w, int h, int from, uint8_t colour) {
  std::vector<Glyph> glyphs;
  for (int i = 0; i < count; ++i) {
    Glyph g(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = from; x <= from + i % 5 && x < w; ++x) g[size_t(y * w + x)] = colour;
    glyphs.push_back(g);
  }
  return glyphs;
}

struct FontCase {
  int w, h, planes;
  char first, last;
  int8_t spacing;
  int shift;
};

std::unique_ptr<gfx::Font> makeFont(const FontCase& c, int from = 0, uint8_t colour = 1) {
  const int count = c.last - c.first + 1;
  return gfx::buildFont(writers::encodeGlyphs(blockGlyphs(count, c.w, c.h, from, colour), c.w, c.h, c.planes),
                        c.w, c.h, c.planes, int8_t(c.first), int8_t(c.last), c.spacing, c.shift, kPalette);
}

// The left edges of the drawn runs of row `y`.
std::vector<int> runStarts(const Surface& s, int y) {
  std::vector<int> starts;
  for (int x = 0; x < s.width(); ++x)
    if (s.pixel(x, y) != kBackground && (x == 0 || s.pixel(x - 1, y) == kBackground)) starts.push_back(x);
  return starts;
}

std::unique_ptr<Surface> canvas() {
  auto s = Surface::create(320, 240);
  s->fill({0, 0, 320, 240}, kBackground);
  return s;
}

}  // namespace

TEST(Font, BuildsGlyphsWidthsAndKey) {
  // Large-font form: 24 x 16, 2 planes, colour shift 14; glyphs use colour 3 from column 2.
  const FontCase large{24, 16, 2, 'A', 'Z', 0, 14};
  auto font = makeFont(large, 2, 3);
  ASSERT_TRUE(font->surface);
  EXPECT_EQ(font->glyphCount, 26);
  EXPECT_EQ(font->surface->width(), 24 * 26);
  EXPECT_EQ(font->surface->height(), 16);
  // Empty leading columns count: the used width runs from the cell's left edge.
  EXPECT_EQ(font->widths[0], 3);
  EXPECT_EQ(font->widths[4], 7);
  // Colour n shows as entry (n + shift) & 15; the key is the entry colour 0 becomes.
  EXPECT_EQ(font->surface->pixel(24 * 1 + 2, 5), kPalette[(3 + 14) & 15]);
  EXPECT_EQ(font->surface->pixel(24 * 1 + 0, 5), kPalette[14]);
  EXPECT_EQ(font->surface->colorKeyLow(), kPalette[14]);
  EXPECT_EQ(font->surface->colorKeyHigh(), kPalette[14]);
  EXPECT_FALSE(font->surface->locked());

  // An empty glyph has used width 0; a range ending before it starts holds no glyph.
  auto empty = gfx::buildFont({}, 8, 10, 1, '!', '~', 1, 15, kPalette);
  EXPECT_EQ(empty->widths, std::vector<uint8_t>(94, 0));
  auto none = gfx::buildFont({}, 8, 10, 1, 'Z', 'A', 1, 15, kPalette);
  EXPECT_EQ(none->glyphCount, 0);
  auto dest = canvas();
  gfx::drawText(*none, *dest, 320, 240, "ABC", 0, 0);
  EXPECT_TRUE(runStarts(*dest, 0).empty());
}

TEST(Font, PenAdvancesByUsedWidthSpacingAndBlanks) {
  struct Case {
    const char* what;
    FontCase font;
    std::string text;
    std::vector<int> starts;  // glyph runs on row 0
    int end;                  // one past the last drawn pixel
  };
  const FontCase small{8, 10, 1, '!', '~', 1, 15};
  const FontCase medium{8, 16, 4, '!', '~', -4, 0};
  const FontCase large{24, 16, 2, 'A', 'Z', 0, 7};
  // Used widths: glyph i is 1 + i % 5 wide. 'A' is glyph 32 of the 94-glyph fonts (width 3).
  const Case cases[] = {
      {"small: a space is 3 pixels", small, "A A", {10, 10 + 3 + 1 + 3}, 20},
      {"medium: a space is 6 pixels", medium, "A A", {10, 10 + 3 + 6}, 22},
      {"large: a space is 8 pixels", large, "A A", {10, 10 + 1 + 8}, 20},
      // Medium glyphs touch: 'A' (3), 'B' (4), 'C' (5), '!' (1) make one run of 13.
      {"medium glyphs touch", medium, "ABC!", {10}, 23},
      {"empty string", small, "", {}, 0},
      // Bytes of 128 and above are blanks too.
      {"high bytes are blanks", small, "A\xC8" "A", {10, 10 + 3 + 1 + 3}, 20},
      // Large fonts draw digits as blanks.
      {"digits blank with the large font", large, "A1A", {10, 10 + 1 + 8}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto font = makeFont(c.font);
    auto dest = canvas();
    gfx::drawText(*font, *dest, 320, 240, c.text, 10, 0);
    EXPECT_EQ(runStarts(*dest, 0), c.starts);
    int end = 0;
    for (int x = 0; x < 320; ++x)
      if (dest->pixel(x, 0) != kBackground) end = x + 1;
    EXPECT_EQ(end, c.end);
  }
}

TEST(Font, RemainderRuleWrapsCodes) {
  // The status font's form: '/' to 'T'; glyph i is recognised by its colour.
  std::vector<Glyph> glyphs;
  for (int i = 0; i < 38; ++i) glyphs.push_back(Glyph(8 * 16, uint8_t(1 + i % 7)));
  auto font = gfx::buildFont(writers::encodeGlyphs(glyphs, 8, 16, 3), 8, 16, 3, '/', 'T', 1, 0, kPalette);
  struct Case {
    char c;
    int glyph;
  };
  // 'a' to 'z' land on glyphs 12 to 37, digits on 1 to 10, ':' on 11.
  for (const Case& c : {Case{'a', 12}, Case{'z', 37}, Case{'0', 1}, Case{'9', 10}, Case{':', 11},
                        Case{'/', 0}, Case{'T', 37}}) {
    SCOPED_TRACE(c.c);
    auto dest = canvas();
    gfx::drawText(*font, *dest, 320, 240, std::string(1, c.c), 0, 0);
    EXPECT_EQ(dest->pixel(0, 0), kPalette[1 + c.glyph % 7]);
  }
  // With 94 glyphs from '!', code 127 wraps to glyph 0 (1 wide; a blank would be 2,
  // the last glyph 4), so the 'A' after it starts at 1 + spacing 1.
  auto small = gfx::buildFont(writers::encodeGlyphs(blockGlyphs(94, 8, 10, 0, 1), 8, 10, 1), 8, 10, 1,
                              '!', '~', 1, 0, kPalette);
  auto dest = canvas();
  gfx::drawText(*small, *dest, 320, 240, "\x7F" "A", 0, 0);
  EXPECT_EQ(runStarts(*dest, 0), (std::vector<int>{0, 2}));
}

TEST(Font, GlyphsLeavingTheDestinationAreDroppedWhole) {
  const FontCase small{8, 10, 1, '!', '~', 1, 15};
  auto font = makeFont(small);
  struct Case {
    int x, y;
    std::vector<int> starts;  // on row max(y, 0)
  };
  // "AAA" at x: glyphs of width 3 at x, x + 4, x + 8.
  for (const Case& c : {Case{312, 0, {312, 316}}, Case{-2, 0, {2, 6}}, Case{0, -1, {}}, Case{0, 231, {}},
                        Case{0, 230, {0, 4, 8}}, Case{-100000, 0, {}}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    auto dest = canvas();
    gfx::drawText(*font, *dest, 320, 240, "AAA", c.x, c.y);
    EXPECT_EQ(runStarts(*dest, std::max(c.y, 0)), c.starts);
  }
}
