#include "gfx/font.h"

#include <algorithm>

#include "gfx/bitmap.h"

namespace gfx {

std::unique_ptr<Font> buildFont(std::span<const uint8_t> data, int glyphWidth, int glyphHeight,
                                int planes, int8_t first, int8_t last, int8_t spacing,
                                int colourShift, const Palette16& palette) {
  auto font = std::make_unique<Font>();
  font->glyphWidth = glyphWidth;
  font->glyphHeight = glyphHeight;
  font->first = first;
  font->spacing = spacing;
  const int count = int(last) - int(first) + 1;
  // A range that ends before it starts holds no glyph (and drawText then draws nothing).
  font->glyphCount = count > 0 ? count : 0;
  font->widths.assign(size_t(font->glyphCount), 0);
  if (count <= 0 || glyphWidth <= 0 || glyphWidth > 16384) return font;
  font->surface = platform::Surface::create(glyphWidth * count, glyphHeight);
  if (!font->surface) return font;
  platform::LockedPixels px;
  if (!font->surface->lock(px)) return font;
  const PlanarLayout layout(glyphWidth, glyphHeight, planes);
  const int64_t glyphBytes = layout.frameBytes();
  auto* base = reinterpret_cast<uint8_t*>(px.pixels);
  for (int i = 0; i < count; ++i) {
    const int64_t start = PlanarLayout::saturatingMul(i, glyphBytes);
    int used = 0;
    for (int y = 0; y < glyphHeight; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(base + int64_t(y) * px.pitchBytes) +
                  int64_t(i) * glyphWidth;
      for (int x = 0; x < glyphWidth; ++x) {
        const uint32_t n = layout.colour(data, start, x, y, 31);
        row[x] = palette[(n + uint32_t(colourShift)) & 15];
        if (n != 0 && x + 1 > used) used = x + 1;
      }
    }
    // The used width counts from the cell's left edge, empty leading columns included.
    font->widths[size_t(i)] = uint8_t(used);
  }
  font->surface->unlock();
  const Rgb565 key = palette[unsigned(colourShift) & 15];
  font->surface->setColorKey(key, key);
  return font;
}

void drawText(const Font& font, platform::Surface& dest, int destWidth, int destHeight,
              std::string_view text, int x, int y) {
  if (font.glyphCount <= 0) return;
  // A glyph reaching outside the destination is dropped whole rather than cut; its
  // advance still counts, so the rest of the line stays where it belongs.
  const int64_t limitW = std::min(destWidth, dest.width());
  const int64_t limitH = std::min(destHeight, dest.height());
  const int magnitude = font.spacing < 0 ? -font.spacing : 0;
  int64_t pen = x;
  for (char ch : text) {
    const int c = int8_t(ch);
    // Remainder of a division rounding towards zero: codes below `first` give a negative
    // r and draw as blanks; codes past the last glyph wrap round.
    const int r = (c - font.first) % font.glyphCount;
    if (r < 0) {
      pen += font.glyphWidth / 3 + magnitude;
    } else {
      const int w = size_t(r) < font.widths.size() ? font.widths[size_t(r)] : 0;
      if (font.surface && w > 0 && pen >= 0 && y >= 0 && pen + w <= limitW &&
          int64_t(y) + font.glyphHeight <= limitH) {
        const int left = r * font.glyphWidth;
        dest.blit(int(pen), y, *font.surface, {left, 0, left + w, font.glyphHeight}, true);
      }
      pen += w;
    }
    if (font.spacing > 0) pen += font.spacing;
  }
}

}  // namespace gfx
