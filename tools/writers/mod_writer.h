#pragma once
// Four-channel "M.K." modules, as the game's music player reads them, for tests and
// the demo tunes. Fill a ModSong and write it:
//
//   writers::ModSong song;
//   song.samples[0] = {"square", writers::squareWave(32, 48), 0, 64, 0, 32};
//   song.patterns.resize(1);
//   song.patterns[0].at(0, 0) = {writers::modPeriod("C-2"), 1};
//   song.orders = {0};
//   auto bytes = writers::writeMod(song);
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace writers {

struct ModSample {
  std::string name;          // up to 22 characters
  std::vector<int8_t> data;  // signed 8-bit; an odd length gets one zero byte more
  int8_t finetune = 0;       // -8 to 7
  uint8_t volume = 64;       // 0 to 64
  uint32_t loopStart = 0;    // bytes into data (rounded down to even)
  uint32_t loopLength = 0;   // bytes; 2 or less means no loop
};

struct ModNote {
  uint16_t period = 0;  // 0: no new note; modPeriod gives the standard periods
  uint8_t sample = 0;   // 1 to 31; 0: keep the channel's sample
  uint8_t effect = 0;   // 0x0 to 0xF
  uint8_t param = 0;
};

struct ModPattern {
  static constexpr int kRows = 64;
  static constexpr int kChannels = 4;
  std::array<std::array<ModNote, kChannels>, kRows> rows{};
  ModNote& at(int row, int channel) { return rows[size_t(row)][size_t(channel)]; }
  const ModNote& at(int row, int channel) const { return rows[size_t(row)][size_t(channel)]; }
};

struct ModSong {
  std::string title;                  // up to 20 characters
  std::array<ModSample, 31> samples;  // samples[i] is sample number i + 1
  std::vector<ModPattern> patterns;
  std::vector<uint8_t> orders;  // pattern numbers in play order, 1 to 128 of them
  uint8_t restartPosition = 0;  // order to go on from after the last
};

// The standard period (finetune 0) of a note in octaves 1 to 3, semitone 0 (C) to 11
// (B); 0 for anything else.
uint16_t modPeriod(int octave, int semitone);
// The same from a tracker name such as "C-2", "F#1" or "A#3"; 0 if it names no note.
uint16_t modPeriod(std::string_view note);

// One cycle of a square wave, length bytes, from +amplitude to -amplitude.
std::vector<int8_t> squareWave(size_t length, int8_t amplitude);

// The module file. Patterns are stored up to the highest one the order list names (an
// order naming a pattern that does not exist gets an empty one); an empty order list
// plays pattern 0 once.
std::vector<uint8_t> writeMod(const ModSong& song);

}  // namespace writers
