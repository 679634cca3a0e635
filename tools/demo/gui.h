#pragma once
// Our interface pictures and fonts, drawn for the rectangles the screens tap on.
#include <vector>

#include "demo/art.h"

namespace demo {

struct GuiArt {
  Indexed menuBackground;        // 320 x 240, interface palette
  Indexed keyBindingBackground;  // 320 x 240, interface palette
  Indexed backgroundTile;        // 320 x 104, interface palette, colours 0..7
  Indexed panel;                 // 320 x 80, level palette, colours 0..7
  std::vector<Indexed> marker;   // 2 frames of 16 x 14, colours 0..3
  std::vector<Indexed> largeGlyphs;   // 'A'..'Z', 24 x 16, colours 0..3
  std::vector<Indexed> smallGlyphs;   // '!'..'~', 8 x 10, colours 0..1
  std::vector<Indexed> mediumGlyphs;  // '!'..'~', 8 x 16
  std::vector<Indexed> statusGlyphs;  // '%', digits, '-', 'A'..'Z', 8 x 16, colours 0..7
};

// icons: the panel's button pictures; mascot: a creature frame for the menu.
GuiArt makeGuiArt(const GlyphSet& glyphs, const ArtFile& icons, const Indexed& mascot);

}  // namespace demo
