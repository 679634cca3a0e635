// A module file of any content, loaded, started and refilled as the game plays music.
#include <cstdint>

#include "audio/audio.h"
#include "platform/headless/headless_wave_out.h"
#include "support/fuzz_support.h"

namespace {

fuzz::NullWindow window;
platform::HeadlessWaveOut waveOut(window);

void deliverNotices() {
  std::vector<platform::Message> posted(window.queue.begin(), window.queue.end());
  window.queue.clear();
  for (const platform::Message& m : posted)
    if (m.msg == platform::Msg::WaveOutDone)
      audio::onWaveOutDone(platform::StreamHandle(m.wParam),
                           reinterpret_cast<platform::WaveHeader*>(m.lParam));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::backends().window = &window;
  platform::backends().waveOut = &waveOut;
  fuzz::writeScratch("music/track1.mod", std::span<const uint8_t>(data, size));
  audio::setVolumes(0, 100);
  audio::MusicTrack* track = audio::loadMusicTrack(fuzz::scratchDir() + "music/track1.mod").release();
  audio::startMusic(track);
  // Two refills: each finished buffer is rendered again (a second and a half of music).
  for (int i = 0; i < 3; ++i) {
    waveOut.advance(500);
    deliverNotices();
  }
  audio::destroyMusicTrack(track);
  deliverNotices();  // late notices of the stopped track
  audio::resetAudio();
  waveOut.clearPlayed();
  return 0;
}
