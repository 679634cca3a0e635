#pragma once
// A small world for the simulation tests: an empty level (terrain and trigger map),
// creature animations at the sizes the game loads (each slot in a colour of its own),
// and a recorder of the sound effects the game asks for.
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio.h"
#include "gfx/bitmap.h"
#include "gfx/main_data.h"
#include "gfx/palette.h"
#include "level/level.h"
#include "platform/surface.h"
#include "sim/sim.h"
#include "sim/wumpkin.h"

namespace testworld {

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

struct World {
  level::Level level;
  std::vector<unsigned> sounds;

  World() {
    level.terrain = platform::Surface::create(level::kLevelWidth, level::kLevelHeight);
    level.triggers = std::make_unique<level::TriggerMap>();
    level.triggers->fill(0);
    loadTestAnimations();
    audio::audioState().onEffectRequested = [this](unsigned n) { sounds.push_back(n); };
  }
  ~World() {
    audio::audioState().onEffectRequested = nullptr;
    sim::releaseCreatureAnimations();
    gfx::resetPalettes();
  }

  sim::Wumpkin* add(uint32_t x, uint32_t y, int32_t state, bool right = true) {
    sim::Wumpkin* w = sim::spawnWumpkin(level, x, y);
    w->state = state;
    w->facingRight = right ? 1 : 0;
    w->dx = state == sim::Walking ? (right ? 1 : -1) : 0;
    return w;
  }
  // Gives a skill the way the rules do (frame -1, dx 0).
  sim::Wumpkin* addWithSkill(uint32_t x, uint32_t y, int32_t skill, bool right = true) {
    sim::Wumpkin* w = add(x, y, sim::Walking, right);
    sim::assignSkill(w, skill);
    return w;
  }

  int32_t update(sim::Wumpkin* w) {
    platform::LockedPixels px;
    if (!level.terrain->lock(px)) return -1;
    const int32_t r = sim::updateWumpkin(w, px.pixels, px.pitchBytes / 2, level.triggers->data(),
                                         level::kMapColumns);
    level.terrain->unlock();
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

  uint16_t px(int x, int y) const { return level.terrain->pixel(x, y); }
  // Fills columns x0..x1-1, rows y0..y1-1.
  void fill(int x0, int y0, int x1, int y1, uint16_t colour = 0x7BEF) {
    level.terrain->fill(platform::Rect{x0, y0, x1, y1}, colour);
  }
  // Sets the trigger cells covering pixel columns x0..x1-1 and rows y0..y1-1.
  void cells(int x0, int y0, int x1, int y1, uint8_t value) {
    for (int r = y0 / 4; r <= (y1 - 1) / 4; ++r)
      for (int c = x0 / 4; c <= (x1 - 1) / 4; ++c) (*level.triggers)[size_t(r * 400 + c)] = value;
  }
  uint8_t cell(int col, int row) const { return (*level.triggers)[size_t(row * 400 + col)]; }
  int count(unsigned sound) const {
    int n = 0;
    for (unsigned s : sounds) n += s == sound;
    return n;
  }
};

}  // namespace testworld
