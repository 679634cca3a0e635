#pragma once
// The state steps of updateWumpkin and what they share.
#include <cstdint>

#include "level/level.h"
#include "sim/sim.h"

namespace sim {

// The locked terrain and the trigger map, as one step sees them. Pixels outside
// 0..1599 x 0..159 read as empty and are never written; cells outside the map read
// as 0 and are never written.
struct Terrain {
  uint16_t* pixels = nullptr;
  int pitch = 0;  // in pixels
  uint8_t* map = nullptr;
  int mapWidth = level::kMapColumns;

  static bool inside(int64_t x, int64_t y) {
    return x >= 0 && x < level::kLevelWidth && y >= 0 && y < level::kLevelHeight;
  }
  uint16_t at(int64_t x, int64_t y) const {
    return inside(x, y) ? pixels[y * pitch + x] : uint16_t(0);
  }
  bool solid(int64_t x, int64_t y) const { return at(x, y) != 0; }
  // Clears the pixel; true when it was solid.
  bool clear(int64_t x, int64_t y) {
    if (!inside(x, y)) return false;
    uint16_t& p = pixels[y * pitch + x];
    bool was = p != 0;
    p = 0;
    return was;
  }
  void set(int64_t x, int64_t y, uint16_t v) {
    if (inside(x, y)) pixels[y * pitch + x] = v;
  }
  static bool cellInside(int64_t col, int64_t row) {
    return col >= 0 && col < level::kMapColumns && row >= 0 && row < level::kMapRows;
  }
  uint8_t cell(int64_t col, int64_t row) const {
    return cellInside(col, row) ? map[row * mapWidth + col] : uint8_t(0);
  }
  // The cell of pixel (px, py).
  uint8_t cellOf(int64_t px, int64_t py) const {
    if (px < 0 || py < 0) return 0;
    return cell(px / 4, py / 4);
  }
  void orCell(int64_t col, int64_t row, uint8_t bits) {
    if (cellInside(col, row)) map[row * mapWidth + col] |= bits;
  }
  void andCell(int64_t col, int64_t row, uint8_t bits) {
    if (cellInside(col, row)) map[row * mapWidth + col] &= bits;
  }
};

// How a state step ends: the Wumpkin lives on, or it leaves play (the tick driver
// takes it out of the level).
enum class StepEnd { Continue, Removed, Saved };

inline int32_t facingDir(const Wumpkin& w) { return w.facingRight ? 1 : -1; }
void becomeWalker(Wumpkin& w);
void turnAndWalk(Wumpkin& w);
// Ground within three pixels: true with dy = 0, 1 or 2, or false.
bool groundWithinThree(const Wumpkin& w, const Terrain& t, int32_t& dy);
// The blocker field at w's position: set ORs the turn bits in, clear ANDs them out.
void setBlockerField(const Wumpkin& w, Terrain& t, bool set);

// Movement and passive states.
StepEnd stepWalking(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepJumping(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepBlocking(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepClimbing(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepHoisting(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepFalling(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepOpeningUmbrella(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepFloating(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepSplatting(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepExiting(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepDrowning(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepFrying(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);

// Terrain-changing skills and the bomber.
StepEnd stepBuilding(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepShrugging(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepBashing(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepMining(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepDigging(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepOhNo(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);
StepEnd stepExploding(Wumpkin& w, Terrain& t, int32_t& dy, const Options& options);

}  // namespace sim
