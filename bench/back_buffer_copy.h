#pragma once
// The baseline of the drawing benchmarks: one copy of the whole 320 x 240 back buffer,
// registered in every benchmark program that includes this.
#include <benchmark/benchmark.h>

#include "platform/surface.h"

namespace {

void BM_Baseline_CopyBackBufferOnce(benchmark::State& state) {
  auto from = platform::Surface::create(320, 240);
  auto to = platform::Surface::create(320, 240);
  for (auto _ : state) {
    to->blit(0, 0, *from, platform::Rect{0, 0, 320, 240}, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_CopyBackBufferOnce);

}  // namespace
