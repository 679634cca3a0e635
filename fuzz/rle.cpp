// Run-length blocks as the special backgrounds hold them: four strips in a row.
#include <array>
#include <cstdint>
#include <span>

#include "archive/dat_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::array<uint8_t, 14400> strip;
  std::span<const uint8_t> src(data, size);
  size_t pos = 0;
  for (int s = 0; s < 4; ++s) {
    auto next = archive::unpackRle(src, pos, strip);
    if (!next) break;
    pos = *next;
  }
  return 0;
}
