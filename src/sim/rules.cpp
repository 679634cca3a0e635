// The rules the player acts through: giving skills, choosing the Wumpkin at the
// cursor, the release rate and the nuke.
#include <cstdlib>

#include "gfx/main_data.h"
#include "sim/sim.h"

namespace sim {

namespace {
// Any score this high exceeds the default reach of 15, so assignAtCursor never picks such a
// Wumpkin.
constexpr int kRefused = 1000;
// Marks a basher blocked ahead; assignToSelected rejects this just as it rejects kRefused.
constexpr int kBlockedAhead = 100;

bool isDigging(int32_t s) { return s == Digging || s == Bashing || s == Mining; }
}  // namespace

// No stock or fitness checks happen here; callers score and charge first.
void assignSkill(Wumpkin* w, int32_t code) {
  if (code == w->state) return;
  switch (code) {
    case Climber: w->isClimber = 1; break;
    case Floater: w->isFloater = 1; break;
    // drawWumpkin first shows countdown digit 5 - (78 + 15) / 16 = 0.
    case Bomber: w->bombCountdown = 78; break;
    case Blocker:
    case Builder:
    case Basher:
    case Miner:
    case Digger:
      w->state = code;
      w->dx = 0;
      w->frame = -1;  // reads 0 on the next tick
      break;
    // SelectOnly and unknown codes change nothing.
    default: break;
  }
}

bool isBombing(const Wumpkin* w) {
  // A bomber counts as such from assignment through OhNo and Exploding, so it cannot be given the
  // skill twice.
  return w->bombCountdown != 0 || w->state == OhNo || w->state == Exploding;
}

// Manhattan distance from the cursor to the Wumpkin, plus a bias that is 0 or negative and favours
// some current states. Example: feet at (100, 50), cursor at (103, 45), animation height 10: cy =
// 50, so the score is 3 + 0 + bias.
int32_t assignScore(const Wumpkin* w, int32_t code, int32_t px, int32_t py,
                    const Options& options) {
  if (code == w->state) return kRefused;
  // A held Select L or Select R key limits the choice to Wumpkins facing that way.
  if ((w->facingRight && options.selectLeftHeld) || (!w->facingRight && options.selectRightHeld)) {
    return kRefused;
  }
  const int32_t s = w->state;
  const int64_t x = w->x;
  const bool right = w->facingRight != 0;
  const uint8_t ahead = w->cellAhead;
  const uint8_t below = w->cellBelow;
  // A one-way cell that points against the facing blocks basher and miner just as steel does.
  const bool wrongWayAhead = (right && ahead == level::OneWayLeft) ||
                             (!right && ahead == level::OneWayRight);
  int32_t bias = 0;
  switch (code) {
    case Blocker:
      // Any state numbered 14 or more refuses the terrain skills.
      if (s >= 14) return kRefused;
      break;
    case Builder:
      if (s >= 14) return kRefused;
      if (s == Shrugging) bias = -5;
      else if (isDigging(s)) bias = -4;
      if (right != (x < px)) bias -= 2;  // the point lies behind, or in the column facing right
      break;
    case Basher:
      if (s >= 14) return kRefused;
      if (ahead == level::Steel || wrongWayAhead) return kBlockedAhead;
      if (s == Digging || s == Mining) bias = -3;
      if (right != (x > px)) bias -= 4;  // the point lies ahead, or in the column facing right
      break;
    case Miner:
      if (s >= 14 || ahead == level::Steel || below == level::Steel || wrongWayAhead) {
        return kRefused;
      }
      if (s == Digging || s == Bashing) bias = -3;
      if (right != (x > px)) bias -= 4;
      break;
    case Digger:
      if (s >= 14 || below == level::Steel) return kRefused;
      if (s == Bashing || s == Mining) bias = -3;
      break;
    case Climber:
      if (w->isClimber || s == Blocking) return kRefused;
      break;
    case Floater:
      if (w->isFloater || s == Blocking || s == Splatting) return kRefused;
      if (s == Falling) bias = -4;
      break;
    case Bomber:
      if (isBombing(w)) return kRefused;
      if (s == Blocking) bias = -4;
      break;
    case SelectOnly: break;
    default: return kRefused;
  }
  // Without selection priority the score is plain distance.
  if (!options.selectionPriority) bias = 0;
  // Measured to the middle of the body rather than to the feet.
  int64_t cy = int64_t(py) + 6;
  // The animation height is only used when the state has a slot in range and that slot is loaded;
  // otherwise the offset stays 6.
  if (s >= 0 && size_t(s) < gfx::kCreatureSlotCount) {
    if (const auto& anim = gfx::mainData().creatures.slots[size_t(s)]) cy = int64_t(py) + anim->height / 2;
  }
  if (s == Digging) cy -= 2;
  return int32_t(std::llabs(x - px) + std::llabs(int64_t(w->y) - cy) + bias);
}

bool assignAtCursor(level::Level& level, int32_t px, int32_t py, int32_t code,
                    const Options& options) {
  const int32_t reach = options.pickDistance;
  Wumpkin* best = nullptr;
  int32_t bestScore = reach;
  // Each candidate is scored, and the lowest score below reach wins. A refused Wumpkin near the
  // cursor keeps the old selection only while no candidate has won yet.
  for (Wumpkin& candidate : level.creatures) {
    Wumpkin* const w = &candidate;
    const int32_t s = assignScore(w, code, px, py, options);
    if (s < bestScore) {  // strictly lower: ties go to the older Wumpkin
      bestScore = s;
      best = w;
    } else if (!best &&
               std::llabs(int64_t(px) - int64_t(w->x)) + std::llabs(int64_t(py) - int64_t(w->y)) <
                   reach) {
      // Near a Wumpkin that cannot take the skill: keep the current selection.
      best = level.selectedCreature;
    }
  }
  // With no winner, the selection becomes best, which is either null or the kept selection.
  if (bestScore >= reach) {
    level.selectedCreature = best;
    return false;
  }
  // SelectOnly has panel index 0 and costs nothing; a skill takes one from its stock.
  if (const int index = skillPanelIndex(code); index >= 1) {
    uint8_t& stock = level.skillCounts[size_t(index - 1)];
    // An empty stock fails before any change to the selection.
    if (stock == 0) return false;
    --stock;
  }
  // Only SelectOnly moves the selection; assigning a skill leaves it where it was.
  if (code == SelectOnly) level.selectedCreature = best;
  assignSkill(best, code);
  return true;
}

bool assignToSelected(level::Level& level, int32_t code, const Options& options) {
  Wumpkin* w = level.selectedCreature;
  if (!w) return false;
  // Scored at its own position, only the height offset and the bias remain, so the 100 threshold
  // rejects just refusals and blocked bashers.
  if (assignScore(w, code, int32_t(w->x), int32_t(w->y), options) >= kBlockedAhead) return false;
  if (const int index = skillPanelIndex(code); index >= 1) {
    uint8_t& stock = level.skillCounts[size_t(index - 1)];
    if (stock == 0) return false;
    --stock;
  }
  assignSkill(w, code);
  return true;
}

void changeReleaseRate(level::Level& level, int32_t delta) {
  int64_t r = int64_t(level.releaseRate) + delta;
  // Example: rate 98 + 5 gives 99; with a minimum of 120 it becomes 120.
  if (r > 99) r = 99;
  // A level may set its minimum above 99; the rate still never goes below it.
  level.releaseRate = int32_t(r > level.minReleaseRate ? r : level.minReleaseRate);
}

void startNuke(level::Level& level) {
  level.nuking = 1;
  level.toRelease = 0;
}

// Panel slots 1 to 8 in panel order; skillCounts is indexed by this value minus one.
int skillPanelIndex(int32_t code) {
  switch (code) {
    case Climber: return 1;
    case Floater: return 2;
    case Bomber: return 3;
    case Blocker: return 4;
    case Builder: return 5;
    case Basher: return 6;
    case Miner: return 7;
    case Digger: return 8;
    default: return 0;
  }
}

int32_t skillFromPanelIndex(int index) {
  static constexpr int32_t kCodes[8] = {Climber, Floater, Bomber, Blocker,
                                        Builder, Basher,  Miner,  Digger};
  // Any index outside 1..8 gives SelectOnly.
  return index >= 1 && index <= 8 ? kCodes[index - 1] : SelectOnly;
}

const char* displayName(const Wumpkin* w) {
  // An active state names the Wumpkin first; otherwise its permanent skills do, with both skills
  // giving "athlete".
  switch (w->state) {
    case Building:
    case Shrugging: return "builder";
    case Bashing: return "basher";
    case Mining: return "miner";
    case Digging: return "digger";
    case Blocking: return "blocker";
    case OhNo:
    case Exploding: return "bomber";
    default: break;
  }
  if (w->isClimber && w->isFloater) return "athlete";
  if (w->isClimber) return "climber";
  if (w->isFloater) return "floater";
  if (w->bombCountdown != 0) return "bomber";
  return "walker";
}

}  // namespace sim
