#include "demo/gui.h"

#include <algorithm>
#include <string>

namespace demo {

namespace {

// Colour numbers of the interface palette.
enum Ui : uint8_t {
  Black = 0, Light = 1, Rust = 2, Brown = 3, DarkBrown = 4, Navy = 5, Slate = 6, Purple = 7,
  Lilac = 8, Olive = 9, DarkTeal = 10, Green = 11, Teal = 12, Sea = 13, Steel = 14, Orange = 15,
};
// Colour numbers of the level palette's fixed entries (the panel and marker).
enum Lv : uint8_t { LBlack = 0, LBlue = 1, LGreen = 2, LSkin = 3, LBrown = 4, LRed = 5, LGrey = 6, LOrange = 7 };

void bevel(Indexed& img, int x0, int y0, int x1, int y1, uint8_t face, uint8_t light, uint8_t dark) {
  img.fillRect(x0, y0, x1, y1, face);
  img.fillRect(x0, y0, x1, y0 + 1, light);
  img.fillRect(x0, y0, x0 + 1, y1, light);
  img.fillRect(x0, y1 - 1, x1, y1, dark);
  img.fillRect(x1 - 1, y0, x1, y1, dark);
}

const TextStyle kSmall{Light, -1, 1, 1, 1, false};
const TextStyle kButton{Orange, Black, 2, 2, 2, false};

void centred(Indexed& img, const GlyphSet& g, const std::string& text, int x0, int y0, int x1, int y1,
             const TextStyle& s) {
  int w = textWidth(g, text, s);
  int h = 7 * s.scaleY;
  drawText(img, g, text, x0 + (x1 - x0 - w) / 2, y0 + (y1 - y0 - h) / 2, s);
}

// A filled triangle pointing in direction (dx, dy), centred in the rectangle.
void arrow(Indexed& img, int x0, int y0, int x1, int y1, int dx, int dy, uint8_t c) {
  int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  int r = std::min(x1 - x0, y1 - y0) / 2 - 1;
  for (int i = 0; i <= r; ++i)
    for (int j = -i; j <= i; ++j) {
      if (dx != 0) img.set(cx + dx * (r / 2 - i), cy + j, c);
      else img.set(cx + j, cy + dy * (r / 2 - i), c);
    }
}

void arrowButton(Indexed& img, int x0, int y0, int x1, int y1, int dx, int dy) {
  bevel(img, x0, y0, x1, y1, Steel, Light, Black);
  arrow(img, x0, y0, x1, y1, dx, dy, Orange);
}

void textButton(Indexed& img, const GlyphSet& g, int x0, int y0, int x1, int y1, const std::string& label) {
  bevel(img, x0, y0, x1, y1, Steel, Light, Black);
  img.frameRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, Black);
  centred(img, g, label, x0, y0, x1, y1, kButton);
}

Indexed scaled(const Indexed& src, int k, const uint8_t* remap) {
  Indexed out(src.width * k, src.height * k);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.set(x, y, remap[src.at(x / k, y / k)]);
  return out;
}

Indexed menuBackground(const GlyphSet& g, const Indexed& mascot) {
  Indexed img(320, 240, Navy);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if ((x + y) % 16 == 0 && (x / 4 + y / 4) % 3 == 0) img.set(x, y, Slate);
  // Title band: the pack title is written over it at (51, 3).
  img.fillRect(0, 20, 320, 21, Steel);
  // Pack arrows.
  drawText(img, g, "Pack", 24, 25, kSmall);
  arrowButton(img, 58, 23, 76, 34, -1, 0);
  arrowButton(img, 88, 23, 106, 34, 1, 0);
  // Group: arrows at the left of the group name written at (35, 96).
  drawText(img, g, "Group", 13, 78, kSmall);
  arrowButton(img, 13, 91, 31, 102, 0, -1);
  arrowButton(img, 13, 105, 31, 116, 0, 1);
  // The level list with its heading, record column and thumb track.
  img.frameRect(9, 117, 216, 228, Black);
  img.fillRect(10, 118, 215, 136, Steel);
  bevel(img, 150, 120, 215, 136, Lilac, Light, Black);  // record column heading, tap to switch
  img.fillRect(12, 120, 148, 134, Lilac);
  img.fillRect(10, 136, 205, 227, Lilac);
  img.fillRect(205, 136, 215, 227, Steel);
  img.fillRect(205, 138, 214, 225, DarkBrown);
  // Buttons.
  textButton(img, g, 226, 121, 312, 156, "PLAY");
  textButton(img, g, 226, 159, 312, 194, "OPTIONS");
  textButton(img, g, 226, 197, 312, 232, "QUIT");
  // Our mascot under its umbrella.
  static const uint8_t remap[16] = {0, Steel, Green, Light, Brown, Rust, Slate, Orange, 0, 0, 0, 0, 0, 0, 0, 0};
  img.paste(scaled(mascot, 3, remap), 246, 44);
  drawText(img, g, "Tap a level, then PLAY", 112, 25, kSmall);
  return img;
}

void slider(Indexed& img, const GlyphSet& g, const std::string& label, int trackX, int trackY,
            int labelY, int valueX) {
  drawText(img, g, label, trackX, labelY + 1, kSmall);
  img.fillRect(valueX - 2, labelY - 1, valueX + 30, labelY + 10, Lilac);
  img.frameRect(trackX - 1, trackY - 1, trackX + 113, trackY + 11, Navy);
  img.fillRect(trackX, trackY, trackX + 112, trackY + 10, DarkBrown);
  for (int x = trackX; x < trackX + 112; x += 8) img.set(x, trackY + 9, Slate);
}

Indexed keyBindingBackground(const GlyphSet& g) {
  Indexed img(320, 240, Slate);
  drawText(img, g, "OPTIONS", 120, 6, TextStyle{Orange, Black, 2, 2, 2, false});
  // Key list: names at x 41, keys at x 100, nine rows from y 45; track at x 138.
  drawText(img, g, "Action", 41, 31, kSmall);
  drawText(img, g, "Key", 100, 31, kSmall);
  img.frameRect(28, 41, 147, 137, Navy);
  img.fillRect(29, 42, 138, 136, Lilac);
  img.fillRect(97, 42, 98, 136, Steel);
  img.fillRect(138, 42, 146, 136, DarkBrown);
  bevel(img, 44, 138, 73, 151, Steel, Light, Black);
  centred(img, g, "Bind", 44, 138, 73, 151, kSmall);
  bevel(img, 92, 138, 121, 151, Steel, Light, Black);
  centred(img, g, "Clear", 92, 138, 121, 151, kSmall);
  // Sliders; the values are written at the right of their labels.
  slider(img, g, "Sound", 30, 168, 158, 114);
  slider(img, g, "Music", 30, 190, 180, 114);
  slider(img, g, "Game speed", 176, 43, 33, 260);
  slider(img, g, "Scroll step", 176, 65, 55, 260);
  slider(img, g, "Pick range", 176, 87, 77, 260);
  slider(img, g, "Fatal fall", 176, 109, 99, 260);
  // On/off options: an X is written at x 187 in the box of each one that is on.
  static const char* options[] = {"Turn screen", "All levels", "In order", "Skills paused",
                                  "Double tap",  "Keep choice", "Priority"};
  for (int i = 0; i < 7; ++i) {
    int y = 122 + 12 * i;
    img.frameRect(185, y - 2, 194, y + 9, Navy);
    img.fillRect(186, y - 1, 193, y + 8, Lilac);
    drawText(img, g, options[i], 198, y, kSmall);
  }
  textButton(img, g, 20, 209, 150, 236, "ACCEPT");
  textButton(img, g, 170, 209, 300, 236, "CANCEL");
  return img;
}

Indexed backgroundTile() {
  Indexed img(320, 104, Navy);
  for (int y = 0; y < 104; ++y)
    for (int x = 0; x < 320; ++x) {
      int u = (x + y) & 31, v = (x - y + 320) & 31;
      if (u == 0 || v == 0) img.set(x, y, Slate);
      else if ((u == 16 && v == 16)) img.set(x, y, Purple);
    }
  return img;
}

Indexed panel(const ArtFile& icons) {
  Indexed img(320, 80, LBlack);
  // Button columns: rate -, rate +, select, the eight skills, pause, fast forward, nuke.
  static const int edges[] = {0, 23, 46, 69, 92, 115, 138, 161, 184, 207, 230, 253, 275, 297, 320};
  static const char* pictures[] = {"rate_down", "rate_up", "select",  "climber", "floater",
                                   "bomber",    "blocker", "builder", "basher",  "miner",
                                   "digger",    "pause",   "fast_forward", "nuke"};
  for (int i = 0; i < 14; ++i) {
    int x0 = edges[i], x1 = edges[i + 1] + (i == 13 ? 0 : 1);
    bevel(img, x0, 0, x1, 36, LGrey, LSkin, LBlack);
    // The number box (the digits are drawn at the cell's left edge + 8).
    bool numbered = i < 2 || (i >= 3 && i <= 10);
    if (numbered) img.fillRect(x0 + 7, 5, x0 + 17, 15, LBlack);
    const Indexed& pic = icons.get(pictures[i]);
    int top = numbered ? 16 : 8;
    img.paste(pic, x0 + (x1 - x0 - pic.width) / 2, top + (numbered ? (19 - pic.height) / 2 : (26 - pic.height) / 2));
  }
  // Map frame around x 2..201, rows 197..236, and the status area at the right.
  img.frameRect(0, 36, 204, 79, LGrey);
  img.frameRect(1, 36, 203, 78, LBlue);
  img.frameRect(204, 36, 320, 79, LGrey);
  return img;
}

std::vector<Indexed> marker() {
  std::vector<Indexed> frames;
  for (int inset = 1; inset >= 0; --inset) {
    Indexed m(16, 14);
    int x0 = inset, y0 = inset, x1 = 15 - inset, y1 = 13 - inset;
    for (int k = 0; k < 4; ++k) {
      m.set(x0 + k, y0, LSkin), m.set(x0, y0 + k, LSkin);
      m.set(x1 - k, y0, LSkin), m.set(x1, y0 + k, LSkin);
      m.set(x0 + k, y1, LSkin), m.set(x0, y1 - k, LSkin);
      m.set(x1 - k, y1, LSkin), m.set(x1, y1 - k, LSkin);
    }
    frames.push_back(m);
  }
  return frames;
}

}  // namespace

GuiArt makeGuiArt(const GlyphSet& glyphs, const ArtFile& icons, const Indexed& mascot) {
  GuiArt art;
  art.menuBackground = menuBackground(glyphs, mascot);
  art.keyBindingBackground = keyBindingBackground(glyphs);
  art.backgroundTile = backgroundTile();
  art.panel = panel(icons);
  art.marker = marker();
  // Large font: ink 1 with a shadow in 2; the two colourings turn them into lilac on
  // olive, and orange on black.
  for (char c = 'A'; c <= 'Z'; ++c)
    art.largeGlyphs.push_back(renderGlyph(glyphs, c, 24, 16, 0, 1, TextStyle{1, 2, 3, 2, 0, false}));
  for (int c = '!'; c <= '~'; ++c) {
    // Small font: colour 1 turns into black text.
    art.smallGlyphs.push_back(renderGlyph(glyphs, char(c), 8, 10, 0, 0, TextStyle{1, -1, 1, 1, 0, false}));
    // Medium font: light grey, bold and tall, with a dark shadow.
    art.mediumGlyphs.push_back(
        renderGlyph(glyphs, char(c), 8, 16, 0, 0, TextStyle{Light, DarkBrown, 1, 2, 0, true}));
  }
  // Status font: the game writes '/' for the percent sign and ':' for the dash.
  for (char c : std::string("%0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
    art.statusGlyphs.push_back(renderGlyph(glyphs, c, 8, 16, 0, 1, TextStyle{LGreen, -1, 1, 2, 0, false}));
  return art;
}

}  // namespace demo
