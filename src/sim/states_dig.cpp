// Terrain-changing skills and the bomber: building, bashing, mining, digging, and
// the last moments and blast of a bomber. All of them work on the locked terrain in
// place; the cut shapes are masks of bits, applied one terrain row at a time.
#include <array>
#include <cstdint>

#include "audio/audio.h"
#include "gfx/palette.h"
#include "sim/states.h"

namespace sim {

namespace {

// Basher masks by phase 2..5, feet row first; bit k is the pixel k steps ahead.
constexpr std::array<std::array<uint8_t, 9>, 4> kBashMasks = {{
    {0x03, 0x07, 0x07, 0x07, 0x07, 0x07, 0x1F, 0x7F, 0x3F},
    {0x00, 0x00, 0x00, 0x00, 0x38, 0x38, 0x78, 0x7C, 0x3E},
    {0x00, 0x00, 0x30, 0x38, 0x78, 0xF8, 0xF8, 0x7C, 0x3E},
    {0x7C, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0x7C, 0x3E},
}};

// Miner masks, lowest row first; bit k is the pixel at x + (k - 7) d.
constexpr std::array<uint16_t, 13> kMineMaskA = {0x0000, 0x00C0, 0x00C0, 0x00C0, 0x00C0,
                                                 0x00C0, 0x01C0, 0x0FC0, 0x3FC0, 0x3FC0,
                                                 0x3FC0, 0x1FC0, 0x0FC0};
constexpr std::array<uint16_t, 13> kMineMaskB = {0x3C00, 0x7F00, 0xFF00, 0xFF00, 0xFF00,
                                                 0xFF00, 0xFF00, 0xFF00, 0xFE00, 0x4000,
                                                 0x4000, 0x0000, 0x0000};

// Explosion mask from row y - 13 down to y + 8; bit k is column x - 8 + k.
constexpr std::array<uint16_t, 22> kExplosionMask = {
    0x03E0, 0x0FF0, 0x1FF8, 0x1FF8, 0x3FFC, 0x3FFC, 0x7FFE, 0x7FFE, 0x7FFE, 0xFFFE, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x7FFE, 0x7FFE, 0x7FFE, 0x3FFC, 0x0FF8, 0x07E0};

constexpr uint32_t kDigRow = 0x1FF;  // nine pixels, x - 4 to x + 4

// Clears, in terrain row `row`, the pixel firstCol + k * dir for every bit k of `bits`.
// Rows and columns outside the terrain are skipped. True when a cleared pixel was solid.
bool cutRow(Terrain& t, int64_t row, int64_t firstCol, int dir, uint32_t bits) {
  if (row < 0 || row >= level::kLevelHeight || bits == 0) return false;
  uint16_t* line = t.pixels + row * t.pitch;
  bool hit = false;
  for (int64_t col = firstCol; bits != 0; bits >>= 1, col += dir) {
    if ((bits & 1) == 0 || col < 0 || col >= level::kLevelWidth) continue;
    hit |= line[col] != 0;
    line[col] = 0;
  }
  return hit;
}

// Cuts miner mask `mask` whose lowest row lies at terrain row `start`.
void cutMinerMask(Wumpkin& w, Terrain& t, const std::array<uint16_t, 13>& mask, int64_t start) {
  const int dir = facingDir(w);
  const int64_t firstCol = int64_t(w.x) - 7 * dir;
  size_t first = 0;
  size_t rows = w.y < 13 ? w.y : 13;  // near the top row 0 is never cut, as always
  if (w.y >= 159) {
    // Near the bottom the lowest row is dropped and the rest stays where it was, so
    // nothing is cut below the terrain.
    first = 1;
    rows = 13;
  }
  for (size_t j = first; j < rows; ++j) cutRow(t, start - int64_t(j), firstCol, dir, mask[j]);
}

bool isWrongWayOrSteel(uint8_t lowBits, bool facingRight) {
  return lowBits == level::Steel || (lowBits == level::OneWayLeft && facingRight) ||
         (lowBits == level::OneWayRight && !facingRight);
}

}  // namespace

StepEnd stepBuilding(Wumpkin& w, Terrain& t, int32_t& dy, const Options&) {
  w.dx = 0;
  if (w.y < 7) becomeWalker(w);

  if (w.frame == 9) {
    if (w.bricksLaid >= 9) audio::playSound(audio::Build);
    const int dir = facingDir(w);
    const int64_t firstCol = w.facingRight ? int64_t(w.x) : int64_t(w.x) + 1;
    const uint16_t brick = gfx::levelPalette()[7];
    for (int k = 0; k < 6; ++k) {
      const int64_t col = firstCol + k * dir;
      if (!t.solid(col, w.y)) t.set(col, w.y, brick);  // bricks fill gaps only
    }
  }

  if (w.frame == 16) {
    dy = -1;
    const uint32_t x0 = w.x;
    const bool right = w.facingRight != 0;
    const int dir = facingDir(w);
    // The limits are unsigned: a builder at the level's left edge passes them and its
    // tests fall outside the terrain, where nothing is solid.
    bool blocked = false;
    if (w.y != 0 && ((right && x0 < 1599u) || (!right && x0 > 0u)))
      blocked = t.solid(int64_t(x0) + dir, int64_t(w.y) - 1);
    if (!blocked) {
      w.x = x0 + uint32_t(dir);
      if (w.y != 0 && ((right && x0 + 1u < 1598u) || (!right && x0 - 1u > 1u)))
        blocked = t.solid(int64_t(x0) + 2 * dir, int64_t(w.y) - 1);
    }
    if (!blocked) {
      w.x = x0 + uint32_t(2 * dir);
      if (w.y > 8u && ((right && x0 + 2u < 1596u) || (!right && x0 - 2u > 3u)))
        blocked = t.solid(int64_t(x0) + 4 * dir, int64_t(w.y) - 9);
    }
    if (blocked) {
      turnAndWalk(w);
    } else {
      w.bricksLaid += 1;
      if (w.bricksLaid >= 12) {
        w.state = Shrugging;
        w.frame = 0;
      }
    }
  }

  // Also reached right after a transition above (frame 0), which resets the count too.
  if (w.frame == 0) w.bricksLaid = 0;
  return StepEnd::Continue;
}

StepEnd stepShrugging(Wumpkin& w, Terrain&, int32_t&, const Options&) {
  if (w.frame == 8) becomeWalker(w);
  return StepEnd::Continue;
}

StepEnd stepBashing(Wumpkin& w, Terrain& t, int32_t& dy, const Options&) {
  int32_t g = 0;
  if (!groundWithinThree(w, t, g)) {
    w.state = Falling;
    w.dx = 0;
    w.frame = 0;
    dy = 3;
    return StepEnd::Continue;
  }

  const int dir = facingDir(w);
  const bool right = w.facingRight != 0;
  uint8_t ahead = 0;
  if (int64_t(w.y) + g >= 7) ahead = t.cellOf(int64_t(w.x) + 8 * dir, int64_t(w.y) + g - 7) & 7;
  if (ahead == level::Steel) audio::playSound(audio::SteelHit);
  if (isWrongWayOrSteel(ahead, right)) {
    turnAndWalk(w);
    dy = g;
    return StepEnd::Continue;
  }

  const int32_t phase = w.frame & 15;
  w.dx = (phase >= 10 && phase <= 14) ? dir : 0;

  if (phase >= 2 && phase <= 5) {
    const auto& mask = kBashMasks[size_t(phase - 2)];
    // Only as many rows as the feet row number: row 0 is never cut (kept as it always was).
    const uint32_t rows = w.y < 9 ? w.y : 9;
    for (uint32_t i = 0; i < rows; ++i)
      cutRow(t, int64_t(w.y) - i, int64_t(w.x), dir, mask[i]);
  }

  if (w.frame == 5) {
    if (w.y < 6) {
      becomeWalker(w);
    } else {
      bool anything = false;
      for (int k = 8; k <= 11; ++k) anything |= t.solid(int64_t(w.x) + k * dir, int64_t(w.y) - 6);
      if (!anything) becomeWalker(w);
    }
  }

  dy = g;
  return StepEnd::Continue;
}

StepEnd stepMining(Wumpkin& w, Terrain& t, int32_t& dy, const Options&) {
  const int dir = facingDir(w);
  dy = (w.frame == 0 || w.frame == 3 || w.frame == 24) ? 1 : 0;
  w.dx = (w.frame == 2 || w.frame == 14) ? 2 * dir : 0;

  if (w.frame == 1) cutMinerMask(w, t, kMineMaskA, int64_t(w.y));
  if (w.frame == 2) cutMinerMask(w, t, kMineMaskB, int64_t(w.y) + 1);

  if (w.frame == 3 || w.frame == 15) {
    // At row 158 the pixel below the next step is not looked at: the ground counts as there.
    if (w.y >= 159u || (w.y < 158u && !t.solid(w.x, int64_t(w.y) + dy + 1))) {
      w.state = Falling;
      w.dx = 0;
      w.frame = 0;
      return StepEnd::Continue;
    }
    const uint8_t below = w.cellBelow & 7;
    if (below == level::Steel) audio::playSound(audio::SteelHit);
    if (isWrongWayOrSteel(below, w.facingRight != 0)) turnAndWalk(w);
  }
  return StepEnd::Continue;
}

StepEnd stepDigging(Wumpkin& w, Terrain& t, int32_t& dy, const Options&) {
  const int64_t firstCol = int64_t(w.x) - 4;
  if (w.frame == 0) {
    cutRow(t, w.y, firstCol, 1, kDigRow);
    if (w.y > 0) cutRow(t, int64_t(w.y) - 1, firstCol, 1, kDigRow);
  }
  if ((w.cellBelow & 15) == level::Steel) {
    audio::playSound(audio::SteelHit);
    becomeWalker(w);
    return StepEnd::Continue;
  }
  if ((w.frame & 7) != 0) return StepEnd::Continue;

  dy = 1;
  const bool dug = w.y < 159u && cutRow(t, int64_t(w.y) + 1, firstCol, 1, kDigRow);
  if (!dug) {
    w.state = Falling;
    w.frame = 0;
  }
  return StepEnd::Continue;
}

StepEnd stepOhNo(Wumpkin& w, Terrain& t, int32_t& dy, const Options&) {
  if (w.frame == 16) {
    audio::playSound(audio::Explode);
    w.state = Exploding;
    w.frame = 0;
    return StepEnd::Continue;
  }
  int32_t k = 0;
  for (; k < 3; ++k)
    if (w.y + uint32_t(k) < 159u && t.solid(w.x, int64_t(w.y) + k + 1)) break;
  dy = k;
  return StepEnd::Continue;
}

StepEnd stepExploding(Wumpkin& w, Terrain& t, int32_t&, const Options&) {
  setBlockerField(w, t, false);
  w.cellBelow &= 15;
  if (w.cellBelow != level::Steel && w.cellBelow != level::Water) {
    const int64_t top = int64_t(w.y) - 13;
    const int64_t left = int64_t(w.x) - 8;
    for (size_t i = 0; i < kExplosionMask.size(); ++i)
      cutRow(t, top + int64_t(i), left, 1, kExplosionMask[i]);
  }
  return StepEnd::Removed;
}

}  // namespace sim
