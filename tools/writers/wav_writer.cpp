/*
 * Builds an 8-bit PCM WAV file in memory: the 44-byte RIFF header, then the samples, then a zero
 * pad byte when the sample count is odd.
 */
#include "writers/wav_writer.h"

#include "platform/bytes.h"

namespace writers {

std::vector<uint8_t> writeWav8(std::span<const uint8_t> samples, uint32_t sampleRate,
                               uint16_t channels) {
  using namespace platform;
  const uint32_t dataBytes = uint32_t(samples.size());
  std::vector<uint8_t> out;
  out.reserve(44 + samples.size() + 1);
  for (char c : {'R', 'I', 'F', 'F'}) putU8(out, uint8_t(c));
  // The RIFF size counts the 36 header bytes after this field, plus the data and the pad: 5
  // samples give 36 + 5 + 1 = 42.
  putLE32(out, 36 + dataBytes + (dataBytes & 1));
  for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) putU8(out, uint8_t(c));
  putLE32(out, 16);
  putLE16(out, 1);  // PCM
  putLE16(out, channels);
  putLE32(out, sampleRate);
  putLE32(out, sampleRate * channels);  // one byte per sample
  putLE16(out, channels);               // block align
  putLE16(out, 8);
  for (char c : {'d', 'a', 't', 'a'}) putU8(out, uint8_t(c));
  // The data chunk size excludes the pad byte.
  putLE32(out, dataBytes);
  out.insert(out.end(), samples.begin(), samples.end());
  if (dataBytes & 1) putU8(out, 0);  // RIFF chunks are padded to even size
  return out;
}

}  // namespace writers
