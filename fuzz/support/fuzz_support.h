#pragma once
// Shared pieces of the fuzz targets: splitting one input into several files, a
// scratch directory, and a window that swallows what the game posts.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/queue_window.h"
#include "shell/event_script.h"

namespace fuzz {

// Splits an input made by joinParts back into `count` parts. Each part but the last
// is prefixed by its length (4 bytes, little-endian); the last takes the rest. Missing
// parts are empty, so any input splits.
std::vector<std::span<const uint8_t>> splitParts(const uint8_t* data, size_t size, size_t count);
std::vector<uint8_t> joinParts(const std::vector<std::vector<uint8_t>>& parts);

// A directory of this process's own, ending in '/'.
const std::string& scratchDir();
void writeScratch(const std::string& relativePath, std::span<const uint8_t> bytes);

// A session's input: two bytes give the frame count (1..kMaxSessionFrames), then every
// 6 bytes one event [frame step, kind, a, b, c, d]: the frame advances by step % 8;
// kind % 7 is key down or up (key 0x30 + a % 64), stylus down, move or up (x = a + 256 *
// (b % 2), y = c, both anywhere up to 65535 when d is 255), activation (a % 2), or the
// wheel (a % 9 - 4 notches, at the stylus's x and y).
inline constexpr uint32_t kMaxSessionFrames = 3000;
struct SessionInput {
  uint32_t frames = 1;
  std::vector<platform::ScheduledMessage> events;
};
SessionInput decodeSessionInput(const uint8_t* data, size_t size);
// The key the session target binds to action i: all 28 lie among the keys it sends.
inline int sessionActionKey(int action) { return 0x30 + action * 2; }

// A window that keeps what is posted to it, in the fuzzer's scratch directory.
class NullWindow : public platform::QueueWindow {
 public:
  std::string programDirectory() override { return scratchDir(); }
};

}  // namespace fuzz
