#pragma once
// The 18 sound effects, synthesised from the recipes in data/demo/sounds.json.
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct Effect {
  std::string name;  // file name without ".wav"
  uint32_t rate = 11025;
  std::vector<uint8_t> samples;  // 8-bit unsigned, silence 128
};

// The effects in sound-number order (1 to 18). Throws std::runtime_error on a bad recipe.
std::vector<Effect> makeEffects(const std::string& sourceDir);
bool writeSounds(const std::string& sourceDir, const std::string& dir, std::string& error);

}  // namespace demo
