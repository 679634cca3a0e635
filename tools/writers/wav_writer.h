#pragma once
// WAV files as the game's effect loader reads them: the canonical 44-byte header
// followed by 8-bit unsigned samples (silence 128).
#include <cstdint>
#include <span>
#include <vector>

namespace writers {

std::vector<uint8_t> writeWav8(std::span<const uint8_t> samples, uint32_t sampleRate,
                               uint16_t channels = 1);

}  // namespace writers
