// A sound-effect file of any size and content, loaded as the game loads its effects,
// scaled, and played through two instances and a refused third.
#include <cstdint>

#include "audio/audio.h"
#include "platform/headless/headless_wave_out.h"
#include "support/fuzz_support.h"

namespace {

fuzz::NullWindow window;
platform::HeadlessWaveOut waveOut(window);

void deliverNotices() {
  // Moved out first: a notice may lead to a new post.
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
  fuzz::writeScratch("sounds/skillsel.wav", std::span<const uint8_t>(data, size));
  audio::audioState().programDirectory = fuzz::scratchDir();
  audio::setVolumes(100, 0);
  for (int i = 0; i < 3; ++i) audio::playSound(audio::SkillSel);
  // The headless device copies every queued buffer, so a length past the data shows.
  waveOut.advance(1500);
  deliverNotices();
  audio::playSound(audio::SkillSel);
  audio::resetAudio();
  deliverNotices();  // late notices of the instances just stopped
  waveOut.clearPlayed();
  return 0;
}
