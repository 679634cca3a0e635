/*
 * Parses a line-based tune text into a ModSong, skipping blank lines and lines starting with ';'.
 * The keywords are title, speed, sample, pattern, ch and order. Samples are synthesised by
 * makeWave, and patterns are named so that order lines can refer to them. Each ch line fills one
 * channel of the latest pattern with note:rows tokens. After parsing, the speed is stored as
 * effect F on row 0 of each pattern, and every error throws with its line number.
 */
#include "demo/music.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace demo {
using namespace writers;  // the demo is made of the writers' formats

namespace {

// Produces one cycle over length samples, scaled to -100..100. For example, a square of length 4
// gives 100, 100, -100, -100, and a triangle rises from -100 at the start to 100 at the midpoint.
std::vector<int8_t> makeWave(const std::string& wave, size_t length, uint32_t seed) {
  std::vector<int8_t> out(length);
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < length; ++i) {
    double p = double(i) / double(length), s;
    if (wave == "square") s = p < 0.5 ? 1 : -1;
    else if (wave == "triangle") s = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    else if (wave == "saw") s = 2 * p - 1;
    else if (wave == "sine") s = std::sin(2 * 3.14159265358979 * p);
    else if (wave == "noise") {
      state = state * 1664525u + 1013904223u;
      double fade = 1.0 - p;  // a struck sound that dies away
      // state >> 8 leaves 24 bits, so dividing by 2^23 and subtracting 1 gives -1..1. The squared
      // fade then quietens the noise towards the end.
      s = (double(state >> 8) / double(1u << 23) - 1.0) * fade * fade;
    } else throw std::runtime_error("unknown wave '" + wave + "'");
    out[i] = int8_t(std::lround(s * 100));
  }
  return out;
}

}  // namespace

ModSong parseTune(std::string_view text) {
  ModSong song;
  std::map<std::string, int> patternIndex;
  // This speed is used when the text has no speed line.
  int speed = 6;
  int lineNo = 0;
  int current = -1;
  auto fail = [&](const std::string& what) {
    throw std::runtime_error("tune line " + std::to_string(lineNo) + ": " + what);
  };
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    ++lineNo;
    // Drops the carriage return of CRLF line endings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    std::istringstream ls(line);
    std::string word;
    ls >> word;
    if (word == "title") {
      std::getline(ls >> std::ws, song.title);
    } else if (word == "speed") {
      if (!(ls >> speed) || speed < 1 || speed > 31) fail("bad speed");
    } else if (word == "sample") {
      int n = 0, volume = 64;
      size_t length = 0;
      std::string name, wave;
      if (!(ls >> n >> name >> wave >> length >> volume) || n < 1 || n > 31 || length < 2 ||
          volume < 0 || volume > 64)
        fail("bad sample");
      // Sample numbers 1..31 map to slots 0..30, and a repeated number overwrites its slot.
      ModSample& s = song.samples[size_t(n - 1)];
      s.name = name;
      s.data = makeWave(wave, length, uint32_t(n));
      s.volume = uint8_t(volume);
      // Tone samples loop over their whole length, while noise keeps the sample's default loop
      // fields.
      if (wave != "noise") {
        s.loopStart = 0;
        s.loopLength = uint32_t(length);
      }
    } else if (word == "pattern") {
      std::string name;
      ls >> name;
      if (name.empty() || patternIndex.count(name)) fail("pattern without a name, or named twice");
      current = int(song.patterns.size());
      patternIndex[name] = current;
      song.patterns.emplace_back();
      // The check comes after the push, so the 65th pattern fails.
      if (song.patterns.size() > 64) fail("too many patterns");
    } else if (word == "ch") {
      int channel = 0, sample = 0;
      // A ch line writes into the most recently declared pattern.
      if (current < 0) fail("channel line outside a pattern");
      if (!(ls >> channel >> sample) || channel < 1 || channel > 4 || sample < 1 || sample > 31)
        fail("bad channel line");
      ModPattern& pat = song.patterns[size_t(current)];
      int row = 0;
      std::string token;
      while (ls >> token) {
        size_t colon = token.find(':');
        if (colon == std::string::npos) fail("note '" + token + "' without ':ROWS'");
        std::string note = token.substr(0, colon);
        // A non-numeric count gives 0 and fails below. For example, a token with 4 rows starting
        // at row 60 ends exactly at 64, but starting at row 61 it fails.
        int rows = std::atoi(token.c_str() + colon + 1);
        if (rows < 1 || row + rows > ModPattern::kRows) fail("pattern longer than 64 rows");
        ModNote& cell = pat.at(row, channel - 1);
        // A note fills only the first of its rows. '-' mutes the channel there, and '=' leaves
        // that cell as it is.
        if (note == "-") {
          cell.effect = 0xC;  // volume 0: a rest
          cell.param = 0;
        } else if (note != "=") {
          cell.period = modPeriod(note);
          // modPeriod gives 0 for a name it does not know.
          if (cell.period == 0) fail("unknown note '" + note + "'");
          cell.sample = uint8_t(sample);
        }
        row += rows;
      }
    } else if (word == "order") {
      std::string name;
      while (ls >> name) {
        auto it = patternIndex.find(name);
        if (it == patternIndex.end()) fail("unknown pattern '" + name + "'");
        // Orders hold pattern indices in the order the patterns were declared.
        song.orders.push_back(uint8_t(it->second));
      }
    } else {
      fail("unknown keyword '" + word + "'");
    }
  }
  if (song.orders.empty() || song.patterns.empty()) throw std::runtime_error("tune without patterns or order");
  // The speed goes on the first row of every pattern, so the song keeps it when it loops.
  for (ModPattern& p : song.patterns) {
    // Uses the last channel whose row-0 cell has no effect; if all four hold effects, that pattern
    // gets no speed.
    for (int ch = 3; ch >= 0; --ch) {
      ModNote& first = p.at(0, ch);
      if (first.effect == 0 && first.param == 0) {
        first.effect = 0xF;
        first.param = uint8_t(speed);
        break;
      }
    }
  }
  return song;
}

}  // namespace demo
