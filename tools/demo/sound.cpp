/*
 * Turns the recipes in sounds.json into the 18 effects. makeEffects reads the sample rate and the
 * effect list, and checks each name against the sound-number order. It renders every part of a
 * recipe into one double-valued mix, then clamps that mix and packs it to 8-bit unsigned samples.
 * writeSounds writes each effect as a WAV file and stops at the first write that fails.
 */
#include "demo/sound.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "demo/art.h"
#include "writers/file_out.h"
#include "writers/wav_writer.h"

namespace demo {
using namespace writers;  // the demo is made of the writers' formats

namespace {

// The game's sound numbers 1 to 18 name these files.
const char* const kEffectNames[18] = {"skillsel", "start",   "letsgo",  "skillset", "ohno",   "zap",
                                      "squish",   "splat",   "chain",   "steel",    "slicer", "explode",
                                      "fried",    "tenton",  "beartrap", "yippee",  "drown",  "build"};

constexpr double kPi = 3.14159265358979323846;

// A linear congruential generator, so one seed always gives the same noise.
struct Noise {
  uint32_t state;
  double next() {  // -1..1
    state = state * 1664525u + 1013904223u;
    // The top 24 bits of the state, 0 to 2^24-1, divided by 2^23 give 0 to just under 2, so the
    // result is -1 to just under 1.
    return double(state >> 8) / double(1u << 23) - 1.0;
  }
};

void renderPart(std::vector<double>& mix, const nlohmann::json& p, double rate) {
  const std::string wave = p.value("wave", "sine");
  const double at = p.value("at", 0.0), length = p.value("length", 0.1);
  const double from = p.value("from", 440.0), to = p.value("to", from);
  const double volume = p.value("volume", 0.5), attack = p.value("attack", 0.0);
  const double release = p.value("release", 0.0);
  double vibRate = 0, vibDepth = 0, tremRate = 0, tremDepth = 0;
  if (p.contains("vibrato")) vibRate = p["vibrato"][0], vibDepth = p["vibrato"][1];
  if (p.contains("tremolo")) tremRate = p["tremolo"][0], tremDepth = p["tremolo"][1];
  int count = 1;
  double every = 0;
  if (p.contains("repeat")) count = p["repeat"][0], every = p["repeat"][1];
  const bool highpass = p.value("highpass", false);
  if (from <= 0 || to <= 0 || length <= 0) throw std::runtime_error("sound part with a bad pitch or length");

  for (int r = 0; r < count; ++r) {
    // Each repeat gets its own noise stream, seed*7919 plus the repeat index, and a rerun still
    // gives the same sound.
    Noise noise{uint32_t(p.value("seed", 1)) * 7919u + uint32_t(r)};
    // For example, at 0.1, every 0.25, repeat 2 and rate 11025 give a start of 0.6*11025 = 6615
    // samples.
    const size_t start = size_t((at + r * every) * rate);
    const size_t n = size_t(length * rate);
    // The mix grows to fit the part, and overlapping parts add together.
    if (mix.size() < start + n) mix.resize(start + n, 0.0);
    double phase = 0, low = 0;
    for (size_t i = 0; i < n; ++i) {
      double t = double(i) / rate, u = double(i) / double(n);
      // With from 200 and to 800, halfway through (u = 0.5) gives 200*2 = 400 Hz.
      double f = from * std::pow(to / from, u);  // glides evenly in pitch
      if (vibDepth > 0) f *= 1.0 + vibDepth * std::sin(2 * kPi * vibRate * t);
      phase += f / rate;
      // Phase stays in [0,1), which each wave shape below relies on.
      phase -= std::floor(phase);
      double s;
      if (wave == "sine") s = std::sin(2 * kPi * phase);
      else if (wave == "square") s = phase < 0.5 ? 1.0 : -1.0;
      else if (wave == "triangle") s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
      else if (wave == "saw") s = 2 * phase - 1;
      else if (wave == "noise") {
        // A one-pole filter with its corner at f: low-pass, or what is left above it.
        double white = noise.next();
        // The one-pole coefficient for a corner at f; it follows the glide and the vibrato.
        double k = 1.0 - std::exp(-2 * kPi * f / rate);
        low += k * (white - low);
        // The low-pass output loses level, so it is scaled up by 1.6.
        s = highpass ? white - low : low * 1.6;
      } else {
        throw std::runtime_error("unknown wave '" + wave + "'");
      }
      double env = 1.0;
      // The attack ramps linearly from 0 to 1, and the release ramps down to 0 over the last
      // `release` seconds.
      if (attack > 0 && t < attack) env = t / attack;
      double left = length - t;
      if (release > 0 && left < release) env *= std::max(0.0, left / release);
      // The tremolo factor swings between 1 and 1 - tremDepth.
      if (tremDepth > 0) env *= 1.0 - tremDepth * 0.5 * (1 + std::sin(2 * kPi * tremRate * t));
      mix[start + i] += s * env * volume;
    }
  }
}

}  // namespace

std::vector<Effect> makeEffects(const std::string& sourceDir) {
  auto text = readText(sourceDir + "/sounds.json");
  if (!text) throw std::runtime_error("cannot read " + sourceDir + "/sounds.json");
  nlohmann::json doc = nlohmann::json::parse(*text);
  const uint32_t rate = doc.value("rate", 11025u);
  const auto& list = doc.at("effects");
  // Exactly 18 effects, in sound-number order, so that index i is sound i+1.
  if (list.size() != 18) throw std::runtime_error("sounds.json must hold the 18 effects");
  std::vector<Effect> effects;
  for (size_t i = 0; i < 18; ++i) {
    const auto& e = list[i];
    Effect out;
    out.name = e.at("name").get<std::string>();
    if (out.name != kEffectNames[i])
      throw std::runtime_error("effect " + std::to_string(i + 1) + " must be '" + kEffectNames[i] + "'");
    out.rate = rate;
    std::vector<double> mix;
    for (const auto& part : e.at("parts")) renderPart(mix, part, double(rate));
    for (double s : mix) {
      double v = std::clamp(s, -1.0, 1.0);
      // -1 maps to 1, 0 maps to 128 and 1 maps to 255.
      out.samples.push_back(uint8_t(std::lround(128 + v * 127)));
    }
    effects.push_back(std::move(out));
  }
  return effects;
}

// Exceptions from makeEffects pass through uncaught; only a failed write returns false.
bool writeSounds(const std::string& sourceDir, const std::string& dir, std::string& error) {
  for (const Effect& e : makeEffects(sourceDir)) {
    if (!writeBytes(dir + "/" + e.name + ".wav", writeWav8(e.samples, e.rate))) {
      error = "cannot write " + dir + "/" + e.name + ".wav";
      return false;
    }
  }
  return true;
}

}  // namespace demo
