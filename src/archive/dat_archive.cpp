#include "archive/dat_archive.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/bytes.h"
#include "platform/files.h"

namespace archive {

namespace {

constexpr size_t kHeaderSize = 10;

// Each byte with its bits in reverse order, the eight bytes of the word at once.
uint64_t reverseBitsInBytes(uint64_t x) {
  x = (x >> 1 & 0x5555555555555555u) | (x & 0x5555555555555555u) << 1;
  x = (x >> 2 & 0x3333333333333333u) | (x & 0x3333333333333333u) << 2;
  return (x >> 4 & 0x0F0F0F0F0F0F0F0Fu) | (x & 0x0F0F0F0F0F0F0F0Fu) << 4;
}

// The eight bytes at p, the one at p[7] in the top bits.
uint64_t loadLittleEndian64(const uint8_t* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}

uint8_t xorOf(std::span<const uint8_t> bytes) {
  uint64_t words = 0;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) words ^= loadLittleEndian64(&bytes[i]);
  uint8_t sum = 0;
  for (int shift = 0; shift < 64; shift += 8) sum ^= uint8_t(words >> shift);
  for (; i < bytes.size(); ++i) sum ^= bytes[i];
  return sum;
}

// The packed stream is read backwards, each byte least significant bit first, and
// the first bit taken is the most significant of a value. With the bits of each byte
// reversed that is a plain most-significant-first stream: the next bits wait at the
// top of a 64-bit word, refilled eight bytes at a time while eight remain before the
// read position and one by one below that. Running out of bits is reported.
class BitReader {
 public:
  BitReader(uint8_t bitsInFirstByte, std::span<const uint8_t> packed)
      : packed_(packed), next_(packed.size() - 1) {
    // Only the lowest bits of the last byte belong to the stream; a value above 8
    // gives the whole byte and then zeros, as many as the excess.
    const unsigned own = std::min(bitsInFirstByte, uint8_t(8));
    bits_ = reverseBitsInBytes(packed.back() & ((1u << own) - 1)) << 56;
    count_ = own;
    zeros_ = bitsInFirstByte - own;
  }

  // n from 1 to 32.
  bool read(unsigned n, unsigned& value) {
    if (count_ < n) {
      refill();
      if (count_ < n) return false;  // would read before the first packed byte
    }
    value = unsigned(bits_ >> (64 - n));
    bits_ <<= n;
    count_ -= n;
    return true;
  }

  // The XOR of the last byte and of every byte that gave at least one bit.
  uint8_t checksum() const {
    const int64_t loaded = int64_t(packed_.size() - 1 - next_);
    const int64_t taken = 8 * loaded - count_ - zeros_;  // bits taken from those bytes
    const size_t entered = taken > 0 ? size_t(taken + 7) / 8 : 0;
    return xorOf(packed_.last(entered + 1));
  }

 private:
  void refill() {
    if (zeros_ > 0) {
      // The word is still zero below its bits, so the zeros only need counting.
      const unsigned k = std::min(zeros_, 64 - count_);
      count_ += k;
      zeros_ -= k;
      if (zeros_ > 0) return;
    }
    if (count_ > 56) return;  // no room for a whole byte
    if (next_ >= 8) {
      // The bits of a byte that does not fit whole land below count_ and are loaded
      // again, to the same place, by the next refill.
      bits_ |= reverseBitsInBytes(loadLittleEndian64(&packed_[next_ - 8])) >> count_;
      const unsigned whole = (64 - count_) / 8;
      next_ -= whole;
      count_ += 8 * whole;
    } else {
      for (; next_ > 0 && count_ <= 56; count_ += 8)
        bits_ |= reverseBitsInBytes(packed_[--next_]) << (56 - count_);
    }
  }

  std::span<const uint8_t> packed_;
  size_t next_;    // bytes before this one are not loaded yet
  uint64_t bits_;  // the next count_ bits of the stream, at the top
  unsigned count_;
  unsigned zeros_;  // zero bits still to come before the next byte
};

// out[w - n .. w) from the bytes dist further on, as a byte-by-byte copy from the end
// down would give: where the two ranges overlap the dist bytes above w repeat.
void copyDown(uint8_t* end, size_t dist, size_t n) {
  uint8_t* const start = end - n;
  if (n >= 8 && dist >= 8) {
    // Eight bytes at a time from the top: each block's source lies wholly above it
    // and is final. The lowest block may overlap the one above it, rewriting equal bytes.
    const auto copy8 = [dist](uint8_t* to) {
      uint64_t block;
      std::memcpy(&block, to + dist, 8);
      std::memcpy(to, &block, 8);
    };
    uint8_t* p = end;
    while (p - start > 8) {
      p -= 8;
      copy8(p);
    }
    copy8(start);
  } else if (n >= 8 && dist == 1) {
    std::memset(start, *end, n);
  } else {
    for (uint8_t* p = end; p != start;) {
      --p;
      *p = p[dist];
    }
  }
}

}  // namespace

std::optional<uint8_t> unpackSection(uint8_t bitsInFirstByte, std::span<const uint8_t> packed,
                                     std::span<uint8_t> out) {
  if (packed.empty()) return std::nullopt;
  BitReader in(bitsInFirstByte, packed);
  size_t w = out.size();
  // A code that would cross the start of the output writes what fits and fails.
  const auto literal = [&](unsigned count) {
    const unsigned n = unsigned(std::min<size_t>(count, w));
    for (unsigned i = 0; i < n; ++i) {
      unsigned v;
      if (!in.read(8, v)) return false;
      out[--w] = uint8_t(v);
    }
    return n == count;
  };
  const auto reference = [&](unsigned length, unsigned offsetBits) {
    unsigned d;
    if (!in.read(offsetBits, d)) return false;
    if (w + d >= out.size()) return false;  // the byte to copy lies past the end
    const size_t n = std::min<size_t>(length, w);
    copyDown(out.data() + w, size_t(d) + 1, n);
    w -= n;
    return n == length;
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

std::optional<size_t> unpackRle(std::span<const uint8_t> src, size_t pos, std::span<uint8_t> dst) {
  size_t w = 0;
  while (pos < src.size()) {
    const uint8_t b = src[pos++];
    if (b == 0x80) return pos;
    if (b < 0x80) {
      const size_t count = size_t(b) + 1;
      if (count > src.size() - pos || count > dst.size() - w) return std::nullopt;
      for (size_t i = 0; i < count; ++i) dst[w++] = src[pos++];
    } else {
      const size_t count = 257 - size_t(b);
      if (pos >= src.size() || count > dst.size() - w) return std::nullopt;
      const uint8_t v = src[pos++];
      for (size_t i = 0; i < count; ++i) dst[w++] = v;
    }
  }
  return std::nullopt;  // no end mark before the end of the source
}

DatArchive::DatArchive(const std::string& path) {
  if (auto bytes = platform::readFile(path)) {
    file_ = std::move(*bytes);
    open_ = true;
  }
}

DatArchive DatArchive::fromBytes(std::vector<uint8_t> bytes) {
  DatArchive a;
  a.file_ = std::move(bytes);
  a.open_ = true;
  return a;
}

const char* describe(SectionError e) {
  switch (e) {
    case SectionError::None: return "ok";
    case SectionError::EndOfArchive: return "no such section";
    case SectionError::TruncatedHeader: return "file ends inside the section header";
    case SectionError::SizeBelowHeader: return "section size below the 10-byte header";
    case SectionError::TruncatedData: return "file ends inside the packed data";
    case SectionError::DamagedStream:
      return "packed stream runs before its first byte or outside the unpacked size";
    case SectionError::ChecksumMismatch: return "checksum differs";
  }
  return "unknown";
}

namespace {

// The header at `offset`, checked so far as walking past the section needs.
SectionError readHeader(std::span<const uint8_t> file, size_t offset, SectionReport& r) {
  r.offset = offset;
  if (offset >= file.size()) return r.error = SectionError::EndOfArchive;
  if (file.size() - offset < kHeaderSize) return r.error = SectionError::TruncatedHeader;
  r.bitsInFirstByte = file[offset];
  r.storedChecksum = file[offset + 1];
  r.unpackedSize = platform::readBE16(file, offset + 4);
  r.sectionSize = platform::readBE16(file, offset + 8);
  // A size below the header would make the walk stand still or step backwards.
  if (r.sectionSize < kHeaderSize) return r.error = SectionError::SizeBelowHeader;
  return r.error = SectionError::None;
}

}  // namespace

SectionReport readSection(std::span<const uint8_t> file, size_t offset, std::vector<uint8_t>& out) {
  SectionReport r;
  out.clear();
  if (readHeader(file, offset, r) != SectionError::None) return r;
  const size_t packedSize = r.sectionSize - kHeaderSize;
  if (file.size() - offset - kHeaderSize < packedSize) {
    r.error = SectionError::TruncatedData;
    return r;
  }
  out.resize(r.unpackedSize);
  auto sum = unpackSection(r.bitsInFirstByte, file.subspan(offset + kHeaderSize, packedSize), out);
  if (!sum) {
    r.error = SectionError::DamagedStream;
  } else {
    r.computedChecksum = *sum;
    if (*sum != r.storedChecksum) r.error = SectionError::ChecksumMismatch;
  }
  if (r.error != SectionError::None) out.clear();
  return r;
}

std::optional<std::span<const uint8_t>> DatArchive::fetchSection(unsigned n) {
  // The previous result dies here, whatever becomes of this fetch.
  std::vector<uint8_t>().swap(buffer_);
  if (!open_) return std::nullopt;
  const std::span<const uint8_t> file(file_);
  size_t pos = 0;
  for (unsigned i = 0; i < n; ++i) {
    SectionReport r;
    if (readHeader(file, pos, r) != SectionError::None) return std::nullopt;
    pos += r.sectionSize;
  }
  std::vector<uint8_t> out;
  if (readSection(file, pos, out).error != SectionError::None) return std::nullopt;
  buffer_ = std::move(out);
  return std::span<const uint8_t>(buffer_);
}

}  // namespace archive
