// The simulation on a real level made by our writers (the demo pack): one tick with
// 100 Wumpkins at work beside one tick with none, and a whole five-minute level run
// headless, reported as a multiple of real time (a tick is 60 ms of level time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "archive/dat_archive.h"
#include "gfx/main_data.h"
#include "level/build.h"
#include "sim/sim.h"
#include "demo/demo.h"
#include "support/scratch.h"

namespace {

struct DemoDir {
  scratch::Dir scratchDir{"bench_sim"};
  std::string dir = scratchDir.path();
  bool ok = false;
  DemoDir() {
    demo::DemoOptions options;
    options.sourceDir = demo::defaultDemoSourceDir();
    options.outDir = dir;
    std::string error;
    ok = demo::writeDemo(options, error);
    if (!ok) return;
    archive::DatArchive mainDat(dir + "main.dat");
    auto section0 = mainDat.fetchSection(0);
    ok = section0.has_value();
    if (ok) gfx::loadCreatureAnimations(*section0);
  }
};

DemoDir& demo() {
  static DemoDir d;
  return d;
}

// The first level of the demo pack, past its start sequence. No music track is loaded.
bool buildDemoLevel(level::Level& l) {
  level::buildLevel(l, demo().dir + "demo/LEVEL000.DAT", 0, 9999, level::kNoOddTable);
  if (!l.valid()) return false;
  l.startCountdown = 0;
  return true;
}

// 100 Wumpkins walking, climbing, floating and blocking on the terrain's surface
// across the level; nothing left to release and the exits closed, so none leaves.
bool prepareBusyLevel(level::Level& l) {
  if (!buildDemoLevel(l)) return false;
  for (auto& c : *l.triggers) {
    if (c == level::Exit) c = 0;
  }
  l.toRelease = 0;
  // Spread them over the columns that have ground, each on its column's top surface.
  std::vector<std::pair<int, int>> spots;
  for (int x = 8; x < level::kLevelWidth - 8; ++x) {
    int y = 0;
    while (y < level::kLevelHeight && l.terrain->pixel(x, y) == 0) ++y;
    if (y > 0 && y < level::kLevelHeight) spots.emplace_back(x, y - 1);
  }
  if (spots.size() < 100) return false;
  for (size_t i = 0; i < 100; ++i) {
    const auto [x, y] = spots[i * spots.size() / 100];
    sim::Wumpkin* w = sim::spawnWumpkin(l, uint32_t(x), uint32_t(y));
    if (!w) return false;
    w->state = sim::Walking;
    w->facingRight = i % 2;
    w->dx = w->facingRight ? 1 : -1;
    w->isClimber = i % 3 == 0;
    w->isFloater = i % 4 == 0;
    if (i % 10 == 5) sim::assignSkill(w, sim::Blocker);
    l.creaturesOut += 1;
  }
  return true;
}

void runTicks(benchmark::State& state, bool withWumpkins) {
  if (!demo().ok) {
    state.SkipWithError("could not write the demo data");
    return;
  }
  level::Level source;
  if (!(withWumpkins ? prepareBusyLevel(source) : buildDemoLevel(source))) {
    state.SkipWithError("the level did not build");
    return;
  }
  if (!withWumpkins) source.toRelease = 0, source.creaturesOut = 1;  // keeps it running
  auto level = std::make_unique<level::Level>();
  int ticks = 0;
  for (auto _ : state) {
    if (ticks++ % 200 == 0) {
      // Start again from the prepared state, so the crowd stays the same size.
      state.PauseTiming();
      level = std::make_unique<level::Level>();
      sim::copyLevel(*level, source);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(sim::tickLevel(*level, {}));
  }
  state.counters["inPlayAtEnd"] = level->creaturesOut;
}

void BM_Tick100Wumpkins(benchmark::State& state) { runTicks(state, true); }
BENCHMARK(BM_Tick100Wumpkins)->Unit(benchmark::kMicrosecond);

// Baseline: the same tick with no Wumpkin (lock, objects, counters).
void BM_TickNoWumpkins(benchmark::State& state) { runTicks(state, false); }
BENCHMARK(BM_TickNoWumpkins)->Unit(benchmark::kMicrosecond);

// A whole level with a five-minute limit: 80 Wumpkins released at rate 50 walk the
// level with its exits closed until the clock runs out.
void BM_FiveMinuteLevel(benchmark::State& state) {
  if (!demo().ok) {
    state.SkipWithError("could not write the demo data");
    return;
  }
  double levelSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    level::Level l;
    level::buildLevel(l, demo().dir + "demo/LEVEL000.DAT", 0, 9999, level::kNoOddTable);
    if (!l.valid()) {
      state.SkipWithError("the level did not build");
      return;
    }
    for (auto& c : *l.triggers) {
      if (c == level::Exit) c = 0;
    }
    l.timeLimitSeconds = 300;
    l.timeLeftTicks = 300 * 1000 / 60;
    l.totalCreatures = l.toRelease = 80;
    l.releaseRate = l.minReleaseRate = 50;
    state.ResumeTiming();
    int ticks = 0;
    while (!sim::tickLevel(l, {})) ++ticks;
    levelSeconds += (ticks + 1) * 0.060;
    state.counters["ticks"] = ticks + 1;
  }
  // Level seconds per second of run time: the multiple of real time.
  state.counters["xRealTime"] = benchmark::Counter(levelSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FiveMinuteLevel)->Unit(benchmark::kMillisecond);

}  // namespace
