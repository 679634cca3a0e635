/*
 * Lays out the creature animations, digit strips and status font in seven sections of one archive.
 * mainDatBytes planar-encodes each image into a zero-filled section buffer at the offset the gfx
 * tables and constants give. The buffer grows if an image runs past its end. The sections are
 * packed as 0, 1, 2, three fillers, then 6, in that order. Any image whose size or count differs
 * from the expected form makes the result empty, and blankMainDatImages builds a set that meets
 * every form.
 */
#include "writers/main_dat_writer.h"

#include <algorithm>

#include "gfx/main_data.h"
#include "writers/archive_writer.h"
#include "writers/file_out.h"
#include "writers/planar_writer.h"

namespace writers {

namespace {

// Starting size of section 0; place grows it if an image ends beyond it.
constexpr int kSection0Size = 21104;
constexpr int kStatusGlyphs = 38;

IndexedFrames blankFrames(int width, int height, int frames, uint8_t colour) {
  IndexedFrames f;
  f.width = width;
  f.height = height;
  f.frames.assign(size_t(frames), std::vector<uint8_t>(size_t(width * height), colour));
  return f;
}

// Encodes the image into section at offset; false when its form is not the expected one.
bool place(std::vector<uint8_t>& section, size_t offset, const IndexedFrames& image, int width,
           int height, int frames, int planes) {
  if (image.width != width || image.height != height || int(image.frames.size()) != frames)
    return false;
  std::vector<uint8_t> planar = encodePlanar(image.frames, width, height, planes);
  if (planar.empty()) return false;
  // The buffer only grows, so bytes before offset and between images stay zero.
  if (section.size() < offset + planar.size()) section.resize(offset + planar.size());
  std::copy(planar.begin(), planar.end(), section.begin() + long(offset));
  return true;
}

bool placeGlyphs(std::vector<uint8_t>& section, size_t offset,
                 const std::vector<std::vector<uint8_t>>& glyphs, int width, int height,
                 int count, int planes) {
  if (int(glyphs.size()) != count) return false;
  std::vector<uint8_t> planar = encodeGlyphs(glyphs, width, height, planes);
  if (planar.empty()) return false;
  if (section.size() < offset + planar.size()) section.resize(offset + planar.size());
  std::copy(planar.begin(), planar.end(), section.begin() + long(offset));
  return true;
}

}  // namespace

MainDatImages blankMainDatImages(uint8_t colour) {
  MainDatImages images;
  // Only slots listed in gfx::kCreatureImages get frames; the other slots stay empty, and
  // mainDatBytes reads only the listed slots.
  for (const gfx::CreatureImageSpec& spec : gfx::kCreatureImages)
    images.creatures[size_t(spec.slot)] = blankFrames(spec.width, spec.height, spec.frames, colour);
  images.countdownDigits = blankFrames(8, 8, 6, colour);
  images.skillDigits = blankFrames(8, 8, 20, colour);
  images.statusGlyphs.assign(kStatusGlyphs, std::vector<uint8_t>(8 * 16, colour));
  return images;
}

std::vector<uint8_t> mainDatBytes(const MainDatImages& images) {
  std::vector<uint8_t> creatures(kSection0Size, 0);
  for (const gfx::CreatureImageSpec& spec : gfx::kCreatureImages)
    if (!place(creatures, size_t(spec.offset), images.creatures[size_t(spec.slot)], spec.width,
               spec.height, spec.frames, spec.planes))
      return {};

  // Zero-filled up to the offset, then grown by place to hold the six frames.
  std::vector<uint8_t> section1(gfx::kCountdownDigitsOffset, 0);
  if (!place(section1, gfx::kCountdownDigitsOffset, images.countdownDigits, 8, 8, 6, 1)) return {};
  std::vector<uint8_t> section2(gfx::kSkillDigitsOffset, 0);
  if (!place(section2, gfx::kSkillDigitsOffset, images.skillDigits, 8, 8, 20, 1)) return {};
  std::vector<uint8_t> section6(gfx::kStatusFontOffset, 0);
  // Three planes allow colour numbers 0 to 7.
  if (!placeGlyphs(section6, gfx::kStatusFontOffset, images.statusGlyphs, 8, 16, kStatusGlyphs, 3))
    return {};

  // One 16-byte zero buffer is packed three times, as sections 3 to 5.
  std::vector<uint8_t> filler(16, 0);
  std::vector<std::vector<uint8_t>> sections;
  // The order of this pointer list fixes the section numbers 0 to 6.
  for (const std::vector<uint8_t>* data :
       {&creatures, &section1, &section2, &filler, &filler, &filler, &section6}) {
    sections.push_back(packSection(*data));
    if (sections.back().empty()) return {};
  }
  return writeArchive(sections);
}

bool writeMainDat(const std::string& path, const MainDatImages& images) {
  std::vector<uint8_t> bytes = mainDatBytes(images);
  return !bytes.empty() && writeBytes(path, bytes);
}

}  // namespace writers
