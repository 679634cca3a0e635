#pragma once
// The record of one Wumpkin as a level holds it; what it does each tick is the
// simulation's business.
#include <cstdint>

namespace level {

// The state number is also the animation code in the creature animations.
enum WumpkinState : int32_t {
  Walking = 0,
  Jumping = 2,
  Building = 4,
  Shrugging = 6,
  Bashing = 8,
  Mining = 10,
  Digging = 13,
  Blocking = 15,
  Climbing = 16,
  Hoisting = 18,
  OpeningUmbrella = 20,
  Floating = 22,
  Falling = 24,
  Splatting = 27,
  Exiting = 29,
  Drowning = 31,
  Frying = 33,
  OhNo = 35,
  Exploding = 37,
};

inline constexpr int32_t SelectOnly = 102;  // skill code that only selects

struct Wumpkin {
  uint32_t x = 0;
  uint32_t y = 0;
  int32_t dx = 0;
  uint8_t facingRight = 1;
  int32_t frame = 0;
  uint32_t fallCounter = 3;
  uint32_t bricksLaid = 0;
  int32_t bombCountdown = 0;
  uint8_t cellBelow = 0;
  uint8_t cellAhead = 0;
  int32_t state = Falling;
  uint8_t isClimber = 0;
  uint8_t isFloater = 0;
};

}  // namespace level
