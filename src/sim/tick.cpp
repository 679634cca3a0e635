// The tick driver: release, the update frame every state shares, settling, and
// copying a level for Store and Reload.
#include <new>

#include "audio/audio.h"
#include "gfx/main_data.h"
#include "sim/sim.h"
#include "sim/states.h"

namespace sim {

namespace {

using StepFn = StepEnd (*)(Wumpkin&, Terrain&, int32_t&);

// Indexed by state number; states without a step of their own are null.
struct StepTable {
  StepFn fn[38] = {};
  constexpr StepTable() {
    fn[Walking] = stepWalking;
    fn[Jumping] = stepJumping;
    fn[Building] = stepBuilding;
    fn[Shrugging] = stepShrugging;
    fn[Bashing] = stepBashing;
    fn[Mining] = stepMining;
    fn[Digging] = stepDigging;
    fn[Blocking] = stepBlocking;
    fn[Climbing] = stepClimbing;
    fn[Hoisting] = stepHoisting;
    fn[OpeningUmbrella] = stepOpeningUmbrella;
    fn[Floating] = stepFloating;
    fn[Falling] = stepFalling;
    fn[Splatting] = stepSplatting;
    fn[Exiting] = stepExiting;
    fn[Drowning] = stepDrowning;
    fn[Frying] = stepFrying;
    fn[OhNo] = stepOhNo;
    fn[Exploding] = stepExploding;
  }
};
constexpr StepTable kSteps;

// Frame count of the animation in slot `state`, or 0 when there is none.
int32_t animationFrames(int32_t state) {
  if (state < 0 || state >= 38) return 0;
  const auto& slot = gfx::mainData().creatures.slots[size_t(state)];
  return slot ? slot->frames : 0;
}

void animateAll(level::Level& level, const level::ObjectType* skip) {
  for (auto& o : level.objects) {
    if (o && (skip == nullptr || o->type != skip)) animateObject(*o);
  }
}

}  // namespace

int32_t updateWumpkin(Wumpkin* w, uint16_t* pixels, int pitch, uint8_t* triggers, int mapWidth) {
  Terrain t{pixels, pitch, triggers, mapWidth};

  // 1. Move; unsigned, so leaving past the left edge or the top wraps and ends here too.
  w->x += uint32_t(w->dx);
  if (w->x >= 1600 || w->y >= 166) {
    removeWumpkin(w);
    return Removed;
  }
  // 2.
  w->frame += 1;
  // 3.
  const int32_t d = facingDir(*w);
  w->cellBelow = w->y < 159 ? t.cellOf(w->x, int64_t(w->y) + 1) : 0;
  w->cellAhead = (w->y >= 7 && w->x >= 8 && w->x < 1592)
                     ? t.cellOf(int64_t(w->x) + 8 * d, int64_t(w->y) - 7)
                     : 0;
  // 4. The cell under the feet.
  int32_t result = Alive;
  const uint8_t below = w->cellBelow;
  if (below == level::Exit) {
    // A faller passes through an exit; only standing or walking in one saves.
    if (w->state != Exiting && w->state != Falling) {
      audio::playSound(audio::Yippee);
      w->dx = 0;
      w->frame = 0;
      w->state = Exiting;
      if (w->facingRight) w->x += 2;
    }
  } else if (below == level::Water) {
    if (w->state != Drowning) {
      audio::playSound(audio::Drown);
      w->state = Drowning;
      w->dx = d;
      w->frame = 0;
    }
  } else {
    if (below == level::Fire && w->state != Frying) {
      audio::playSound(audio::Fried);
      w->state = Frying;
      w->dx = 0;
      w->frame = 0;
    }
    if (below & level::TrapBit) result = below;
    const uint8_t turn = below & (level::TurnLeftBit | level::TurnRightBit);
    if ((w->facingRight && turn == level::TurnLeftBit) ||
        (!w->facingRight && turn == level::TurnRightBit)) {
      w->dx = -w->dx;
      w->facingRight = !w->facingRight;
    }
  }
  // 5. Bomb countdown.
  if (w->bombCountdown != 0) {
    if (--w->bombCountdown == 0) {
      audio::playSound(audio::OhNo);
      w->frame = (w->state < 14 || w->state == Blocking) ? 0 : 16;
      w->state = OhNo;
      w->dx = 0;
    }
  }
  // 6. The state's own step.
  int32_t dy = 0;
  if (w->state >= 0 && w->state < 38) {
    if (StepFn step = kSteps.fn[w->state]) {
      switch (step(*w, t, dy)) {
        case StepEnd::Removed: return Removed;
        case StepEnd::Saved: return Saved;
        case StepEnd::Continue: break;
      }
    }
  }
  // 7.
  w->y += uint32_t(dy);
  if (int32_t frames = animationFrames(w->state); frames > 0) w->frame %= frames;
  return result;
}

Wumpkin* spawnWumpkin(level::Level& level, uint32_t x, uint32_t y) {
  Wumpkin* w = new (std::nothrow) Wumpkin;
  if (!w) return nullptr;
  w->state = Falling;
  w->facingRight = 1;
  w->dx = 0;
  w->frame = 0;
  w->fallCounter = 3;
  w->bricksLaid = 0;
  w->bombCountdown = 0;
  w->isClimber = 0;
  w->isFloater = 0;
  w->x = x;
  w->y = y;
  insertBefore(level.creatures, w);
  return w;
}

bool tickLevel(level::Level& level) {
  // 1.
  if ((level.toRelease == 0 && level.creaturesOut == 0) || !level.triggers) return true;
  // 2. Only the step onto 0 ends the level: a limit of 0 goes below zero and never ends it.
  if (--level.timeLeftTicks == 0) return true;
  // 3. Start sequence.
  if (level.startCountdown != 0) {
    const int32_t c = --level.startCountdown;
    if (c == 41) audio::playSound(audio::LetsGo);
    if (c == 21) audio::playSound(audio::Start);
    if (c > 17) ++level.timeLeftTicks;  // the clock stands still
    if (c > 21) {
      // The entrances stay shut until the start sound.
      const level::ObjectType* entrance =
          level.graphicsSet ? level.graphicsSet->objectTypes[1].get() : nullptr;
      for (auto& o : level.objects) {
        if (o && o->type != entrance) animateObject(*o);
      }
      return false;
    }
    if (c == 1 && level.music) audio::startMusic(level.music);
  }
  // 4. Release.
  if (level.toRelease != 0) {
    if (--level.releaseCountdown == 0) {
      const int slot = level.nextEntrance & 3;
      if (spawnWumpkin(level, uint32_t(level.entranceX[size_t(slot)]),
                       uint32_t(level.entranceY[size_t(slot)]))) {
        level.nextEntrance = (level.nextEntrance + 1) % 4;
        level.releaseCountdown = (107 - level.releaseRate) / 2;
        level.creaturesOut += 1;
        level.toRelease -= 1;
      } else {
        // Out of memory: nothing is released and the same entrance tries again next
        // tick (a countdown left at 0 would never come round again).
        level.releaseCountdown = 1;
      }
    }
  }
  // 5.
  platform::LockedPixels locked;
  if (!level.terrain || !level.terrain->lock(locked)) return false;
  uint16_t* pixels = locked.pixels;
  const int pitch = locked.pitchBytes / 2;
  uint8_t* map = level.triggers->data();

  // 6.
  bool bombDue = level.nuking != 0;
  Wumpkin* const sentinel = &level.creatures;
  for (Wumpkin* w = sentinel->next; w != sentinel;) {
    Wumpkin* const next = w->next;
    if (bombDue && !isBombing(w)) {
      // The nuke: the oldest Wumpkin not yet armed, one per tick, free of stock.
      assignSkill(w, Bomber);
      bombDue = false;
    }
    const bool wasSelected = level.selectedCreature == w;
    const int32_t r = updateWumpkin(w, pixels, pitch, map, level::kMapColumns);
    bool settle = false;
    if (r == Saved) {
      level.creaturesSaved += 1;
      settle = true;
    } else if (r == Removed) {
      settle = true;
    } else if (r & level::TrapBit) {
      const auto& object = level.objects[size_t(r & 0x1F)];
      if (object && fireTrap(*object)) {
        removeWumpkin(w);
        settle = true;
      }
    }
    if (settle) {
      level.creaturesOut -= 1;
      if (wasSelected) level.selectedCreature = nullptr;
    }
    w = next;
  }
  // 7.
  level.terrain->unlock();
  // 8.
  animateAll(level, nullptr);
  return false;
}

void copyLevel(level::Level& copy, level::Level& source) {
  // 1. Start from nothing (a fresh level already is).
  level::destroyLevel(copy);
  // 2.
  copy.startX = source.startX;
  copy.releaseRate = source.releaseRate;
  copy.entranceX = source.entranceX;
  copy.entranceY = source.entranceY;
  copy.nextEntrance = source.nextEntrance;
  copy.releaseCountdown = source.releaseCountdown;
  copy.minReleaseRate = source.minReleaseRate;
  copy.startCountdown = source.startCountdown;
  copy.timeLimitSeconds = source.timeLimitSeconds;
  copy.timeLeftTicks = source.timeLeftTicks;
  copy.nuking = source.nuking;
  copy.totalCreatures = source.totalCreatures;
  copy.toSave = source.toSave;
  copy.toRelease = source.toRelease;
  copy.creaturesOut = source.creaturesOut;
  copy.creaturesSaved = source.creaturesSaved;
  copy.skillCounts = source.skillCounts;
  // 3.
  for (size_t i = 0; i < source.objects.size(); ++i) {
    if (source.objects[i]) {
      copy.objects[i].reset(new (std::nothrow) level::LevelObject(*source.objects[i]));
    }
  }
  // 4.
  for (Wumpkin* w = source.creatures.next; w != &source.creatures; w = w->next) {
    Wumpkin* c = new (std::nothrow) Wumpkin(*w);
    if (!c) continue;
    insertBefore(copy.creatures, c);
  }
  // 5. A source without terrain or map (itself an incomplete copy) gives an
  // incomplete copy too, which is over at its first tick.
  if (!source.terrain) return;
  copy.terrain = platform::Surface::create(level::kLevelWidth, level::kLevelHeight);
  if (!copy.terrain) return;
  copy.terrain->blit(0, 0, *source.terrain, {0, 0, level::kLevelWidth, level::kLevelHeight},
                     false);
  // 6.
  if (!source.triggers) return;
  copy.triggers.reset(new (std::nothrow) level::TriggerMap(*source.triggers));
  if (!copy.triggers) return;
  // 7.
  copy.graphicsSet = source.graphicsSet;
  copy.music = source.music;
  if (copy.music && source.startCountdown <= 1) audio::startMusic(copy.music);
  // 8. Join the ring right after the source.
  copy.sharedWith = source.sharedWith ? source.sharedWith : &source;
  source.sharedWith = &copy;
}

}  // namespace sim
