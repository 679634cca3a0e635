// A module file of any content, loaded and rendered as the game plays music.
#include <cstdint>

#include "audio/audio.h"
#include "platform/headless/headless_wave_out.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::NullWindow window;
  static platform::HeadlessWaveOut waveOut(window);
  platform::backends().window = &window;
  platform::backends().waveOut = &waveOut;
  fuzz::writeScratch("music/track1.mod", std::span<const uint8_t>(data, size));
  audio::setVolumes(0, 100);
  auto track = audio::loadMusicTrack(fuzz::scratchDir() + "music/track1.mod");
  audio::MusicTrack* raw = track.release();
  audio::startMusic(raw);
  // Play one refill: the first buffer finishes and is rendered again.
  waveOut.advance(600);
  for (const platform::Message& m : window.posted)
    if (m.msg == platform::Msg::WaveOutDone)
      audio::onWaveOutDone(platform::StreamHandle(m.wParam),
                           reinterpret_cast<platform::WaveHeader*>(m.lParam));
  window.posted.clear();
  audio::destroyMusicTrack(raw);
  audio::resetAudio();
  return 0;
}
