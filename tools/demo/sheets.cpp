/*
 * Writes PNG contact sheets for checking the demo's art. It covers creature strips, digits,
 * interface images and fonts drawn from the demo's indexed images, then each graphics set of the
 * pack as the game loads it, then each level as the game builds it. Indexed images pass through
 * put into a Picture of 16-bit colours, which writePng saves; game surfaces go through putSurface
 * or writeSurfacePng. writeSheets is the entry point and stops at the first failure, leaving a
 * message in error.
 */
#include "demo/sheets.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "demo/pack.h"
#include "gfx/main_data.h"
#include "gfx/palette.h"
#include "level/build.h"
#include "level/graphics_set.h"
#include "packs/packs.h"
#include "sim/sim.h"
#include "writers/png_writer.h"

namespace demo {
using namespace writers;  // the demo is made of the writers' formats

namespace {

constexpr uint16_t kBackdrop = 0x2945;  // shown where an image is transparent

// Row-major buffer of 16-bit colours; set ignores writes outside the bounds, so callers may place
// images partly off the edge without checking.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint16_t> px;
  Picture(int w, int h, uint16_t fill = 0x0000) : width(w), height(h), px(size_t(w) * h, fill) {}
  void set(int x, int y, uint16_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) px[size_t(y) * width + x] = c;
  }
};

// A colour-number image through a palette, as the game would convert it; colour 0
// (before the shift) shows the backdrop when transparent is set.
void put(Picture& out, const Indexed& img, int x, int y, int scale, const gfx::Palette16& pal,
         int shift = 0, bool transparent = true) {
  // Each output pixel reads source pixel (xx / scale, yy / scale), so scale 3 repeats every source
  // pixel as a 3x3 block.
  for (int yy = 0; yy < img.height * scale; ++yy)
    for (int xx = 0; xx < img.width * scale; ++xx) {
      uint8_t n = img.at(xx / scale, yy / scale);
      // The shift is added before masking to four bits, so it wraps within the sixteen entries:
      // colour 10 with shift 7 uses entry 1. Transparency tests the unshifted number, so colour 0
      // stays backdrop whatever the shift.
      uint16_t c = (transparent && n == 0) ? kBackdrop : pal[size_t((n + shift) & 15)];
      out.set(x + xx, y + yy, c);
    }
}

// Rows of frames: each row one strip, frames side by side.
bool stripSheet(const std::string& path, const std::vector<std::vector<Indexed>>& rows, int scale,
                const gfx::Palette16& pal, int shift = 0, int perRow = 40) {
  // The sheet is sized before drawing, and each row uses the size of its first frame for all its
  // frames. A row longer than perRow wraps onto more lines: 20 frames of height 10 at scale 3 with
  // perRow 16 give 2 lines, adding 2 * (30 + 2) + 2 = 66 to the height.
  const int gap = 2;
  int width = 0, height = gap;
  for (const auto& row : rows) {
    // Empty rows are skipped in both passes, so the sizing and the drawing agree.
    if (row.empty()) continue;
    int n = std::min<int>(int(row.size()), perRow);
    width = std::max(width, gap + n * (row[0].width * scale + gap));
    int lines = (int(row.size()) + perRow - 1) / perRow;
    height += lines * (row[0].height * scale + gap) + gap;
  }
  // The max keeps the width at least 1 when every row is empty.
  Picture pic(std::max(width, 1), height, 0x0000);
  int y = gap;
  for (const auto& row : rows) {
    if (row.empty()) continue;
    for (size_t i = 0; i < row.size(); ++i) {
      int col = int(i) % perRow, line = int(i) / perRow;
      put(pic, row[i], gap + col * (row[0].width * scale + gap),
          y + line * (row[0].height * scale + gap), scale, pal, shift);
    }
    int lines = (int(row.size()) + perRow - 1) / perRow;
    y += lines * (row[0].height * scale + gap) + gap;
  }
  return writePng(path, pic.width, pic.height, pic.px);
}

// Draws opaquely, so colour 0 takes the palette's entry 0 rather than the backdrop.
bool single(const std::string& path, const Indexed& img, const gfx::Palette16& pal, int scale = 1) {
  Picture pic(img.width * scale, img.height * scale);
  put(pic, img, 0, 0, scale, pal, 0, false);
  return writePng(path, pic.width, pic.height, pic.px);
}

// Every level of the pack as the game builds it: terrain with the objects over it.
bool writeLevelSheets(const std::string& programDir, const std::string& dir, std::string& error) {
  packs::LevelPack pack;
  packs::loadLevelPack(pack, programDir + kPackDirName + "/");
  // Group and level numbers count from 1 and go into file names such as level_2_05.png.
  int groupNo = 0;
  for (const auto& group : pack.groups) {
    ++groupNo;
    int levelNo = 0;
    for (const auto& entry : group->levels) {
      ++levelNo;
      auto level = packs::openLevel(entry.get());
      // One level that does not open or is not valid ends the whole run.
      if (!level || !level->valid()) {
        error = "level '" + entry->name + "' does not build";
        return false;
      }
      auto view = platform::Surface::create(level::kLevelWidth, level::kLevelHeight);
      if (!view) {
        error = "no surface for a level sheet";
        return false;
      }
      // Terrain is copied first so the objects are drawn over it.
      view->blit(0, 0, *level->terrain, {0, 0, level::kLevelWidth, level::kLevelHeight}, false);
      for (const auto& object : level->objects)
        if (object)
          sim::drawLevelObject(*object, *view, level::kLevelWidth, level::kLevelHeight, 0);
      char name[64];
      std::snprintf(name, sizeof name, "level_%d_%02d.png", groupNo, levelNo);
      if (!writeSurfacePng(dir + name, *view)) {
        error = "cannot write " + dir + name;
        return false;
      }
    }
  }
  return true;
}

// A surface's pixels into the picture, scaled; empty pixels show the backdrop.
void putSurface(Picture& out, const platform::Surface& s, int sx, int sy, int w, int h, int x,
                int y, int scale) {
  for (int yy = 0; yy < h * scale; ++yy)
    for (int xx = 0; xx < w * scale; ++xx) {
      uint16_t c = s.pixel(sx + xx / scale, sy + yy / scale);
      // A surface pixel of 0 counts as empty.
      out.set(x + xx, y + yy, c == 0 ? kBackdrop : c);
    }
}

// Every graphics set of the pack as the game loads it: its sixteen colours, every piece
// (twice its size, in slot order, left to right) and every frame of every object type.
bool writeSetSheets(const std::string& programDir, const std::string& dir, std::string& error) {
  const std::string pack = programDir + kPackDirName + "/";
  constexpr int kScale = 2, kWidth = 1200, kGap = 6;
  // Sets are taken from number 0 upward until the first missing GROUND file, so a gap in the
  // numbering ends the scan.
  for (int n = 0; std::filesystem::exists(pack + "GROUND" + std::to_string(n) + "O.DAT"); ++n) {
    const std::string number = std::to_string(n);
    auto set = level::loadGraphicsSet(pack + "GROUND" + number + "O.DAT",
                                      pack + "VGAGR" + number + ".DAT", std::nullopt);
    if (!set->loaded) {
      error = "graphics set " + number + " does not load";
      return false;
    }
    // Lay out first, then draw: rows of pieces, then one row per object type.
    struct Place {
      const gfx::Bitmap* bitmap;
      int x, y;
    };
    std::vector<Place> places;
    // Rows start below a 24-pixel band that holds the palette swatches drawn at rows 4 to 19.
    int x = kGap, y = 24 + kGap, rowHeight = 0;
    auto place = [&](const gfx::Bitmap& b, int width) {
      // The row wraps when the next image would cross the right margin, unless it is first in its
      // row, so an image wider than the sheet still gets a row of its own.
      if (x + width * kScale > kWidth - kGap && x > kGap) {
        x = kGap;
        y += rowHeight + kGap;
        rowHeight = 0;
      }
      places.push_back({&b, x, y});
      x += width * kScale + kGap;
      rowHeight = std::max(rowHeight, b.height * kScale);
    };
    for (const auto& piece : set->pieces)
      if (piece && piece->surface) place(*piece, piece->width);
    for (const auto& type : set->objectTypes) {
      if (!type || !type->bitmap || !type->bitmap->surface) continue;
      // With x at kWidth the wrap test always passes, since x exceeds kGap, so the type starts a
      // new row; its width covers all frames side by side.
      x = kWidth;  // each object type on a row of its own
      place(*type->bitmap, type->bitmap->width * type->bitmap->frames);
    }
    // The height includes the last, still open row.
    Picture pic(kWidth, y + rowHeight + kGap, 0x0000);
    const gfx::Palette16& pal = gfx::levelPalette();
    for (int i = 0; i < 16; ++i)
      for (int yy = 4; yy < 20; ++yy)
        for (int xx = 0; xx < 20; ++xx) pic.set(kGap + i * 24 + xx, yy, pal[size_t(i)]);
    for (const Place& p : places) {
      const gfx::Bitmap& b = *p.bitmap;
      putSurface(pic, *b.surface, 0, 0, b.width * b.frames, b.height, p.x, p.y, kScale);
    }
    if (!writePng(dir + "set_" + number + ".png", pic.width, pic.height, pic.px)) {
      error = "cannot write " + dir + "set_" + number + ".png";
      return false;
    }
  }
  return true;
}

}  // namespace

bool writeSheets(const DemoImages& images, const std::string& programDir,
                 const std::string& sheetsDir, std::string& error) {
  std::error_code ec;
  // The error code is not checked; if the directory is missing, the first write fails and reports
  // that instead.
  std::filesystem::create_directories(sheetsDir, ec);
  const std::string dir = sheetsDir + "/";
  gfx::Palette16 level = gfx::kDefaultLevelPalette;
  gfx::Palette16 creature = level;
  creature[7] = 0xE404;
  gfx::Palette16 ui = gfx::kInterfacePalette;
  gfx::Palette16 uiOpaque = ui;
  // Entry 0 becomes 0x0001, which the opaque sheets draw for colour 0.
  uiOpaque[0] = 0x0001;

  // Creatures by state, in slot order, three times their size.
  std::vector<std::vector<Indexed>> rows;
  std::vector<CreatureStrip> bySlot = images.creatures;
  // A sorted copy, leaving images.creatures in its own order.
  std::sort(bySlot.begin(), bySlot.end(),
            [](const auto& a, const auto& b) { return a.slot < b.slot; });
  for (const CreatureStrip& s : bySlot) rows.push_back(s.frames);
  // Each later write runs only while ok holds, so the first failure skips the rest.
  bool ok = stripSheet(dir + "creatures.png", rows, 3, creature, 0, 16);
  ok = ok && stripSheet(dir + "digits.png", {images.countdownDigits, images.skillDigits}, 4, ui);
  const GuiArt& g = images.gui;
  ok = ok && single(dir + "menu_background.png", g.menuBackground, uiOpaque, 2);
  ok = ok && single(dir + "key_binding_background.png", g.keyBindingBackground, uiOpaque, 2);
  ok = ok && single(dir + "background_tile.png", g.backgroundTile, uiOpaque, 2);
  ok = ok && single(dir + "panel.png", g.panel, level, 2);
  ok = ok && stripSheet(dir + "marker.png", {g.marker}, 4, level);
  // Fonts in the colours the game gives them.
  ok = ok && stripSheet(dir + "font_large_first.png", {g.largeGlyphs}, 2, uiOpaque, 7, 13);
  ok = ok && stripSheet(dir + "font_large_second.png", {g.largeGlyphs}, 2, uiOpaque, 14, 13);
  ok = ok && stripSheet(dir + "font_small.png", {g.smallGlyphs}, 3, uiOpaque, 15, 24);
  ok = ok && stripSheet(dir + "font_medium.png", {g.mediumGlyphs}, 3, uiOpaque, 0, 24);
  ok = ok && stripSheet(dir + "font_status.png", {g.statusGlyphs}, 3, level, 0, 19);
  if (!ok) {
    error = "cannot write the contact sheets in " + sheetsDir;
    return false;
  }
  // The set and level sheets fill in error themselves, and level sheets are written only if every
  // set sheet succeeded.
  return writeSetSheets(programDir, dir, error) && writeLevelSheets(programDir, dir, error);
}

}  // namespace demo
