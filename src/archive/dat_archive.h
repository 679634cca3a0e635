#pragma once
// Reader of the compressed archive container of the DOS data: sections stored back
// to back, each a 10-byte header and a bit stream read from its end.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace archive {

class DatArchive {
 public:
  // Opens the file (case-insensitively); a file that cannot be read makes every fetch fail.
  explicit DatArchive(const std::string& path);
  // An archive over bytes already in memory (tests, fuzzers).
  static DatArchive fromBytes(std::vector<uint8_t> bytes);

  bool isOpen() const { return open_; }
  // The unpacked bytes of section n, or nullopt. The bytes stay valid until the next
  // fetch on this archive or its destruction; a new fetch invalidates them whatever
  // its outcome.
  std::optional<std::span<const uint8_t>> fetchSection(unsigned n);

 private:
  DatArchive() = default;
  bool open_ = false;
  std::vector<uint8_t> file_;
  std::vector<uint8_t> buffer_;
};

// Unpacks one section's bit stream into out (whose size is the unpacked size).
// Returns the computed checksum, or nullopt when the stream would read before the
// first packed byte or write/copy outside out.
std::optional<uint8_t> unpackSection(uint8_t bitsInFirstByte, std::span<const uint8_t> packed,
                                     std::span<uint8_t> out);

// Why a section cannot be read (for tools that report on damaged files).
enum class SectionError {
  None,
  EndOfArchive,      // no bytes left: the archive holds no further section
  TruncatedHeader,   // fewer than 10 bytes left
  SizeBelowHeader,   // section size field below 10
  TruncatedData,     // the file ends inside the packed bytes
  DamagedStream,     // the stream reads before its first byte or writes/copies outside the output
  ChecksumMismatch,  // unpacked, but the XOR of the bytes taken in differs from the header
};
const char* describe(SectionError e);

struct SectionReport {
  SectionError error = SectionError::None;
  size_t offset = 0;  // of the header in the file
  uint8_t bitsInFirstByte = 0;
  uint8_t storedChecksum = 0;
  uint8_t computedChecksum = 0;  // valid for None and ChecksumMismatch
  uint16_t unpackedSize = 0;
  uint16_t sectionSize = 0;  // including the header; the next section starts this far on
};

// Reads and unpacks the section whose header starts at `offset`, exactly as a fetch
// does; `out` holds the unpacked bytes when the report says None.
SectionReport readSection(std::span<const uint8_t> file, size_t offset, std::vector<uint8_t>& out);

// Decodes one run-length block starting at src[pos] into dst. Returns the position
// just after the block's 0x80 end mark, or nullopt when the block runs past the end
// of src or would write past the end of dst.
std::optional<size_t> unpackRle(std::span<const uint8_t> src, size_t pos, std::span<uint8_t> dst);

}  // namespace archive
