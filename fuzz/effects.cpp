// A sound-effect file of any size and content, loaded, scaled and played to the end.
#include <cstdint>

#include "audio/audio.h"
#include "platform/headless/headless_wave_out.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::NullWindow window;
  static platform::HeadlessWaveOut waveOut(window);
  platform::backends().window = &window;
  platform::backends().waveOut = &waveOut;
  fuzz::writeScratch("sounds/skillsel.wav", std::span<const uint8_t>(data, size));
  audio::audioState().programDirectory = fuzz::scratchDir();
  audio::setVolumes(100, 0);
  audio::playSound(audio::SkillSel);
  audio::playSound(audio::SkillSel);
  audio::playSound(audio::SkillSel);
  waveOut.advance(60000);
  for (const platform::Message& m : window.posted)
    if (m.msg == platform::Msg::WaveOutDone)
      audio::onWaveOutDone(platform::StreamHandle(m.wParam),
                           reinterpret_cast<platform::WaveHeader*>(m.lParam));
  window.posted.clear();
  audio::resetAudio();
  return 0;
}
