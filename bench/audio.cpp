// Cost of the audio work done on the game thread: refilling one half-second music
// buffer inside a buffer-done notice, and reloading the 18 effects on a volume change.
// Baselines in the same run: copying a buffer of the same size, reading the same files.
#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <vector>

#include "audio/audio.h"
#include "platform/headless/queue_window.h"
#include "platform/files.h"
#include "platform/headless/headless_wave_out.h"
#include "support/scratch.h"
#include "writers/file_out.h"
#include "writers/mod_writer.h"
#include "writers/wav_writer.h"

namespace {

// pump drains the queue front to back and treats every message as a buffer-done notice: wParam
// becomes the stream handle and lParam the header pointer. The loop rechecks the queue on each
// pass, so a message posted while a notice is handled is delivered in the same pump.
class QueueWindow : public platform::QueueWindow {
 public:
  void pump() {
    while (!queue.empty()) {
      auto m = queue.front();
      queue.pop_front();
      audio::onWaveOutDone(platform::StreamHandle(m.wParam),
                           reinterpret_cast<platform::WaveHeader*>(m.lParam));
    }
  }
};

// Made on first use, removed at exit.
std::filesystem::path scratchDir() {
  // The scratch directory is declared before the static below, so it exists by the time the lambda
  // reads its root.
  static const scratch::Dir made("bench_audio");
  static const std::filesystem::path dir = [] {
    const std::filesystem::path d = made.root();
    std::filesystem::create_directories(d / "sounds");
    // A busy tune: four channels, a new note every row.
    writers::ModSong song;
    song.samples[0] = {"square", writers::squareWave(32, 60), 0, 64, 0, 32};
    song.samples[1] = {"saw", {}, 0, 48, 0, 64};
    // The values rise from -128 to 124 in steps of 4 over the 64 entries.
    for (int i = 0; i < 64; ++i) song.samples[1].data.push_back(int8_t(i * 4 - 128));
    song.patterns.resize(1);
    // For every row and each of the 4 channels, the first modPeriod argument cycles through 1..3
    // and the second through 0..11, so the notes change from row to row; the last field alternates
    // 1 and 2 between channels.
    for (int row = 0; row < 64; ++row)
      for (int ch = 0; ch < 4; ++ch)
        song.patterns[0].at(row, ch) = {writers::modPeriod(1 + (row + ch) % 3, (row * 5 + ch) % 12),
                                        uint8_t(1 + ch % 2)};
    song.orders = {0};
    writers::writeBytes((d / "track1.mod").string(), writers::writeMod(song));
    std::vector<uint8_t> samples(16000);
    // i * 7 is truncated to a byte, so the values wrap around repeatedly over the 16000 samples.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 7);
    // Index 0 is skipped, so one file is written per name from 1 to kSoundCount - 1.
    for (unsigned n = 1; n < audio::kSoundCount; ++n)
      writers::writeBytes((d / "sounds" / (std::string(audio::soundName(n)) + ".wav")).string(),
                          writers::writeWav8(samples, 11025));
    return d;
  }();
  return dir;
}

void BM_MusicRefill(benchmark::State& state) {
  QueueWindow window;
  platform::HeadlessWaveOut out(window);
  // Setup runs in this order: reset, install the headless device, set the volumes, load the track,
  // start it. The timed loop then covers finishing one buffer and the refill done by the pumped
  // notice.
  audio::resetAudio();
  platform::backends().waveOut = &out;
  audio::setVolumes(0, 100);
  auto track = audio::loadMusicTrack((scratchDir() / "track1.mod").string());
  audio::startMusic(track.get());
  for (auto _ : state) {
    out.advance(500);  // one buffer finishes
    out.clearPlayed();
    window.pump();  // and is rendered anew
  }
  track.reset();
  audio::resetAudio();
  window.queue.clear();
  // out and window are locals destroyed on return, so the global backend pointer is cleared rather
  // than left pointing at them.
  platform::backends().waveOut = nullptr;
}
BENCHMARK(BM_MusicRefill)->Unit(benchmark::kMicrosecond);

void BM_Baseline_CopyMusicBuffer(benchmark::State& state) {
  // The buffer is one music buffer of the same byte count, filled with 1s.
  std::vector<uint8_t> from(audio::MusicTrack::kBufferBytes, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_CopyMusicBuffer)->Unit(benchmark::kMicrosecond);

void BM_LoadEffects(benchmark::State& state) {
  audio::resetAudio();
  // The path ends with a slash because file names are appended to it.
  audio::audioState().programDirectory = scratchDir().string() + "/";
  // Each iteration times the whole setVolumes call. The resets before and after keep audio state
  // from carrying into other benchmarks.
  for (auto _ : state) audio::setVolumes(60, 0);
  audio::resetAudio();
}
BENCHMARK(BM_LoadEffects)->Unit(benchmark::kMicrosecond);

void BM_Baseline_ReadEffectFiles(benchmark::State& state) {
  const std::string dir = scratchDir().string() + "/sounds/";
  for (auto _ : state) {
    // This reads the same names, 1 to kSoundCount - 1, that are written above.
    for (unsigned n = 1; n < audio::kSoundCount; ++n)
      benchmark::DoNotOptimize(platform::readFile(dir + audio::soundName(n) + ".wav"));
  }
}
BENCHMARK(BM_Baseline_ReadEffectFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
