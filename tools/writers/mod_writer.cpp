/*
 * Serialises a ModSong into a four-channel module. The header holds a 20-byte title, 31 sample
 * headers of 30 bytes, the order count, the restart position, 128 order bytes and the M.K. tag,
 * 1084 bytes in all. After it come 1024 bytes per pattern, then the sample data. The period
 * helpers and squareWave supply notes and waveforms for filling the song.
 */
#include "writers/mod_writer.h"

#include <algorithm>

#include "platform/bytes.h"

namespace writers {

namespace {

// Finetune-0 periods, indexed by (octave - 1) * 12 + semitone.
constexpr uint16_t kPeriods[36] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // octave 1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // octave 2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // octave 3
};

// Writes exactly width bytes, cutting the text off or padding it with zeros.
void putText(std::vector<uint8_t>& out, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

}  // namespace

uint16_t modPeriod(int octave, int semitone) {
  if (octave < 1 || octave > 3 || semitone < 0 || semitone > 11) return 0;
  return kPeriods[(octave - 1) * 12 + semitone];
}

uint16_t modPeriod(std::string_view note) {
  if (note.size() != 3) return 0;
  // Each letter's index is its semitone: C 0, D 2, E 4, F 5, G 7, A 9, B 11.
  static constexpr std::string_view kNames = "C D EF G A B";
  char letter = note[0] >= 'a' && note[0] <= 'z' ? char(note[0] - 'a' + 'A') : note[0];
  size_t base = kNames.find(letter);
  // A space would match a gap in kNames, so it is rejected on its own.
  if (letter == ' ' || base == std::string_view::npos) return 0;
  int semitone = int(base);
  if (note[1] == '#') {
    // E# and B# are refused rather than mapped onto F and C.
    if (letter == 'E' || letter == 'B') return 0;
    ++semitone;
  } else if (note[1] != '-') {
    return 0;
  }
  // A non-digit octave falls outside 1 to 3 and yields 0; "F#1" gives index 6, period 604.
  return modPeriod(note[2] - '0', semitone);
}

std::vector<int8_t> squareWave(size_t length, int8_t amplitude) {
  std::vector<int8_t> wave(length);
  // Odd lengths get one more negative byte: length 5 gives two positive bytes, then three
  // negative.
  for (size_t i = 0; i < length; ++i) wave[i] = i < length / 2 ? amplitude : int8_t(-amplitude);
  return wave;
}

std::vector<uint8_t> writeMod(const ModSong& song) {
  using namespace platform;
  std::vector<uint8_t> out;
  putText(out, song.title, 20);

  for (const ModSample& s : song.samples) {
    // Length in 16-bit words, rounded up and capped at 0xFFFF: 33 bytes give 17 words.
    uint32_t words = uint32_t(std::min<size_t>((s.data.size() + 1) / 2, 0xFFFF));
    // Loop bounds stay inside the sample: start 10 and length 40 on 17 words give 5 and min(20,
    // 12) = 12.
    uint32_t loopStart = std::min(s.loopStart / 2, words);
    uint32_t loopWords = std::min(s.loopLength / 2, words - loopStart);
    putText(out, s.name, 22);
    putBE16(out, uint16_t(words));
    // Keeps the two's-complement low nibble: -1 becomes 0xF and -8 becomes 0x8.
    putU8(out, uint8_t(s.finetune & 0x0F));
    putU8(out, std::min<uint8_t>(s.volume, 64));
    if (loopWords <= 1) {
      putBE16(out, 0);
      putBE16(out, 1);  // the trackers' "no loop"
    } else {
      putBE16(out, uint16_t(loopStart));
      putBE16(out, uint16_t(loopWords));
    }
  }

  std::vector<uint8_t> orders = song.orders;
  if (orders.empty()) orders.push_back(0);
  if (orders.size() > 128) orders.resize(128);
  putU8(out, uint8_t(orders.size()));
  putU8(out, song.restartPosition);
  uint8_t highest = 0;
  for (size_t i = 0; i < 128; ++i) {
    // Order numbers are masked to 7 bits, and all 128 slots are written, zero past the list.
    uint8_t p = i < orders.size() ? uint8_t(orders[i] & 0x7F) : 0;
    // The padding zeros count too, so pattern 0 is always written.
    highest = std::max(highest, p);
    putU8(out, p);
  }
  for (char c : {'M', '.', 'K', '.'}) putU8(out, uint8_t(c));

  static const ModPattern kEmpty{};
  for (size_t p = 0; p <= highest; ++p) {
    // Patterns the song lacks are written empty.
    const ModPattern& pattern = p < song.patterns.size() ? song.patterns[p] : kEmpty;
    for (const auto& row : pattern.rows) {
      for (const ModNote& n : row) {
        uint16_t period = n.period & 0x0FFF;
        // Sample bits 4 to 7 share the first byte with period bits 8 to 11, and sample bits 0 to 3
        // share the third byte with the effect: sample 17, period 428, effect 0 gives 0x11, 0xAC,
        // 0x10.
        putU8(out, uint8_t((n.sample & 0xF0) | (period >> 8)));
        putU8(out, uint8_t(period));
        putU8(out, uint8_t((n.sample & 0x0F) << 4 | (n.effect & 0x0F)));
        putU8(out, n.param);
      }
    }
  }

  for (const ModSample& s : song.samples) {
    // Uses the same rounded, capped length as the header, padding an odd-length sample with one
    // zero.
    size_t bytes = std::min<size_t>((s.data.size() + 1) / 2, 0xFFFF) * 2;
    for (size_t i = 0; i < bytes; ++i) putU8(out, i < s.data.size() ? uint8_t(s.data[i]) : 0);
  }
  return out;
}

}  // namespace writers
