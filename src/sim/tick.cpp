// The tick driver: release, the update frame every state shares, settling, and
// copying a level for Store and Reload.
#include <algorithm>
#include <new>

#include "audio/audio.h"
#include "gfx/main_data.h"
#include "sim/sim.h"
#include "sim/states.h"

namespace sim {

namespace {

using StepFn = StepEnd (*)(Wumpkin&, Terrain&, int32_t&, const Options&);

// Indexed by state number; states without a step of their own are null.
struct StepTable {
  StepFn fn[gfx::kCreatureSlotCount] = {};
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
  if (state < 0 || size_t(state) >= gfx::kCreatureSlotCount) return 0;
  const auto& slot = gfx::mainData().creatures.slots[size_t(state)];
  return slot ? slot->frames : 0;
}

void animateAll(level::Level& level, const level::ObjectType* skip) {
  for (auto& o : level.objects) {
    if (o && (skip == nullptr || o->type != skip)) animateObject(*o);
  }
}

}  // namespace

UpdateResult updateWumpkin(Wumpkin* w, uint16_t* pixels, int pitch, uint8_t* triggers,
                           int mapWidth, const Options& options) {
  Terrain t{pixels, pitch, triggers, mapWidth};

  // Move; unsigned, so leaving past the left edge or the top wraps and ends here too.
  w->x += uint32_t(w->dx);
  if (w->x >= 1600 || w->y >= 166) return Removed;
  w->frame += 1;
  // The cells under the feet and eight pixels ahead, seven up.
  const int32_t d = facingDir(*w);
  w->cellBelow = w->y < 159 ? t.cellOf(w->x, int64_t(w->y) + 1) : 0;
  w->cellAhead = (w->y >= 7 && w->x >= 8 && w->x < 1592)
                     ? t.cellOf(int64_t(w->x) + 8 * d, int64_t(w->y) - 7)
                     : 0;
  // What the cell under the feet does to the Wumpkin.
  UpdateResult result = Alive;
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
    if (below & level::TrapBit) result = trapResult(below);
    const uint8_t turn = below & (level::TurnLeftBit | level::TurnRightBit);
    if ((w->facingRight && turn == level::TurnLeftBit) ||
        (!w->facingRight && turn == level::TurnRightBit)) {
      w->dx = -w->dx;
      w->facingRight = !w->facingRight;
    }
  }
  // The bomb countdown.
  if (w->bombCountdown != 0) {
    if (--w->bombCountdown == 0) {
      audio::playSound(audio::OhNo);
      w->frame = (w->state < 14 || w->state == Blocking) ? 0 : 16;
      w->state = OhNo;
      w->dx = 0;
    }
  }
  // The state's own step.
  int32_t dy = 0;
  if (w->state >= 0 && size_t(w->state) < gfx::kCreatureSlotCount) {
    if (StepFn step = kSteps.fn[w->state]) {
      switch (step(*w, t, dy, options)) {
        case StepEnd::Removed: return Removed;
        case StepEnd::Saved: return Saved;
        case StepEnd::Continue: break;
      }
    }
  }
  // Move vertically and wrap the frame at the animation's length.
  w->y += uint32_t(dy);
  if (int32_t frames = animationFrames(w->state); frames > 0) w->frame %= frames;
  return result;
}

Wumpkin* spawnWumpkin(level::Level& level, uint32_t x, uint32_t y) {
  Wumpkin w;  // falling, facing right
  w.x = x;
  w.y = y;
  // The only allocation of a tick; running short of memory must not end the game.
  try {
    return &level.creatures.emplace_back(w);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool tickLevel(level::Level& level, const Options& options) {
  // Nothing left to release or in play, or a level that was never built, is over.
  if ((level.toRelease == 0 && level.creaturesOut == 0) || !level.triggers) return true;
  // The clock: only the step onto 0 ends the level: a limit of 0 goes below zero and never ends it.
  if (--level.timeLeftTicks == 0) return true;
  // The start sequence.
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
    if (c == 1 && level.music) audio::startMusic(level.music.get());
  }
  // Release.
  if (level.toRelease != 0) {
    if (--level.releaseCountdown == 0) {
      const int slot = level.nextEntrance & 3;
      if (spawnWumpkin(level, uint32_t(level.entranceX[size_t(slot)]),
                       uint32_t(level.entranceY[size_t(slot)]))) {
        level.nextEntrance = (level.nextEntrance + 1) % 4;
        // Rates of 106 and more would give no interval at all and stop the releases.
        level.releaseCountdown = std::max((107 - level.releaseRate) / 2, 1);
        level.creaturesOut += 1;
        level.toRelease -= 1;
      } else {
        // Out of memory: nothing is released and the same entrance tries again next
        // tick (a countdown left at 0 would never come round again).
        level.releaseCountdown = 1;
      }
    }
  }
  platform::LockedPixels locked;
  if (!level.terrain || !level.terrain->lock(locked)) return false;
  uint16_t* pixels = locked.pixels;
  const int pitch = locked.pitchBytes / 2;
  uint8_t* map = level.triggers->data();

  // Update every Wumpkin, oldest first; one that leaves play goes at once, before
  // the next is updated.
  bool bombDue = level.nuking != 0;
  for (auto it = level.creatures.begin(); it != level.creatures.end();) {
    Wumpkin* const w = &*it;
    if (bombDue && !isBombing(w)) {
      // The nuke: the oldest Wumpkin not yet armed, one per tick, free of stock.
      assignSkill(w, Bomber);
      bombDue = false;
    }
    const UpdateResult r = updateWumpkin(w, pixels, pitch, map, level::kMapColumns, options);
    bool leaves = false;
    if (r == Saved) {
      level.creaturesSaved += 1;
      leaves = true;
    } else if (r == Removed) {
      leaves = true;
    } else if (isTrap(r)) {
      const auto& object = level.objects[trapObjectSlot(r)];
      leaves = object && fireTrap(*object);
    }
    if (leaves) {
      level.creaturesOut -= 1;
      if (level.selectedCreature == w) level.selectedCreature = nullptr;
      it = level.creatures.erase(it);
    } else {
      ++it;
    }
  }
  level.terrain->unlock();
  animateAll(level, nullptr);
  return false;
}

void copyLevel(level::Level& copy, level::Level& source) {
  // Start from nothing (a fresh level already is).
  level::destroyLevel(copy);
  // The counters and rules.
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
  // The objects and the Wumpkins, in the same order; none is selected.
  for (size_t i = 0; i < source.objects.size(); ++i) {
    if (source.objects[i]) {
      copy.objects[i].reset(new (std::nothrow) level::LevelObject(*source.objects[i]));
    }
  }
  for (const Wumpkin& w : source.creatures) {
    try {
      copy.creatures.push_back(w);
    } catch (const std::bad_alloc&) {
      // Left out, as any Wumpkin that finds no memory.
    }
  }
  // The terrain and the trigger map. A source without terrain or map (itself an
  // incomplete copy) gives an incomplete copy too, which is over at its first tick.
  if (!source.terrain) return;
  copy.terrain = platform::Surface::create(level::kLevelWidth, level::kLevelHeight);
  if (!copy.terrain) return;
  copy.terrain->blit(0, 0, *source.terrain, {0, 0, level::kLevelWidth, level::kLevelHeight},
                     false);
  if (!source.triggers) return;
  copy.triggers.reset(new (std::nothrow) level::TriggerMap(*source.triggers));
  if (!copy.triggers) return;
  // Only a complete copy shares the set and the music; its music plays at once when
  // the source's start sequence is (nearly) over.
  copy.graphicsSet = source.graphicsSet;
  copy.music = source.music;
  if (copy.music && source.startCountdown <= 1) audio::startMusic(copy.music.get());
}

}  // namespace sim
