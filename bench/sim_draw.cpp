// The level view with a full level (100 Wumpkins, 32 objects) beside one copy of the
// back buffer, and the terrain work of the digging states per tick beside walking.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/main_data.h"
#include "level/level.h"
#include "platform/surface.h"
#include "sim/sim.h"
#include "sim/states.h"

#include "back_buffer_copy.h"

namespace {

std::unique_ptr<gfx::Bitmap> blockFrames(int width, int height, int frames, int planes) {
  // The size is frames × planes × width × height / 8 bytes; for example, 4 frames of 32 x 24 at 4
  // planes is 1536 bytes. 0x5A mixes set and clear bits, so every frame has some of each.
  std::vector<uint8_t> data(size_t(frames * planes * width * height / 8), 0x5A);
  return gfx::buildBitmap(data, width, height, frames, planes, 0);
}

// Fills every slot listed in kCreatureImages, plus the countdown digits, so drawing and stepping
// have frames to use. The destructors release these again.
void loadAnimations() {
  auto& data = gfx::mainData();
  for (const gfx::CreatureImageSpec& s : gfx::kCreatureImages)
    data.creatures.slots[size_t(s.slot)] = blockFrames(s.width, s.height, s.frames, s.planes);
  data.gui.countdownDigits = blockFrames(8, 8, 6, 1);
}

struct FullLevel {
  level::Level level;
  level::ObjectType type;
  std::unique_ptr<platform::Surface> backBuffer = platform::Surface::create(320, 240);

  FullLevel() {
    loadAnimations();
    level.terrain = platform::Surface::create(level::kLevelWidth, level::kLevelHeight);
    level.triggers = std::make_unique<level::TriggerMap>();
    level.triggers->fill(0);
    // Ground fills rows 80..159. The Wumpkins are spawned on row 79, just above it.
    for (int y = 80; y < 160; ++y)
      for (int x = 0; x < level::kLevelWidth; ++x) level.terrain->setPixel(x, y, uint16_t(x * 7 + y));
    // All 32 objects point at this one member, so they are valid only while this FullLevel is
    // alive.
    type.bitmap = blockFrames(32, 24, 4, 4);
    // 32 objects along the first two screens; one in four drawn with flags.
    for (int i = 0; i < 32; ++i) {
      auto o = std::make_unique<level::LevelObject>();
      o->type = &type;
      o->frame = i % 4;
      o->x = i * 20;
      o->y = 40 + (i % 5) * 10;
      // Every fourth object, indices 0, 4, 8 and so on, is drawn with NoOverwrite.
      o->drawFlags = i % 4 == 0 ? uint32_t(gfx::NoOverwrite) : 0u;
      level.objects[size_t(i)] = std::move(o);
    }
    const int32_t states[] = {sim::Walking, sim::Building, sim::Bashing, sim::Mining, sim::Digging,
                              sim::Blocking, sim::Falling, sim::Floating};
    for (int i = 0; i < 100; ++i) {
      // x runs from 20 to 614, and the states cycle through the 8 in the table.
      sim::Wumpkin* w = sim::spawnWumpkin(level, uint32_t(20 + i * 6), 79);
      w->state = states[i % 8];
      w->facingRight = i % 2;
      w->frame = 0;
      // Every third Wumpkin gets a countdown of 60.
      w->bombCountdown = i % 3 == 0 ? 60 : 0;
    }
  }
  ~FullLevel() { sim::releaseCreatureAnimations(); }
};

void BM_DrawLevelView_100Wumpkins32Objects(benchmark::State& state) {
  FullLevel f;
  for (auto _ : state) {
    sim::drawLevelView(f.level, *f.backBuffer, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawLevelView_100Wumpkins32Objects);

// 100 Wumpkins each run one step per tick at fixed places over solid ground, with the
// frame counter going round; each tick's positions and states are restored so the
// work stays the same from tick to tick.
struct DigWorld {
  std::unique_ptr<platform::Surface> terrain =
      platform::Surface::create(level::kLevelWidth, level::kLevelHeight);
  // The {} value-initialises the map, so every entry starts at zero.
  level::TriggerMap map{};
  sim::Terrain t;
  std::vector<sim::Wumpkin> ws = std::vector<sim::Wumpkin>(100);

  explicit DigWorld(int32_t onlyState) {
    loadAnimations();
    // Ground fills the level from row 60 down, so the Wumpkins at y = 100 stand inside solid
    // terrain.
    terrain->fill(platform::Rect{0, 60, level::kLevelWidth, level::kLevelHeight}, 0x7BEF);
    platform::LockedPixels px;
    // The surface stays locked for the whole life of the object and is unlocked in the destructor.
    // t.pixels is only valid while the lock holds.
    terrain->lock(px);
    t.pixels = px.pixels;
    // The pitch is converted from bytes to 16-bit pixels; for example, 3200 bytes gives 1600.
    t.pitch = px.pitchBytes / 2;
    t.map = map.data();
    const int32_t digging[] = {sim::Building, sim::Bashing, sim::Mining, sim::Digging};
    for (size_t i = 0; i < ws.size(); ++i) {
      ws[i].x = uint32_t(20 + i * 15);
      ws[i].y = 100;
      // -1 gives the mix of the four digging states; any other value puts all 100 Wumpkins in that
      // one state.
      ws[i].state = onlyState >= 0 ? onlyState : digging[i % 4];
      ws[i].facingRight = i % 2;
    }
  }
  ~DigWorld() {
    terrain->unlock();
    sim::releaseCreatureAnimations();
  }
  void tick(int32_t frame) {
    const sim::Options options;
    for (sim::Wumpkin& w : ws) {
      // Only the Wumpkin is restored afterwards. What each step writes into the terrain pixels and
      // the map is kept.
      const sim::Wumpkin keep = w;
      w.frame = frame;
      // Only walkers get a horizontal step; the digging states start each tick with dx at 0.
      w.dx = w.state == sim::Walking ? (w.facingRight ? 1 : -1) : 0;
      int32_t dy = 0;
      switch (w.state) {
        case sim::Building: sim::stepBuilding(w, t, dy, options); break;
        case sim::Bashing: sim::stepBashing(w, t, dy, options); break;
        case sim::Mining: sim::stepMining(w, t, dy, options); break;
        case sim::Digging: sim::stepDigging(w, t, dy, options); break;
        default: sim::stepWalking(w, t, dy, options); break;
      }
      w = keep;
    }
  }
};

void BM_DiggingStatesTerrainWorkPerTick(benchmark::State& state) {
  DigWorld d(-1);
  int32_t frame = 0;
  for (auto _ : state) {
    d.tick(frame);
    // The frame counter goes round from 0 to 47 and back.
    frame = (frame + 1) % 48;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DiggingStatesTerrainWorkPerTick);

void BM_Baseline_WalkingStepPerTick(benchmark::State& state) {
  DigWorld d(sim::Walking);
  int32_t frame = 0;
  for (auto _ : state) {
    d.tick(frame);
    frame = (frame + 1) % 48;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_WalkingStepPerTick);

}  // namespace
