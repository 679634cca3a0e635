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

// Decodes one run-length block starting at src[pos] into dst. Returns the position
// just after the block's 0x80 end mark, or nullopt when the block runs past the end
// of src or would write past the end of dst.
std::optional<size_t> unpackRle(std::span<const uint8_t> src, size_t pos, std::span<uint8_t> dst);

}  // namespace archive
