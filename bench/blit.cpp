// Drawing one 16 x 16 frame: the keyed and unkeyed blit and the flagged per-pixel blit,
// beside the bare surface blit they build on.
#include <benchmark/benchmark.h>

#include <random>

#include "gfx/bitmap.h"
#include "gfx/palette.h"
#include "writers/planar_writer.h"

namespace {

struct Scene {
  std::unique_ptr<gfx::Bitmap> bmp;
  std::unique_ptr<platform::Surface> dest;
};

// An 8-frame 16 x 16 creature-like strip (about a third transparent) and a 320 x 240
// destination half filled with terrain.
Scene& scene() {
  static Scene s = [] {
    std::mt19937 rng(1);
    std::vector<std::vector<uint8_t>> frames;
    for (int k = 0; k < 8; ++k) {
      std::vector<uint8_t> f(256);
      for (auto& c : f) c = uint8_t(rng() % 3 == 0 ? 0 : 1 + rng() % 7);
      frames.push_back(f);
    }
    Scene sc;
    sc.bmp = gfx::buildBitmap(writers::encodePlanar(frames, 16, 16, 3), 16, 16, 8, 3, 0);
    sc.dest = platform::Surface::create(320, 240);
    sc.dest->fill({0, 120, 320, 240}, 0x8410);
    return sc;
  }();
  return s;
}

// Positions spread over the screen, some clipped at the edges.
int posX(int64_t i) { return int(i * 37 % 330) - 8; }
int posY(int64_t i) { return int(i * 53 % 250) - 8; }

void BM_SurfaceBlit(benchmark::State& state) {
  Scene& s = scene();
  int64_t i = 0;
  for (auto _ : state) {
    const int f = int(i & 7);
    s.dest->blit(posX(i), posY(i), *s.bmp->surface, {f * 16, 0, f * 16 + 16, 16}, state.range(0) != 0);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_BlitBitmap(benchmark::State& state) {
  Scene& s = scene();
  int64_t i = 0;
  for (auto _ : state) {
    gfx::blitBitmap(*s.bmp, *s.dest, 320, 240, int(i & 7), posX(i), posY(i), state.range(0) != 0);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_BlitBitmapFlags(benchmark::State& state) {
  Scene& s = scene();
  const auto flags = uint32_t(state.range(0));
  int64_t i = 0;
  for (auto _ : state) {
    gfx::blitBitmapFlags(*s.bmp, *s.dest, 320, 240, int(i & 7), posX(i), posY(i), flags);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_SurfaceBlit)->ArgName("keyed")->Arg(0)->Arg(1);
BENCHMARK(BM_BlitBitmap)->ArgName("keyed")->Arg(0)->Arg(1);
BENCHMARK(BM_BlitBitmapFlags)
    ->ArgName("flags")
    ->Arg(0)
    ->Arg(gfx::OnlyOnTerrain)
    ->Arg(gfx::NoOverwrite)
    ->Arg(gfx::Erase | gfx::FlipVertical);
