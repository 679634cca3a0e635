#pragma once
// A window that only queues messages, a headless wave-out, and a scratch program
// directory, so a test can play sounds and hear what reached the platform.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>

#include "audio/audio.h"
#include "platform/headless/queue_window.h"
#include "platform/headless/headless_wave_out.h"
#include "support/scratch.h"

namespace audiotest {

class QueueWindow : public platform::QueueWindow {
 public:

  // Hands every queued wave-out notice to the audio code, as the window procedure does.
  void pump() {
    while (!queue.empty()) {
      platform::Message m = queue.front();
      queue.pop_front();
      if (m.msg == platform::Msg::WaveOutDone)
        audio::onWaveOutDone(platform::StreamHandle(m.wParam),
                             reinterpret_cast<platform::WaveHeader*>(m.lParam));
    }
  }

};

class AudioTest : public ::testing::Test {
 protected:
  QueueWindow window;
  platform::HeadlessWaveOut waveOut{window};
  scratch::Dir scratchDir{"audio"};
  std::filesystem::path dir = scratchDir.root();

  void SetUp() override {
    audio::resetAudio();
    platform::backends().waveOut = &waveOut;
    std::filesystem::create_directories(dir / "sounds");
    audio::audioState().programDirectory = dir.string() + "/";
  }
  void TearDown() override {
    audio::resetAudio();
    window.pump();  // late notices of streams stopped just now
    platform::backends().waveOut = nullptr;
  }

  // Plays ms of audio time and delivers the notices.
  void run(uint32_t ms) {
    waveOut.advance(ms);
    window.pump();
  }
  unsigned slotsInUse() const {
    unsigned n = 0;
    for (const auto& slot : audio::audioState().outputSlots) n += slot.owner != nullptr;
    return n;
  }
};

}  // namespace audiotest
