#include "writers/archive_writer.h"

#include <algorithm>

#include "platform/bytes.h"

namespace writers {

namespace {

// Collects bits in the order the reader takes them and lays them out as it expects:
// the reader starts at the last byte (only its lowest bits) and walks backwards,
// taking each byte least significant bit first.
class BitWriter {
 public:
  void put(unsigned value, unsigned n) {
    for (unsigned i = n; i-- > 0;) bits_.push_back(uint8_t(value >> i & 1u));
  }
  size_t bitCount() const { return bits_.size(); }
  // The packed bytes and the bits-in-first-byte value.
  std::vector<uint8_t> bytes(uint8_t& bitsInFirst) const {
    const size_t total = bits_.size();
    const size_t count = total == 0 ? 1 : (total + 7) / 8;
    std::vector<uint8_t> out(count, 0);
    bitsInFirst = uint8_t(total == 0 ? 0 : total - 8 * (count - 1));
    for (size_t i = 0; i < total; ++i) {
      if (i < bitsInFirst) {
        out[count - 1] |= uint8_t(bits_[i] << i);
      } else {
        const size_t j = i - bitsInFirst;
        out[count - 2 - j / 8] |= uint8_t(bits_[i] << (j % 8));
      }
    }
    return out;
  }

 private:
  std::vector<uint8_t> bits_;
};

std::vector<uint8_t> makeSection(const BitWriter& bits, size_t unpackedSize) {
  uint8_t bitsInFirst = 0;
  const std::vector<uint8_t> packed = bits.bytes(bitsInFirst);
  const size_t sectionSize = packed.size() + 10;
  if (sectionSize > 0xFFFF || unpackedSize > 0xFFFF) return {};
  uint8_t checksum = 0;
  for (uint8_t b : packed) checksum ^= b;
  std::vector<uint8_t> out;
  out.reserve(sectionSize);
  platform::putU8(out, bitsInFirst);
  platform::putU8(out, checksum);
  platform::putBE16(out, 0);
  platform::putBE16(out, uint16_t(unpackedSize));
  platform::putBE16(out, 0);
  platform::putBE16(out, uint16_t(sectionSize));
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

}  // namespace

std::vector<uint8_t> packSection(std::span<const uint8_t> data) {
  if (data.size() > 0xFFFF) return {};
  // The reader fills the output from its end, so the data is coded back to front.
  BitWriter bits;
  size_t pos = data.size();
  while (pos > 0) {
    const size_t run = std::min<size_t>(pos, 264);
    if (run <= 8) {
      bits.put(0, 2);
      bits.put(unsigned(run - 1), 3);
    } else {
      bits.put(0b111, 3);
      bits.put(unsigned(run - 9), 8);
    }
    for (size_t i = 0; i < run; ++i) bits.put(data[--pos], 8);
  }
  return makeSection(bits, data.size());
}

std::vector<uint8_t> writeArchive(const std::vector<std::vector<uint8_t>>& sections) {
  std::vector<uint8_t> out;
  for (const auto& s : sections) out.insert(out.end(), s.begin(), s.end());
  return out;
}

std::vector<uint8_t> encodeRle(std::span<const uint8_t> data) {
  std::vector<uint8_t> out;
  size_t i = 0;
  size_t literalStart = 0;
  const auto flushLiterals = [&](size_t end) {
    while (literalStart < end) {
      const size_t n = std::min<size_t>(end - literalStart, 128);
      out.push_back(uint8_t(n - 1));
      out.insert(out.end(), data.begin() + literalStart, data.begin() + literalStart + n);
      literalStart += n;
    }
  };
  while (i < data.size()) {
    size_t run = 1;
    while (i + run < data.size() && run < 128 && data[i + run] == data[i]) ++run;
    // A run of two only pays when it does not split a literal stretch.
    if (run >= 3 || (run == 2 && literalStart == i)) {
      flushLiterals(i);
      out.push_back(uint8_t(257 - run));
      out.push_back(data[i]);
      i += run;
      literalStart = i;
    } else {
      i += run;
    }
  }
  flushLiterals(data.size());
  out.push_back(0x80);
  return out;
}

}  // namespace writers
