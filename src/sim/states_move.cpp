// Movement and the passive states, and the transitions every state shares.
#include "audio/audio.h"
#include "sim/states.h"

namespace sim {

namespace {
// P(a, b) of the note in states.h: the terrain pixel relative to the feet.
bool solidAt(const Wumpkin& w, const Terrain& t, int64_t a, int64_t b) {
  return t.solid(int64_t(w.x) + a, int64_t(w.y) + b);
}
}  // namespace

void becomeWalker(Wumpkin& w) {
  w.state = Walking;
  w.dx = facingDir(w);
  w.frame = 0;
}

void turnAndWalk(Wumpkin& w) {
  w.facingRight = !w.facingRight;
  becomeWalker(w);
}

bool groundWithinThree(const Wumpkin& w, const Terrain& t, int32_t& dy) {
  if (w.y < 159 && solidAt(w, t, 0, 1)) {
    dy = 0;
  } else if (w.y < 158 && solidAt(w, t, 0, 2)) {
    dy = 1;
  } else if (w.y < 157 && solidAt(w, t, 0, 3)) {
    dy = 2;
  } else {
    return false;
  }
  return true;
}

void setBlockerField(const Wumpkin& w, Terrain& t, bool set) {
  // Worked out in unsigned arithmetic as the rows and columns always were: a field
  // reaching above the top row or left of column 0 wraps to a huge index, which lies
  // outside the map and is skipped.
  const uint32_t firstRow = (w.y - 5u) / 4u;
  const uint32_t col = w.x / 4u;
  const int64_t leftCol = uint32_t(col - 1u);
  const int64_t rightCol = uint32_t(col + 1u);
  for (uint32_t i = 0; i < 3; ++i) {
    const int64_t row = uint32_t(firstRow + i);
    if (set) {
      t.orCell(leftCol, row, level::TurnLeftBit);
      t.orCell(rightCol, row, level::TurnRightBit);
    } else {
      t.andCell(leftCol, row, uint8_t(~level::TurnLeftBit));
      t.andCell(rightCol, row, uint8_t(~level::TurnRightBit));
    }
  }
}

StepEnd stepWalking(Wumpkin& w, Terrain& t, int32_t& dy, const Options&) {
  const uint32_t y = w.y;
  if (y < 159 && solidAt(w, t, 0, 1)) {
    if (y > 0 && !solidAt(w, t, 0, 0)) {
      dy = 0;
    } else if (y > 1 && !solidAt(w, t, 0, -1)) {
      dy = -1;
    } else if (y > 2 && !solidAt(w, t, 0, -2)) {
      dy = -2;
    } else if ((y > 3 && !solidAt(w, t, 0, -3)) || (y > 4 && !solidAt(w, t, 0, -4)) ||
               (y > 5 && !solidAt(w, t, 0, -5)) || (y > 6 && !solidAt(w, t, 0, -6))) {
      w.state = Jumping;
      w.dx = 0;
      w.frame = 0;
      dy = -2;
    } else {
      // A wall of seven pixels or more, or the feet on the top row.
      dy = 0;
      if (w.isClimber) {
        w.state = Climbing;
        w.dx = 0;
        w.frame = 0;
      } else {
        // Turning keeps the walk animation's phase running.
        w.dx = -w.dx;
        w.facingRight = !w.facingRight;
      }
    }
  } else if (y < 158 && solidAt(w, t, 0, 2)) {
    dy = 1;
  } else if (y < 157 && solidAt(w, t, 0, 3)) {
    dy = 2;
  } else if (y < 156 && solidAt(w, t, 0, 4)) {
    dy = 3;
  } else {
    w.state = Falling;
    w.dx = 0;
    w.frame = 0;
    dy = 4;
  }
  return StepEnd::Continue;
}

StepEnd stepJumping(Wumpkin& w, Terrain& t, int32_t& dy, const Options&) {
  if (!solidAt(w, t, 0, 0)) {
    becomeWalker(w);
    dy = 0;
  } else if (w.y == 0 || !solidAt(w, t, 0, -1)) {
    becomeWalker(w);
    dy = -1;
  } else {
    dy = -2;
  }
  return StepEnd::Continue;
}

StepEnd stepBlocking(Wumpkin& w, Terrain& t, int32_t& dy, const Options&) {
  // Feet on the bottom row: the pixel below lies outside the terrain and reads empty,
  // so such a blocker walks off at once.
  if (!solidAt(w, t, 0, 1)) {
    setBlockerField(w, t, false);
    becomeWalker(w);
    dy = 0;
  } else if (w.frame == 0) {
    setBlockerField(w, t, true);
  }
  return StepEnd::Continue;
}

StepEnd stepClimbing(Wumpkin& w, Terrain& t, int32_t& dy, const Options&) {
  w.frame &= 7;
  const int32_t f = w.frame;
  if (f <= 3) {
    const uint32_t reach = uint32_t(f) + 6u;
    if (w.y >= reach && !solidAt(w, t, 0, -int64_t(reach))) {
      w.state = Hoisting;
      dy = 2 - f;
      w.frame = 0;
    } else {
      dy = 0;
    }
  } else {
    const int32_t d = facingDir(w);
    if (w.y >= 7 && !solidAt(w, t, -d, -7)) {
      dy = -1;
    } else {
      // Overhang: let go, turned away from the wall and two pixels off it.
      w.state = Falling;
      w.facingRight = !w.facingRight;
      w.x += uint32_t(2 * facingDir(w));
      w.frame = 0;
      dy = 0;
    }
  }
  return StepEnd::Continue;
}

StepEnd stepHoisting(Wumpkin& w, Terrain&, int32_t& dy, const Options&) {
  if (w.frame <= 4) {
    dy = -2;
  } else if (w.frame == 8) {
    becomeWalker(w);
    dy = 0;
  }
  return StepEnd::Continue;
}

StepEnd stepFalling(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options) {
  int32_t g = 0;
  if (groundWithinThree(w, t, g)) {
    dy = g;
    w.fallCounter += uint32_t(g);
    // Unsigned, as the counter is.
    if (w.fallCounter >= uint32_t(options.fatalFallHeight) && !w.isFloater) {
      audio::playSound(audio::Splat);
      w.state = Splatting;
    } else {
      w.state = Walking;
      w.dx = facingDir(w);
    }
    w.fallCounter = 3;
    w.frame = 0;
  } else {
    w.fallCounter += 3;
    dy = 3;
    if (w.isFloater && w.fallCounter >= 21) {
      w.fallCounter = 3;
      w.state = OpeningUmbrella;
      w.frame = 0;
    }
  }
  return StepEnd::Continue;
}

StepEnd stepOpeningUmbrella(Wumpkin& w, Terrain& t, int32_t& dy, const Options&) {
  int32_t g = 0;
  if (groundWithinThree(w, t, g)) {
    becomeWalker(w);
    dy = g;
  } else {
    dy = 3;
    if (w.frame == 4) {
      w.frame = 3;
      w.state = Floating;
      w.fallCounter = 0;
    }
  }
  return StepEnd::Continue;
}

StepEnd stepFloating(Wumpkin& w, Terrain& t, int32_t& dy, const Options&) {
  static constexpr int32_t kFrame[12] = {3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0};
  static constexpr int32_t kDy[12] = {-1, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
  // The index only ever runs 0 to 11 here; the modulo keeps a stray value in the table.
  const uint32_t i = w.fallCounter % 12u;
  w.frame = kFrame[i];
  const int32_t dyFloat = kDy[i];
  w.fallCounter = i + 1 == 12 ? 4 : i + 1;
  bool landed = true;
  if (w.y < 159 && solidAt(w, t, 0, 1)) {
    dy = 0;
  } else if (w.y < 158 && solidAt(w, t, 0, 2)) {
    dy = 1;
  } else {
    dy = dyFloat;
    landed = false;
  }
  if (landed) {
    w.fallCounter = 3;
    becomeWalker(w);
  }
  return StepEnd::Continue;
}

StepEnd stepSplatting(Wumpkin& w, Terrain&, int32_t&, const Options&) {
  if (w.frame == 16) {
    return StepEnd::Removed;
  }
  return StepEnd::Continue;
}

StepEnd stepExiting(Wumpkin& w, Terrain&, int32_t&, const Options&) {
  if (w.frame == 8) {
    return StepEnd::Saved;
  }
  return StepEnd::Continue;
}

StepEnd stepDrowning(Wumpkin& w, Terrain& t, int32_t&, const Options&) {
  if (w.frame == 16) {
    return StepEnd::Removed;
  }
  if (solidAt(w, t, 8 * facingDir(w), 0)) w.dx = 0;
  return StepEnd::Continue;
}

StepEnd stepFrying(Wumpkin& w, Terrain&, int32_t&, const Options&) {
  if (w.frame == 14) {
    return StepEnd::Removed;
  }
  return StepEnd::Continue;
}

}  // namespace sim
