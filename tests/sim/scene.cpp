/*
 * Builds an empty level in memory for simulation tests and offers helpers that paint terrain,
 * trigger cells, object types and objects, add Wumpkins and run ticks. Each Scene reloads blank
 * creature animations into the shared main data, clears terrain and triggers, marks a fresh
 * graphics set loaded, and sets fixed release and time values with ten of every skill. Bitmaps are
 * built from an empty byte span, so only their sizes and frame counts matter. SoundLog resets
 * input and settings, then records the name of every requested sound effect until it is destroyed.
 */
#include "scene.h"

#include <span>

#include "gfx/bitmap.h"
#include "gfx/main_data.h"
#include "screens/input.h"
#include "screens/settings.h"

namespace simtest {

// Empties every creature slot, then fills the left and right slot of each spec with a blank bitmap
// of that frame size, frame count and planes. A -1 left slot gives that animation a right slot
// only. Frame heights, such as 14 for digging and 16 for floating, are what the selection tests
// measure against.
void loadBlankCreatureAnimations() {
  struct Spec {
    int left, right, width, height, frames, planes;
  };
  // Slots (left, right; -1 for none) with frame size, frame count and planes.
  static constexpr Spec kSpecs[] = {
      {0, 1, 16, 10, 8, 2},    {2, 3, 16, 10, 1, 2},    {4, 5, 16, 13, 16, 3},
      {6, 7, 16, 10, 8, 2},    {8, 9, 16, 10, 32, 3},   {10, 11, 16, 13, 24, 3},
      {-1, 13, 16, 14, 16, 3}, {-1, 15, 16, 10, 16, 2}, {16, 17, 16, 12, 8, 2},
      {18, 19, 16, 12, 8, 2},  {20, 21, 16, 16, 4, 3},  {22, 23, 16, 16, 4, 3},
      {24, 25, 16, 10, 4, 2},  {-1, 27, 16, 10, 16, 2}, {-1, 29, 16, 13, 8, 2},
      {-1, 31, 16, 10, 16, 2}, {-1, 33, 16, 14, 14, 4}, {-1, 35, 16, 10, 16, 2},
      {-1, 37, 32, 32, 1, 3},
  };
  auto& slots = gfx::mainData().creatures.slots;
  for (auto& s : slots) s.reset();
  for (const Spec& s : kSpecs) {
    for (int slot : {s.left, s.right}) {
      if (slot < 0) continue;
      slots[size_t(slot)] =
          gfx::buildBitmap(std::span<const uint8_t>{}, s.width, s.height, s.frames, s.planes, 0);
    }
  }
}

Scene::Scene() {
  loadBlankCreatureAnimations();
  // Terrain covers the whole level size and is filled with colour 0, which the movement tests
  // treat as empty.
  level.terrain = platform::Surface::create(level::kLevelWidth, level::kLevelHeight);
  level.terrain->fill({0, 0, level::kLevelWidth, level::kLevelHeight}, 0);
  level.triggers = std::make_unique<level::TriggerMap>();
  level.triggers->fill(0);
  level.graphicsSet = new level::GraphicsSet;
  level.graphicsSet->loaded = true;
  level.startCountdown = 0;
  level.releaseCountdown = 20;
  level.releaseRate = level.minReleaseRate = 50;
  level.timeLimitSeconds = 600;
  level.timeLeftTicks = 10000;
  level.skillCounts.fill(10);
}

void Scene::fill(int x0, int y0, int x1, int y1, uint16_t colour) {
  level.terrain->fill({x0, y0, x1, y1}, colour);
}

void Scene::cells(int c0, int r0, int c1, int r1, uint8_t value) {
  // Trigger cells are stored row by row, 400 to a row; the tests map each cell to a four-pixel
  // square of terrain.
  for (int r = r0; r < r1; ++r)
    for (int c = c0; c < c1; ++c) (*level.triggers)[size_t(r) * 400 + c] = value;
}

// spawnWumpkin creates and links the Wumpkin; the scene then overrides its state and facing and
// counts it as out and in the total.
sim::Wumpkin* Scene::add(uint32_t x, uint32_t y, int32_t state, bool right) {
  sim::Wumpkin* w = sim::spawnWumpkin(level, x, y);
  w->state = state;
  w->facingRight = right;
  // Only a walker moves; every other state starts with dx 0.
  w->dx = state == sim::Walking ? (right ? 1 : -1) : 0;
  level.creaturesOut += 1;
  level.totalCreatures += 1;
  return w;
}

std::vector<sim::Wumpkin*> Scene::wumpkins() {
  std::vector<sim::Wumpkin*> out;
  for (sim::Wumpkin* w = level.creatures.next; w != &level.creatures; w = w->next) out.push_back(w);
  return out;
}

level::ObjectType& Scene::type(int index, int frames, int idleFrame, uint8_t sound) {
  auto t = std::make_unique<level::ObjectType>();
  t->bitmap = gfx::buildBitmap(std::span<const uint8_t>{}, 8, 8, frames, 4, 0);
  t->idleFrame = idleFrame;
  t->soundEffect = sound;
  level.graphicsSet->objectTypes[size_t(index)] = std::move(t);
  return *level.graphicsSet->objectTypes[size_t(index)];
}

level::LevelObject& Scene::object(int slot, int typeIndex, int frame) {
  auto o = std::make_unique<level::LevelObject>();
  o->type = level.graphicsSet->objectTypes[size_t(typeIndex)].get();
  o->typeIndex = typeIndex;
  o->frame = frame;
  level.objects[size_t(slot)] = std::move(o);
  return *level.objects[size_t(slot)];
}

bool Scene::ticks(int n) {
  bool over = false;
  // Stops at the first tick that returns true and returns that result, so a test can see on which
  // call the level ended.
  for (int i = 0; i < n && !over; ++i) over = tick();
  return over;
}

void resetShell() {
  screens::resetInput();
  screens::settings() = screens::Settings{};
}

SoundLog::SoundLog() {
  resetShell();
  // The name comes from the effect number; when soundName gives null, "?" is recorded instead.
  audio::audioState().onEffectRequested = [this](unsigned n) {
    const char* name = audio::soundName(n);
    names.push_back(name ? name : "?");
  };
}

SoundLog::~SoundLog() { audio::audioState().onEffectRequested = nullptr; }

}  // namespace simtest
