#pragma once
// Writer of the compressed archive container: sections that the game's reader
// unpacks exactly, and the run-length blocks of the special backgrounds.
#include <cstdint>
#include <span>
#include <vector>

namespace writers {

// One whole section: the 10-byte header (bits in the first byte, checksum, unpacked
// size, section size) and the packed stream. The section size field is 16 bits and
// counts the header, so at most 65525 packed bytes fit: any data that compresses into
// that (runs and repeats up to 65535 bytes; incompressible data up to 65185 bytes)
// works, and data over 65535 bytes or too random to fit gives an empty vector.
std::vector<uint8_t> packSection(std::span<const uint8_t> data);

// Sections (whole, as packSection makes them) back to back.
std::vector<uint8_t> writeArchive(const std::vector<std::vector<uint8_t>>& sections);

// One run-length block, ending in the 0x80 end mark.
std::vector<uint8_t> encodeRle(std::span<const uint8_t> data);

}  // namespace writers
