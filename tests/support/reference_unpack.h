#pragma once
// The section unpacker as it was before the word-at-a-time reader: one bit and one
// byte at a time. Kept as the baseline that the fast one must match and beat.
#include <cstdint>
#include <optional>
#include <span>

namespace reference {

class BitReader {
 public:
  BitReader(uint8_t bitsInFirstByte, std::span<const uint8_t> packed)
      : packed_(packed),
        pos_(packed.size() - 1),
        current_(packed.back()),
        bitsLeft_(bitsInFirstByte),
        checksum_(packed.back()) {}

  bool read(unsigned n, unsigned& value) {
    value = 0;
    for (unsigned i = 0; i < n; ++i) {
      if (bitsLeft_ == 0) {
        if (pos_ == 0) return false;  // would read before the first packed byte
        --pos_;
        current_ = packed_[pos_];
        bitsLeft_ = 8;
        checksum_ ^= packed_[pos_];
      }
      // A bits-in-first-byte value above 8 keeps shifting the byte and so gives zeros.
      value = value << 1 | (current_ & 1u);
      current_ >>= 1;
      --bitsLeft_;
    }
    return true;
  }
  uint8_t checksum() const { return checksum_; }

 private:
  std::span<const uint8_t> packed_;
  size_t pos_;
  unsigned current_;
  unsigned bitsLeft_;
  uint8_t checksum_;
};

inline std::optional<uint8_t> unpackSection(uint8_t bitsInFirstByte,
                                            std::span<const uint8_t> packed,
                                            std::span<uint8_t> out) {
  if (packed.empty()) return std::nullopt;
  BitReader in(bitsInFirstByte, packed);
  size_t w = out.size();
  const auto literal = [&](unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
      unsigned v;
      if (w == 0 || !in.read(8, v)) return false;
      out[--w] = uint8_t(v);
    }
    return true;
  };
  const auto reference = [&](unsigned length, unsigned offsetBits) {
    unsigned d;
    if (!in.read(offsetBits, d)) return false;
    for (unsigned i = 0; i < length; ++i) {
      if (w == 0) return false;               // the code crosses the start of the output
      if (w + d >= out.size()) return false;  // the byte to copy lies past the end
      --w;
      out[w] = out[w + d + 1];
    }
    return true;
  };
  // Tested before the first code as well: an empty output takes no code at all.
  while (w > 0) {
    unsigned bit, v, c;
    if (!in.read(1, bit)) return std::nullopt;
    bool ok;
    if (bit == 0) {
      if (!in.read(1, v)) return std::nullopt;
      if (v == 0) {
        ok = in.read(3, c) && literal(c + 1);
      } else {
        ok = reference(2, 8);
      }
    } else {
      if (!in.read(2, v)) return std::nullopt;
      switch (v) {
        case 0: ok = reference(3, 9); break;
        case 1: ok = reference(4, 10); break;
        case 2: ok = in.read(8, c) && reference(c + 1, 12); break;
        default: ok = in.read(8, c) && literal(c + 9); break;
      }
    }
    if (!ok) return std::nullopt;
  }
  return in.checksum();
}

}  // namespace reference
