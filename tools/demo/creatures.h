#pragma once
// Our Wumpkin's animations, one strip of frames per animation slot, put together
// from the parts in data/demo/art/creature.txt.
#include <string>
#include <vector>

#include "demo/art.h"

namespace demo {

struct CreatureStrip {
  int slot = 0;  // animation slot (state, plus one for the right-facing image)
  std::string name;
  int width = 16;
  int height = 0;
  int planes = 2;
  std::vector<Indexed> frames;
};

// The 30 animations, in the order of their offsets in "main.dat" section 0.
std::vector<CreatureStrip> makeCreatureStrips(const ArtFile& parts);

// The countdown digits (5 down to 0, 8 by 8) and the skill-count digit pairs (units
// digit d in frame 2d, tens digit d in frame 2d + 1; the tens 0 is blank).
std::vector<Indexed> makeCountdownDigits(const GlyphSet& glyphs);
std::vector<Indexed> makeSkillDigits(const ArtFile& digits);

}  // namespace demo
