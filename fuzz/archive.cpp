// Whole archive files through the section walk and the decompressor; section 0 also
// goes through the creature-animation loader, as "main.dat" section 0 does.
#include <cstdint>
#include <vector>

#include "archive/dat_archive.h"
#include "gfx/main_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto archive = archive::DatArchive::fromBytes(std::vector<uint8_t>(data, data + size));
  for (unsigned n = 0; n < 8; ++n) {
    auto section = archive.fetchSection(n);
    if (!section) break;
    // Touch every byte, so a section that claims more than it holds shows up.
    volatile uint8_t sum = 0;
    for (uint8_t b : *section) sum = sum + b;
    if (n == 0) gfx::loadCreatureAnimations(*section);
  }
  return 0;
}
