#pragma once
// Explicit-endian reads and writes on byte spans. Reads outside the span give 0,
// so a reader fed a short file sees zeros instead of running off the end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

inline uint8_t readU8(std::span<const uint8_t> b, size_t off) {
  return off < b.size() ? b[off] : 0;
}
inline uint16_t readBE16(std::span<const uint8_t> b, size_t off) {
  return uint16_t(readU8(b, off) << 8 | readU8(b, off + 1));
}
inline uint16_t readLE16(std::span<const uint8_t> b, size_t off) {
  return uint16_t(readU8(b, off) | readU8(b, off + 1) << 8);
}
inline uint32_t readLE32(std::span<const uint8_t> b, size_t off) {
  return uint32_t(readU8(b, off)) | uint32_t(readU8(b, off + 1)) << 8 |
         uint32_t(readU8(b, off + 2)) << 16 | uint32_t(readU8(b, off + 3)) << 24;
}
inline uint32_t readBE32(std::span<const uint8_t> b, size_t off) {
  return uint32_t(readU8(b, off)) << 24 | uint32_t(readU8(b, off + 1)) << 16 |
         uint32_t(readU8(b, off + 2)) << 8 | uint32_t(readU8(b, off + 3));
}

// The part of b from off on (empty when off lies past the end).
inline std::span<const uint8_t> tail(std::span<const uint8_t> b, size_t off) {
  return off < b.size() ? b.subspan(off) : std::span<const uint8_t>();
}

inline void putU8(std::vector<uint8_t>& v, uint8_t x) { v.push_back(x); }
inline void putBE16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x >> 8));
  v.push_back(uint8_t(x));
}
inline void putLE16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
inline void putLE32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void putBE32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 3; i >= 0; --i) v.push_back(uint8_t(x >> (8 * i)));
}

}  // namespace platform
