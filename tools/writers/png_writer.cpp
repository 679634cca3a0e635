/*
 * Writes RGB565 pixels as 8-bit RGB PNG files through libpng. write expands every pixel, fetched
 * through a caller-supplied accessor, into one buffer with a pointer per row. It then opens the
 * file and passes the rows to writeRows, which drives libpng; on any failure the partial file is
 * deleted. writePng reads a flat vector, and writeSurfacePng reads a surface.
 */
#include "writers/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace writers {

namespace {

// Each channel widened to 8 bits by repeating its top bits, so 0xFFFF becomes white.
void expand(uint16_t p, png_byte* rgb) {
  const unsigned r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
  // For example, red 31 gives 248 | 7 = 255, and red 16 gives 128 | 4 = 132.
  rgb[0] = png_byte(r << 3 | r >> 2);
  rgb[1] = png_byte(g << 2 | g >> 4);
  rgb[2] = png_byte(b << 3 | b >> 2);
}

// libpng reports errors by longjmp, so nothing with a destructor lives in this frame.
bool writeRows(FILE* f, int width, int height, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error jumps back here with a nonzero return; both structs are freed before returning
  // false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // rows must hold height pointers to width * 3 bytes each, matching the 8-bit RGB header.
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

template <typename PixelAt>
bool write(const std::string& path, int width, int height, PixelAt pixelAt) {
  if (width <= 0 || height <= 0) return false;
  std::vector<png_byte> data(size_t(width) * size_t(height) * 3);
  std::vector<png_bytep> rows(static_cast<size_t>(height), nullptr);
  for (int y = 0; y < height; ++y) {
    rows[size_t(y)] = &data[size_t(y) * size_t(width) * 3];
    for (int x = 0; x < width; ++x) expand(pixelAt(x, y), rows[size_t(y)] + size_t(x) * 3);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = writeRows(f, width, height, rows.data());
  // fclose runs even after a failed write so the handle is released, and a failed close also
  // counts as failure.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint16_t>& rgb565) {
  // The size check must come before the lambda indexes rgb565.
  if (width <= 0 || height <= 0 || rgb565.size() != size_t(width) * size_t(height)) return false;
  return write(path, width, height,
               [&](int x, int y) { return rgb565[size_t(y) * size_t(width) + size_t(x)]; });
}

bool writeSurfacePng(const std::string& path, const platform::Surface& s) {
  // width and height come from the surface, and pixel(x, y) is called once for each coordinate.
  return write(path, s.width(), s.height(), [&](int x, int y) { return s.pixel(x, y); });
}

}  // namespace writers
