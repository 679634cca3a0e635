#pragma once
// PNG output of RGB565 pictures (8-bit RGB, no alpha), for the data tool and tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace writers {

// rgb565 holds width * height pixels, row-major. False when the sizes disagree or
// the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint16_t>& rgb565);

// The whole surface, read row by row through its pitch.
bool writeSurfacePng(const std::string& path, const platform::Surface& s);

}  // namespace writers
