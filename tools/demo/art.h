#pragma once
// The building blocks of the demo data: images of 4-bit colour numbers, the text-grid
// pixel-art reader, and a few drawing helpers shared by the creature, interface and
// graphics-set painters.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// An image of colour numbers 0..15 (0 = transparent / empty).
struct Indexed {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> px;

  Indexed() = default;
  Indexed(int w, int h, uint8_t fill = 0) : width(w), height(h), px(size_t(w) * h, fill) {}
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t at(int x, int y) const { return inside(x, y) ? px[size_t(y) * width + x] : 0; }
  void set(int x, int y, uint8_t c) {
    if (inside(x, y)) px[size_t(y) * width + x] = c;
  }
  void fillRect(int x0, int y0, int x1, int y1, uint8_t c);  // x1, y1 excluded
  void frameRect(int x0, int y0, int x1, int y1, uint8_t c);
  // Copies the non-zero pixels of src with its top-left at (x, y).
  void paste(const Indexed& src, int x, int y);
  void pasteMirrored(const Indexed& src, int x, int y);
  Indexed mirrored() const;
  Indexed cropped(int x, int y, int w, int h) const;
  uint8_t maxColour() const;
};

// Named images read from a text grid file:
//   ; comment
//   legend CH N        (character CH stands for colour N; '.' is 0 unless redefined)
//   image NAME         (then one row of characters per line, ended by a blank line)
// Rows may be of unequal length: the image is as wide as its longest row, short rows
// are padded with colour 0.
struct ArtFile {
  std::map<std::string, Indexed> images;
  const Indexed& get(const std::string& name) const;  // throws when missing
  bool has(const std::string& name) const { return images.count(name) != 0; }
};
std::optional<ArtFile> parseArt(std::string_view text, std::string& error);
std::optional<ArtFile> loadArt(const std::string& path, std::string& error);
std::optional<std::string> readText(const std::string& path);

// The 5-wide glyphs of our proportional font, 9 rows (7 above the base line, 2 for
// descenders), keyed by character.
struct GlyphSet {
  std::map<char, Indexed> glyphs;
  const Indexed* find(char c) const;
};
GlyphSet glyphsFrom(const ArtFile& art);  // images named "glyph X"

// Text drawn with the glyphs: ink colour, optional shadow colour one pixel right and
// down, horizontal and vertical scale. Returns the pen position after the text.
struct TextStyle {
  uint8_t ink = 1;
  int shadow = -1;  // colour, or -1 for none
  int scaleX = 1;
  int scaleY = 1;
  int spacing = 1;
  bool bold = false;
};
int drawText(Indexed& img, const GlyphSet& glyphs, std::string_view text, int x, int y,
             const TextStyle& style);
int textWidth(const GlyphSet& glyphs, std::string_view text, const TextStyle& style);

// One glyph into a cell of a font image (colour numbers as given by the style).
Indexed renderGlyph(const GlyphSet& glyphs, char c, int cellW, int cellH, int x, int y,
                    const TextStyle& style);

}  // namespace demo
