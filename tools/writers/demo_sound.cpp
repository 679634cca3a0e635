/*
 * Defines makeEffects, which returns an empty list, and writeSounds, which returns true.
 */
#include "writers/demo_sound.h"

namespace writers::demo {

std::vector<Effect> makeEffects(const std::string&) { return {}; }
bool writeSounds(const std::string&, const std::string&, std::string&) { return true; }

}  // namespace writers::demo
