#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "gfx/palette.h"
#include "platform/surface.h"

namespace gfx {

struct Font {
  std::unique_ptr<platform::Surface> surface;  // may be null
  std::vector<uint8_t> widths;                 // used width per glyph
  int glyphWidth = 0;
  int glyphHeight = 0;
  int glyphCount = 0;
  int8_t first = 0;
  int8_t spacing = 0;
};

std::unique_ptr<Font> buildFont(std::span<const uint8_t> data, int glyphWidth, int glyphHeight,
                                int planes, int8_t first, int8_t last, int8_t spacing,
                                int colourShift, const Palette16& palette);

// Draws text on one line from (x, y); glyphs that would leave dest are dropped whole.
void drawText(const Font& font, platform::Surface& dest, int destWidth, int destHeight,
              std::string_view text, int x, int y);

}  // namespace gfx
