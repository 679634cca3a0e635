#include "archive/dat_archive.h"

#include "platform/bytes.h"
#include "platform/files.h"

namespace archive {

namespace {

constexpr size_t kHeaderSize = 10;

// The packed stream is read backwards, each byte least significant bit first.
// Every step stays inside the packed block; running out of bits is reported.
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

}  // namespace

std::optional<uint8_t> unpackSection(uint8_t bitsInFirstByte, std::span<const uint8_t> packed,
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
      if (w == 0) return false;                 // the code crosses the start of the output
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
