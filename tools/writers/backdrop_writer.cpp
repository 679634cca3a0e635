/*
 * Turns a picture into a special background. It checks for 960 × 160 pixels with colour numbers 0
 * to 7 and writes the 24 colour bytes padded with zeros to 40. It then splits the picture into
 * four 40-row strips, each coded in 3 bit planes and then run-length coded. writeSpecialBackground
 * packs that section into a one-section archive; an empty result at any step gives an empty file.
 */
#include "writers/backdrop_writer.h"

#include "writers/archive_writer.h"
#include "writers/planar_writer.h"

namespace writers {

std::vector<uint8_t> specialBackgroundSection(const SpecialBackgroundSpec& spec) {
  constexpr int kStripHeight = 40;
  if (spec.pixels.size() != size_t(kSpecialWidth) * kSpecialHeight) return {};
  for (uint8_t c : spec.pixels)
    if (c > 7) return {};
  std::vector<uint8_t> out(spec.colours.begin(), spec.colours.end());
  // The 24 colour bytes plus 16 zero bytes make up the 40-byte header.
  out.resize(40, 0);
  for (int s = 0; s < 4; ++s) {
    const size_t stripPixels = size_t(kSpecialWidth) * kStripHeight;
    // Strip s covers rows 40s to 40s + 39, which is 38400 pixels, for example pixels 38400 to
    // 76799 for s = 1.
    std::vector<uint8_t> strip(spec.pixels.begin() + ptrdiff_t(s * stripPixels),
                               spec.pixels.begin() + ptrdiff_t((s + 1) * stripPixels));
    // Three planes are enough for colour numbers 0 to 7, which the check above guarantees.
    const auto planar = encodePlanar({strip}, kSpecialWidth, kStripHeight, 3);
    const auto block = encodeRle(planar);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

std::vector<uint8_t> writeSpecialBackground(const SpecialBackgroundSpec& spec) {
  const auto section = specialBackgroundSection(spec);
  if (section.empty()) return {};
  auto packed = packSection(section);
  if (packed.empty()) return {};
  return writeArchive({packed});
}

}  // namespace writers
