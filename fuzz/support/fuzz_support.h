#pragma once
// Shared pieces of the fuzz targets: splitting one input into several files, a
// scratch directory, and a window that swallows what the game posts.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/queue_window.h"

namespace fuzz {

// Splits an input made by joinParts back into `count` parts. Each part but the last
// is prefixed by its length (4 bytes, little-endian); the last takes the rest. Missing
// parts are empty, so any input splits.
std::vector<std::span<const uint8_t>> splitParts(const uint8_t* data, size_t size, size_t count);
std::vector<uint8_t> joinParts(const std::vector<std::vector<uint8_t>>& parts);

// A directory of this process's own, ending in '/'.
const std::string& scratchDir();
void writeScratch(const std::string& relativePath, std::span<const uint8_t> bytes);

// A window that keeps what is posted to it, in the fuzzer's scratch directory.
class NullWindow : public platform::QueueWindow {
 public:
  std::string programDirectory() override { return scratchDir(); }
};

}  // namespace fuzz
