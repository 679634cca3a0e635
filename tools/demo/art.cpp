/*
 * Implements 4-bit indexed images, the text-grid art reader and glyph text drawing. parseArt turns
 * text into named images by mapping each character through a legend. loadArt adds the file reading
 * and puts the path in front of any error. glyphsFrom collects the single-character "glyph X"
 * images into a GlyphSet, which drawText, textWidth and renderGlyph then draw with. All drawing
 * goes through set, which ignores pixels outside the image, so glyphs, pastes and rectangles may
 * hang over the edges.
 */
#include "demo/art.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace demo {

void Indexed::fillRect(int x0, int y0, int x1, int y1, uint8_t c) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) set(x, y, c);
}

// A one-pixel outline on the edges of the same half-open box as fillRect, so the right edge is
// column x1 - 1 and the bottom edge is row y1 - 1.
void Indexed::frameRect(int x0, int y0, int x1, int y1, uint8_t c) {
  for (int x = x0; x < x1; ++x) {
    set(x, y0, c);
    set(x, y1 - 1, c);
  }
  for (int y = y0; y < y1; ++y) {
    set(x0, y, c);
    set(x1 - 1, y, c);
  }
}

// Colour 0 in src is skipped, so it acts as transparent and keeps whatever is already underneath.
void Indexed::paste(const Indexed& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy)
    for (int sx = 0; sx < src.width; ++sx)
      if (uint8_t c = src.at(sx, sy)) set(x + sx, y + sy, c);
}

// Builds a mirrored copy first and then pastes it, so the transparency rule is the same as in
// paste.
void Indexed::pasteMirrored(const Indexed& src, int x, int y) { paste(src.mirrored(), x, y); }

Indexed Indexed::mirrored() const {
  Indexed out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.set(width - 1 - x, y, at(x, y));
  return out;
}

// Source pixels outside this image read as 0, so a crop that reaches past the edges is padded with
// colour 0.
Indexed Indexed::cropped(int x, int y, int w, int h) const {
  Indexed out(w, h);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) out.set(xx, yy, at(x + xx, y + yy));
  return out;
}

uint8_t Indexed::maxColour() const {
  uint8_t m = 0;
  for (uint8_t c : px) m = std::max(m, c);
  return m;
}

const Indexed& ArtFile::get(const std::string& name) const {
  auto it = images.find(name);
  if (it == images.end()) throw std::runtime_error("missing image '" + name + "'");
  return it->second;
}

std::optional<ArtFile> parseArt(std::string_view text, std::string& error) {
  ArtFile art;
  // -1 marks a character with no colour, and any such character in a row makes the image fail. '.'
  // starts as 0 but can be redefined by a legend line.
  int legend[256];
  std::fill(std::begin(legend), std::end(legend), -1);
  legend[uint8_t('.')] = 0;
  std::string current;
  std::vector<std::string> rows;
  int lineNo = 0;
  // Stores the open image, if there is one. The width is that of the longest row, and shorter rows
  // keep colour 0 on the right. An image with the same name as an earlier one replaces it.
  auto finish = [&]() -> bool {
    if (current.empty()) return true;
    size_t w = 0;
    for (const auto& r : rows) w = std::max(w, r.size());
    Indexed img(int(w), int(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x) {
        int c = legend[uint8_t(rows[y][x])];
        if (c < 0) {
          error = "image '" + current + "': character '" + std::string(1, rows[y][x]) +
                  "' is not in the legend";
          return false;
        }
        img.set(int(x), int(y), uint8_t(c));
      }
    art.images[current] = std::move(img);
    current.clear();
    rows.clear();
    return true;
  };
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // While an image is open, every non-blank line is a row, even one that starts with ';' or
    // "legend". Only a blank line closes the image.
    if (!current.empty()) {
      if (line.empty()) {
        if (!finish()) return std::nullopt;
      } else {
        rows.push_back(line);
      }
      continue;
    }
    if (line.empty() || line[0] == ';') continue;
    if (line.rfind("legend ", 0) == 0) {
      std::istringstream ls(line.substr(7));
      std::string ch;
      int n = -1;
      // For example, "legend # 5" gives ch "#" and n 5. A colour above 15 is rejected because
      // images hold 4-bit colours.
      ls >> ch >> n;
      if (ch.size() != 1 || n < 0 || n > 15) {
        error = "line " + std::to_string(lineNo) + ": bad legend";
        return std::nullopt;
      }
      legend[uint8_t(ch[0])] = n;
    } else if (line.rfind("image ", 0) == 0) {
      // The name is the whole rest of the line, spaces included, so "image glyph A" is named
      // "glyph A".
      current = line.substr(6);
      if (current.empty()) {
        error = "line " + std::to_string(lineNo) + ": image without a name";
        return std::nullopt;
      }
    } else {
      error = "line " + std::to_string(lineNo) + ": expected legend, image or comment";
      return std::nullopt;
    }
  }
  // Closes the last image even when the text does not end with a blank line.
  if (!finish()) return std::nullopt;
  return art;
}

std::optional<std::string> readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::optional<ArtFile> loadArt(const std::string& path, std::string& error) {
  auto text = readText(path);
  if (!text) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  auto art = parseArt(*text, error);
  if (!art) error = path + ": " + error;
  return art;
}

const Indexed* GlyphSet::find(char c) const {
  auto it = glyphs.find(c);
  return it == glyphs.end() ? nullptr : &it->second;
}

// Only names exactly seven characters long qualify: "glyph " followed by one character, which
// becomes the key.
GlyphSet glyphsFrom(const ArtFile& art) {
  GlyphSet set;
  for (const auto& [name, img] : art.images)
    if (name.size() == 7 && name.rfind("glyph ", 0) == 0) set.glyphs[name[6]] = img;
  return set;
}

namespace {

// Width of a glyph's ink (1 + rightmost inked column), 0 for an empty glyph.
int inkWidth(const Indexed& g) {
  int w = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.at(x, y)) w = std::max(w, x + 1);
  return w;
}

void drawGlyph(Indexed& img, const Indexed& g, int x, int y, const TextStyle& s) {
  auto plot = [&](int gx, int gy, uint8_t c) {
    for (int dy = 0; dy < s.scaleY; ++dy)
      for (int dx = 0; dx < s.scaleX; ++dx) img.set(x + gx * s.scaleX + dx, y + gy * s.scaleY + dy, c);
  };
  auto inked = [&](int gx, int gy) {
    // Bold also inks the pixel to the right of each inked pixel. This is why the loops below run
    // one column past the glyph's width.
    return g.at(gx, gy) != 0 || (s.bold && gx > 0 && g.at(gx - 1, gy) != 0);
  };
  int w = g.width + (s.bold ? 1 : 0);
  // The shadow is drawn first, offset by one unscaled pixel right and down, so the ink drawn after
  // it covers any overlap.
  if (s.shadow >= 0) {
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < w; ++gx)
        if (inked(gx, gy)) {
          for (int dy = 0; dy < s.scaleY; ++dy)
            for (int dx = 0; dx < s.scaleX; ++dx)
              img.set(x + gx * s.scaleX + dx + 1, y + gy * s.scaleY + dy + 1, uint8_t(s.shadow));
        }
  }
  for (int gy = 0; gy < g.height; ++gy)
    for (int gx = 0; gx < w; ++gx)
      if (inked(gx, gy)) plot(gx, gy, s.ink);
}

// For example, a glyph with ink width 4, drawn bold at scaleX 2 with a shadow and spacing 1,
// advances (4 + 1) * 2 + 1 + 1 = 12. Trailing empty columns of a glyph do not count toward the
// advance.
int advance(const Indexed* g, const TextStyle& s) {
  if (!g) return 3 * s.scaleX + s.spacing;  // a blank
  int w = inkWidth(*g) + (s.bold ? 1 : 0);
  return w * s.scaleX + (s.shadow >= 0 ? 1 : 0) + s.spacing;
}

}  // namespace

int drawText(Indexed& img, const GlyphSet& glyphs, std::string_view text, int x, int y,
             const TextStyle& style) {
  for (char c : text) {
    const Indexed* g = glyphs.find(c);
    if (g) drawGlyph(img, *g, x, y, style);
    x += advance(g, style);
  }
  return x;
}

int textWidth(const GlyphSet& glyphs, std::string_view text, const TextStyle& style) {
  int w = 0;
  for (char c : text) w += advance(glyphs.find(c), style);
  // Takes off the spacing after the last character. Two unknown characters at scale 1 with spacing
  // 1 give 4 + 4 - 1 = 7.
  return text.empty() ? 0 : w - style.spacing;
}

Indexed renderGlyph(const GlyphSet& glyphs, char c, int cellW, int cellH, int x, int y,
                    const TextStyle& style) {
  Indexed cell(cellW, cellH);
  if (const Indexed* g = glyphs.find(c)) drawGlyph(cell, *g, x, y, style);
  return cell;
}

}  // namespace demo
