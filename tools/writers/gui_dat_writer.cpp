/*
 * Turns the interface images into an eight-section archive. guiDatBytes checks each image's size
 * and frame or glyph count against fixed values and planar-encodes it. It packs each image as its
 * own section and hands the sections to writeArchive in a fixed order. blankGuiDatImages builds a
 * set that passes every check, and writeGuiDat writes the result to disk.
 */
#include "writers/gui_dat_writer.h"

#include "writers/archive_writer.h"
#include "writers/file_out.h"
#include "writers/planar_writer.h"

namespace writers {

namespace {

// Gives frames copies of one width * height image, every pixel set to colour.
IndexedFrames blankFrames(int width, int height, int frames, uint8_t colour) {
  IndexedFrames f;
  f.width = width;
  f.height = height;
  f.frames.assign(size_t(frames), std::vector<uint8_t>(size_t(width * height), colour));
  return f;
}

// Returns empty on a size or frame-count mismatch, which guiDatBytes treats as failure.
std::vector<uint8_t> image(const IndexedFrames& img, int width, int height, int frames,
                           int planes) {
  if (img.width != width || img.height != height || int(img.frames.size()) != frames) return {};
  return encodePlanar(img.frames, width, height, planes);
}

// Only the glyph count is checked here.
std::vector<uint8_t> glyphs(const std::vector<std::vector<uint8_t>>& g, int width, int height,
                            int count, int planes) {
  if (int(g.size()) != count) return {};
  return encodeGlyphs(g, width, height, planes);
}

}  // namespace

GuiDatImages blankGuiDatImages(uint8_t colour) {
  GuiDatImages images;
  images.menuBackground = blankFrames(320, 240, 1, colour);
  images.keyBindingBackground = blankFrames(320, 240, 1, colour);
  images.backgroundTile = blankFrames(320, 104, 1, colour);
  images.panel = blankFrames(320, 80, 1, colour);
  images.marker = blankFrames(16, 14, 2, colour);
  images.largeGlyphs.assign(26, std::vector<uint8_t>(24 * 16, colour));
  images.smallGlyphs.assign(94, std::vector<uint8_t>(8 * 10, colour));
  images.mediumGlyphs.assign(94, std::vector<uint8_t>(8 * 16, colour));
  return images;
}

std::vector<uint8_t> guiDatBytes(const GuiDatImages& images) {
  // The order of this list fixes the section numbers 0 to 7.
  const std::vector<std::vector<uint8_t>> data = {
      image(images.menuBackground, 320, 240, 1, 4),
      image(images.keyBindingBackground, 320, 240, 1, 4),
      image(images.backgroundTile, 320, 104, 1, 3),
      image(images.panel, 320, 80, 1, 3),
      glyphs(images.largeGlyphs, 24, 16, 26, 2),
      glyphs(images.smallGlyphs, 8, 10, 94, 1),
      glyphs(images.mediumGlyphs, 8, 16, 94, 4),
      image(images.marker, 16, 14, 2, 2),
  };
  std::vector<std::vector<uint8_t>> sections;
  for (const std::vector<uint8_t>& d : data) {
    // Any bad image or failed pack makes the whole archive empty.
    if (d.empty()) return {};
    sections.push_back(packSection(d));
    if (sections.back().empty()) return {};
  }
  return writeArchive(sections);
}

bool writeGuiDat(const std::string& path, const GuiDatImages& images) {
  std::vector<uint8_t> bytes = guiDatBytes(images);
  // An empty archive is never written, so no file is created when encoding fails.
  return !bytes.empty() && writeBytes(path, bytes);
}

}  // namespace writers
