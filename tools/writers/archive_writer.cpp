#include "writers/archive_writer.h"

#include <algorithm>
#include <cstdint>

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

// The six codes and their sizes in bits. References copy from `dist` bytes back in
// the reversed data (the reader's offset is dist - 1).
enum class Code : uint8_t { ShortLiteral, Ref2, Ref3, Ref4, LongRef, LongLiteral };
constexpr unsigned kRef2Bits = 2 + 8, kRef3Bits = 3 + 9, kRef4Bits = 3 + 10, kLongRefBits = 3 + 8 + 12;
constexpr unsigned literalBits(size_t k) { return unsigned(8 * k + (k <= 8 ? 5 : 11)); }
constexpr size_t kMaxLiteral = 264, kMaxLongRef = 256, kWindow = 4096;
// Enough to find the useful matches in ordinary data; the search stops early anyway
// once a match of full length turns up.
constexpr int kMaxChain = 256;

struct Step {
  Code code = Code::ShortLiteral;
  uint16_t length = 0;
  uint16_t dist = 0;
};

// The matches that start at one position: the nearest usable distance for each of
// the three short references, and the longest match within the whole window.
struct Matches {
  uint16_t dist2 = 0, dist3 = 0, dist4 = 0;
  uint16_t longLen = 0, longDist = 0;
};

}  // namespace

std::vector<uint8_t> packSection(std::span<const uint8_t> data) {
  const size_t n = data.size();
  if (n > 0xFFFF) return {};
  // The reader fills the output from its end, so the data is coded back to front:
  // r is the data reversed, and the reader produces r[0], r[1], ... in that order.
  std::vector<uint8_t> r(data.rbegin(), data.rend());

  // Match search over hash chains of two-byte keys (exact keys, so every candidate
  // matches at least two bytes), nearest candidate first.
  std::vector<Matches> matches(n);
  std::vector<int32_t> head(65536, -1), prev(n, -1);
  for (size_t j = 0; j + 1 < n; ++j) {
    const unsigned key = unsigned(r[j]) << 8 | r[j + 1];
    const size_t cap = std::min(kMaxLongRef, n - j);
    Matches& m = matches[j];
    int chain = 0;
    for (int32_t c = head[key]; c >= 0 && j - size_t(c) <= kWindow && chain < kMaxChain;
         c = prev[size_t(c)], ++chain) {
      const size_t dist = j - size_t(c);
      // Once the short references are settled (or out of reach), a candidate that
      // differs at the length of the longest match so far cannot beat it.
      const size_t longest = m.longLen;
      if (longest < cap && (m.dist4 != 0 || dist > 1024) && r[j + longest] != r[size_t(c) + longest])
        continue;
      size_t len = 2;
      while (len < cap && r[j + len] == r[size_t(c) + len]) ++len;
      if (m.dist2 == 0 && dist <= 256) m.dist2 = uint16_t(dist);
      if (m.dist3 == 0 && dist <= 512 && len >= 3) m.dist3 = uint16_t(dist);
      if (m.dist4 == 0 && dist <= 1024 && len >= 4) m.dist4 = uint16_t(dist);
      if (len > m.longLen) {
        m.longLen = uint16_t(len);
        m.longDist = uint16_t(dist);
      }
      // Nothing farther can beat a full-length match, short codes included.
      if (len == cap) break;
    }
    prev[j] = head[key];
    head[key] = int32_t(j);
  }

  // Optimal parse: the fewest bits from each position to the end.
  std::vector<uint32_t> cost(n + 1, 0);
  std::vector<Step> best(n);
  for (size_t j = n; j-- > 0;) {
    uint32_t bestCost = UINT32_MAX;
    Step step;
    const auto consider = [&](uint32_t c, Code code, size_t length, size_t dist) {
      if (c < bestCost) {
        bestCost = c;
        step = {code, uint16_t(length), uint16_t(dist)};
      }
    };
    const size_t maxLit = std::min(kMaxLiteral, n - j);
    for (size_t k = 1; k <= maxLit; ++k)
      consider(literalBits(k) + cost[j + k], k <= 8 ? Code::ShortLiteral : Code::LongLiteral, k, 0);
    const Matches& m = matches[j];
    if (m.dist2) consider(kRef2Bits + cost[j + 2], Code::Ref2, 2, m.dist2);
    if (m.dist3) consider(kRef3Bits + cost[j + 3], Code::Ref3, 3, m.dist3);
    if (m.dist4) consider(kRef4Bits + cost[j + 4], Code::Ref4, 4, m.dist4);
    // Any prefix of the longest match is a match at the same distance.
    for (size_t len = 2; len <= m.longLen; ++len)
      consider(kLongRefBits + cost[j + len], Code::LongRef, len, m.longDist);
    cost[j] = bestCost;
    best[j] = step;
  }
  if (cost[0] > 8u * (0xFFFF - 10)) return {};  // would not fit the 16-bit section size

  BitWriter bits;
  for (size_t j = 0; j < n;) {
    const Step s = best[j];
    switch (s.code) {
      case Code::ShortLiteral:
        bits.put(0b00, 2);
        bits.put(s.length - 1u, 3);
        break;
      case Code::LongLiteral:
        bits.put(0b111, 3);
        bits.put(s.length - 9u, 8);
        break;
      case Code::Ref2:
        bits.put(0b01, 2);
        bits.put(s.dist - 1u, 8);
        break;
      case Code::Ref3:
        bits.put(0b100, 3);
        bits.put(s.dist - 1u, 9);
        break;
      case Code::Ref4:
        bits.put(0b101, 3);
        bits.put(s.dist - 1u, 10);
        break;
      case Code::LongRef:
        bits.put(0b110, 3);
        bits.put(s.length - 1u, 8);
        bits.put(s.dist - 1u, 12);
        break;
    }
    if (s.code == Code::ShortLiteral || s.code == Code::LongLiteral)
      for (size_t i = 0; i < s.length; ++i) bits.put(r[j + i], 8);
    j += s.length;
  }
  return makeSection(bits, n);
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
