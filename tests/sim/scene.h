#pragma once
// Levels built in memory for the simulation tests: an empty 1600 x 160 terrain, a
// cleared trigger map, a graphics set without pictures, the creature animations at
// the sizes and frame counts the game loads (each slot in a colour of its own), and a
// recorder of the sound effects the game asks for.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "gfx/bitmap.h"
#include "gfx/main_data.h"
#include "gfx/palette.h"
#include "level/level.h"
#include "platform/surface.h"
#include "sim/sim.h"

namespace simtest {

// A bitmap whose frame f is one solid block of level-palette colour colours[f].
inline std::unique_ptr<gfx::Bitmap> solidFrames(int width, int height,
                                                const std::vector<uint8_t>& colours) {
  const int planes = 4;
  const int planeSize = width * height / 8;
  const int frames = int(colours.size());
  std::vector<uint8_t> data(size_t(frames * planes * planeSize), 0);
  for (int f = 0; f < frames; ++f)
    for (int p = 0; p < planes; ++p)
      if ((colours[size_t(f)] >> p) & 1)
        std::fill_n(data.begin() + (f * planes + p) * planeSize, planeSize, uint8_t(0xFF));
  return gfx::buildBitmap(data, width, height, frames, planes, 0);
}

// Level-palette colours 8..15 made distinct, so that images can tell slots apart.
inline void distinctPalette() {
  gfx::resetPalettes();
  auto& pal = gfx::levelPalette();
  for (int i = 8; i < 16; ++i) pal[size_t(i)] = uint16_t(0x0841 * i);
}

// The terrain colour fill() uses unless told otherwise.
inline constexpr uint16_t kRock = 0x1234;

// The colour number a slot's animation is drawn in (1..15, never 0).
inline uint8_t slotColour(int slot) { return uint8_t(1 + slot % 15); }

// Every creature animation at the game's sizes and frame counts, and countdown digits
// whose frame f is drawn in colour f + 1.
inline void loadTestAnimations() {
  distinctPalette();
  auto& data = gfx::mainData();
  for (auto& s : data.creatures.slots) s.reset();
  for (const gfx::CreatureImageSpec& spec : gfx::kCreatureImages)
    data.creatures.slots[size_t(spec.slot)] = solidFrames(
        spec.width, spec.height, std::vector<uint8_t>(size_t(spec.frames), slotColour(spec.slot)));
  data.gui.countdownDigits = solidFrames(8, 8, {1, 2, 3, 4, 5, 6});
}

// A level ready to tick: start sequence over, nothing to release, a long time limit.
// Wumpkins placed with add() count as in play. The animations stay loaded while any
// scene lives.
struct Scene {
  level::Level level;
  std::vector<unsigned> sounds;  // effect numbers asked for while the scene lives
  sim::Options options;          // passed to every tick and update

  Scene() {
    if (liveScenes()++ == 0) loadTestAnimations();
    level.terrain = platform::Surface::create(level::kLevelWidth, level::kLevelHeight);
    level.terrain->fill({0, 0, level::kLevelWidth, level::kLevelHeight}, 0);
    level.triggers = std::make_unique<level::TriggerMap>();
    level.triggers->fill(0);
    level.graphicsSet = std::make_shared<level::GraphicsSet>();
    level.graphicsSet->loaded = true;
    level.startCountdown = 0;
    level.releaseCountdown = 20;
    level.releaseRate = level.minReleaseRate = 50;
    level.timeLimitSeconds = 600;
    level.timeLeftTicks = 10000;
    level.skillCounts.fill(10);
    // Passes every effect on to whoever listened before, so a SoundLog still hears it.
    previousHook = audio::audioState().onEffectRequested;
    audio::audioState().onEffectRequested = [this](unsigned n) {
      sounds.push_back(n);
      if (previousHook) previousHook(n);
    };
  }
  ~Scene() {
    audio::audioState().onEffectRequested = previousHook;
    if (--liveScenes() == 0) {
      sim::releaseCreatureAnimations();
      gfx::resetPalettes();
    }
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Solid terrain over columns x0..x1-1 and rows y0..y1-1.
  void fill(int x0, int y0, int x1, int y1, uint16_t colour = kRock) {
    level.terrain->fill({x0, y0, x1, y1}, colour);
  }
  void clear(int x0, int y0, int x1, int y1) { fill(x0, y0, x1, y1, 0); }
  // A floor whose top row is `top`, over columns x0..x1-1 (ten rows thick).
  void floor(int x0, int x1, int top) { fill(x0, top, x1, top + 10); }
  uint16_t px(int x, int y) const { return level.terrain->pixel(x, y); }
  bool solid(int x, int y) const { return px(x, y) != 0; }

  // Sets the trigger cells over cell columns c0..c1-1 and rows r0..r1-1.
  void cells(int c0, int r0, int c1, int r1, uint8_t value) {
    for (int r = r0; r < r1; ++r)
      for (int c = c0; c < c1; ++c) (*level.triggers)[size_t(r) * 400 + size_t(c)] = value;
  }
  // Sets the trigger cells covering pixel columns x0..x1-1 and rows y0..y1-1.
  void cellsOver(int x0, int y0, int x1, int y1, uint8_t value) {
    cells(x0 / 4, y0 / 4, (x1 - 1) / 4 + 1, (y1 - 1) / 4 + 1, value);
  }
  uint8_t cell(int col, int row) const {
    return (*level.triggers)[size_t(row) * 400 + size_t(col)];
  }

  // Appends a Wumpkin in `state` at (x, y) and counts it as in play.
  sim::Wumpkin* add(uint32_t x, uint32_t y, int32_t state = sim::Walking, bool right = true) {
    sim::Wumpkin* w = sim::spawnWumpkin(level, x, y);
    w->state = state;
    w->facingRight = right ? 1 : 0;
    w->dx = state == sim::Walking ? (right ? 1 : -1) : 0;
    level.creaturesOut += 1;
    level.totalCreatures += 1;
    return w;
  }
  // Gives a skill the way the rules do (frame -1, dx 0).
  sim::Wumpkin* addWithSkill(uint32_t x, uint32_t y, int32_t skill, bool right = true) {
    sim::Wumpkin* w = add(x, y, sim::Walking, right);
    sim::assignSkill(w, skill);
    return w;
  }
  std::vector<sim::Wumpkin*> wumpkins() {
    std::vector<sim::Wumpkin*> out;
    for (sim::Wumpkin& w : level.creatures) out.push_back(&w);
    return out;
  }
  sim::Wumpkin* first() { return level.creatures.empty() ? nullptr : &level.creatures.front(); }

  // An object type of the scene's graphics set (index 0 to 15) and an object of it.
  level::ObjectType& type(int index, int frames, int idleFrame, uint8_t sound = 0) {
    auto t = std::make_unique<level::ObjectType>();
    t->bitmap = gfx::buildBitmap(std::span<const uint8_t>{}, 8, 8, frames, 4, 0);
    t->idleFrame = idleFrame;
    t->soundEffect = sound;
    level.graphicsSet->objectTypes[size_t(index)] = std::move(t);
    return *level.graphicsSet->objectTypes[size_t(index)];
  }
  level::LevelObject& object(int slot, int typeIndex, int frame = 0) {
    auto o = std::make_unique<level::LevelObject>();
    o->type = level.graphicsSet->objectTypes[size_t(typeIndex)].get();
    o->typeIndex = typeIndex;
    o->frame = frame;
    level.objects[size_t(slot)] = std::move(o);
    return *level.objects[size_t(slot)];
  }

  bool tick() { return sim::tickLevel(level, options); }
  // Ticks n times; stops early when the level is over. Returns the last result.
  bool ticks(int n) {
    bool over = false;
    for (int i = 0; i < n && !over; ++i) over = tick();
    return over;
  }

  // One updateWumpkin on the locked terrain; a Wumpkin that leaves play is taken out
  // of the level as the tick driver does. -1 when the terrain cannot be locked.
  int32_t update(sim::Wumpkin* w) {
    platform::LockedPixels locked;
    if (!level.terrain->lock(locked)) return -1;
    const sim::UpdateResult r = sim::updateWumpkin(w, locked.pixels, locked.pitchBytes / 2,
                                                   level.triggers->data(), level::kMapColumns,
                                                   options);
    level.terrain->unlock();
    if (r == sim::Removed || r == sim::Saved) {
      if (level.selectedCreature == w) level.selectedCreature = nullptr;
      level.creatures.remove_if([w](const sim::Wumpkin& c) { return &c == w; });
    }
    return r;
  }
  // Updates n times; stops early (returning the result) when w leaves play.
  int32_t run(sim::Wumpkin* w, int n) {
    int32_t r = sim::Alive;
    for (int i = 0; i < n; ++i) {
      r = update(w);
      if (r == sim::Removed || r == sim::Saved) break;
    }
    return r;
  }
  int count(unsigned sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }

 private:
  static int& liveScenes() {
    static int n = 0;
    return n;
  }
  std::function<void(unsigned)> previousHook;
};

// Records the effects the simulation asks for by name.
struct SoundLog {
  std::vector<std::string> names;
  SoundLog() {
    audio::audioState().onEffectRequested = [this](unsigned n) {
      const char* name = audio::soundName(n);
      names.push_back(name ? name : "?");
    };
  }
  ~SoundLog() { audio::audioState().onEffectRequested = nullptr; }
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;
  void clear() { names.clear(); }
};

}  // namespace simtest
