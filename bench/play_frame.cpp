// One whole frame of the play screen as the window procedure runs it (input, ticks,
// drawing, presenting to the window) with 100 Wumpkins at work, beside one copy of
// the back buffer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "demo/demo.h"
#include "level/level.h"
#include "platform/headless/headless_wave_out.h"
#include "platform/headless/headless_window.h"
#include "platform/surface.h"
#include "screens/frame.h"
#include "shell/shell.h"
#include "sim/sim.h"
#include "support/scratch.h"

#include "back_buffer_copy.h"

namespace {

struct PlayingGame {
  scratch::Dir dir{"bench_play"};
  std::unique_ptr<platform::HeadlessWindow> window;
  std::unique_ptr<platform::HeadlessWaveOut> waveOut;
  std::unique_ptr<level::Level> start;  // the level as the measuring starts
  bool ok = false;

  PlayingGame() {
    demo::DemoOptions options;
    // From the build's own record of the source tree, so the program runs from any
    // directory (a cached compile may leave this file's own path relative).
    options.sourceDir = WK_SOURCE_DIR "/data/demo";
    options.outDir = dir.path();
    std::string error;
    if (!demo::writeDemo(options, error)) return;
    platform::HeadlessWindow::Config config;
    config.programDirectory = dir.path();
    config.keepLastFrameOnly = true;
    window = std::make_unique<platform::HeadlessWindow>(config);
    waveOut = std::make_unique<platform::HeadlessWaveOut>(*window);
    shell::resetProcessState();
    platform::backends() = {window.get(), waveOut.get()};
    if (!shell::startUp()) return;
    window->pump();
    // The first level of the demo pack, in play after its start sequence, with 100
    // Wumpkins spread over its floor.
    if (!screens::openCurrentLevel()) return;
    screens::FlowState& f = screens::flow();
    f.screenState = screens::Play;
    level::Level& lv = *f.activeLevel;
    lv.startCountdown = 0;
    lv.timeLeftTicks = 1 << 30;
    for (int i = 0; i < 100; ++i) {
      sim::Wumpkin* w = sim::spawnWumpkin(lv, uint32_t(30 + i * 6), 120);
      if (!w) return;
      w->facingRight = i % 2;
      lv.creaturesOut += 1;
    }
    start = std::make_unique<level::Level>();
    sim::copyLevel(*start, lv);
    ok = true;
  }
  ~PlayingGame() {
    screens::flow().activeLevel.reset();
    start.reset();
    shell::shutdownGame();
    shell::resetProcessState();
    platform::backends() = {};
  }
  // Back to the starting moment, so every stretch measures the same work.
  void restart() {
    auto lv = std::make_unique<level::Level>();
    sim::copyLevel(*lv, *start);
    screens::flow().activeLevel = std::move(lv);
    screens::flow().screenState = screens::Play;
  }
};

void BM_PlayFrame_100Wumpkins(benchmark::State& state) {
  PlayingGame game;
  if (!game.ok) {
    state.SkipWithError("the demo game did not start");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % 200 == 0) {
      state.PauseTiming();
      game.restart();
      state.ResumeTiming();
    }
    game.window->dispatch({platform::Msg::Timer, 1, 0});
    benchmark::ClobberMemory();
  }
  state.counters["wumpkins"] = double(screens::flow().activeLevel ? screens::flow().activeLevel->creatures.size() : 0);
}
BENCHMARK(BM_PlayFrame_100Wumpkins);

}  // namespace
