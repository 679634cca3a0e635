/*
 * Turns one fuzzer input into the files and window events the targets feed the game. splitParts
 * reverses joinParts, decodeSessionInput stamps messages with frames, and writeScratch fills the
 * per-process directory that scratchDir creates on first use and an exit handler removes.
 */
#include "support/fuzz_support.h"

#include <cstdlib>
#include <filesystem>

#include "platform/bytes.h"
#include "support/scratch.h"
#include "writers/file_out.h"

namespace fuzz {

std::vector<std::span<const uint8_t>> splitParts(const uint8_t* data, size_t size, size_t count) {
  std::vector<std::span<const uint8_t>> parts;
  std::span<const uint8_t> rest(data, size);
  for (size_t i = 0; i + 1 < count; ++i) {
    // A length beyond what remains is cut to it: 1000 with 10 bytes left gives a 10-byte part and
    // leaves every later part empty.
    uint32_t len = platform::readLE32(rest, 0);
    rest = platform::tail(rest, 4);
    size_t take = std::min<size_t>(len, rest.size());
    parts.push_back(rest.first(take));
    rest = rest.subspan(take);
  }
  parts.push_back(rest);
  return parts;
}

std::vector<uint8_t> joinParts(const std::vector<std::vector<uint8_t>>& parts) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The last part gets no prefix, since splitParts gives it all that remains.
    if (i + 1 < parts.size()) platform::putLE32(out, uint32_t(parts[i].size()));
    out.insert(out.end(), parts[i].begin(), parts[i].end());
  }
  return out;
}

const std::string& scratchDir() {
  // Never destroyed: the exit handler below runs after static destructors would have.
  static const std::string* dir = [] {
    auto* d = new std::string(scratch::makeDir("fuzz").string() + "/");
    // Leave no scratch files behind when the fuzzer ends normally.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratchDir(), ec);
    });
    return d;
  }();
  return *dir;
}

SessionInput decodeSessionInput(const uint8_t* data, size_t size) {
  SessionInput in;
  if (size < 2) return in;
  // Two little-endian bytes taken mod 3000, plus one: 3000 gives 1 frame, 2999 gives 3000.
  in.frames = 1 + uint32_t(data[0] | data[1] << 8) % kMaxSessionFrames;
  uint32_t frame = 1;
  for (size_t i = 2; i + 6 <= size; i += 6) {
    const uint8_t* e = data + i;
    frame += e[0] % 8;
    // Frames only grow, so the first event past the count ends decoding.
    if (frame > in.frames) break;
    const bool anywhere = e[5] == 255;
    // With d at 255, b is the high byte of both x and y; otherwise x spans 0 to 511 and y 0 to
    // 255.
    const int x = anywhere ? (e[2] | e[3] << 8) : e[2] + 256 * (e[3] % 2);
    const int y = anywhere ? (e[4] | e[3] << 8) : e[4];
    platform::Message m;
    switch (e[1] % 7) {
      case 0: m = {platform::Msg::KeyDown, uintptr_t(0x30 + e[2] % 64), 0}; break;
      case 1: m = {platform::Msg::KeyUp, uintptr_t(0x30 + e[2] % 64), 0}; break;
      case 2: m = {platform::Msg::LButtonDown, 0, platform::makePointParam(x, y)}; break;
      case 3: m = {platform::Msg::MouseMove, 0, platform::makePointParam(x, y)}; break;
      case 4: m = {platform::Msg::LButtonUp, 0, platform::makePointParam(x, y)}; break;
      case 5: m = {platform::Msg::Activate, uintptr_t(e[2] % 2), 0}; break;
      default:
        // a % 9 - 4 spans -4 to 4; a negative count travels as its wrapped unsigned value.
        m = {platform::Msg::MouseWheel, uintptr_t(intptr_t(e[2] % 9) - 4),
             platform::makePointParam(x, y)};
        break;
    }
    in.events.push_back({frame, m});
  }
  return in;
}

void writeScratch(const std::string& relativePath, std::span<const uint8_t> bytes) {
  writers::writeBytes(scratchDir() + relativePath, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace fuzz
