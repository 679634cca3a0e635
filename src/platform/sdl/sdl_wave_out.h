#pragma once
// Wave-out streams over one SDL audio device. Each stream converts its own PCM format
// to the device's with an SDL_AudioStream; the device callback mixes the open streams
// with saturation. The callback runs on SDL's audio thread: the stream table and the
// buffer queues are touched only under the device lock, and finished buffers are handed
// back as Msg::WaveOutDone notices posted to the game window.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace platform {

class SdlWaveOut final : public WaveOut {
 public:
  // Opens the default audio device; without one every open() fails and the game is silent.
  explicit SdlWaveOut(Window& window);
  ~SdlWaveOut() override;
  SdlWaveOut(const SdlWaveOut&) = delete;
  SdlWaveOut& operator=(const SdlWaveOut&) = delete;

  // Stream handles count up and are never reused; calls naming a stream that is not
  // open fail and leave the header untouched.
  bool open(StreamHandle& out, const WaveFormat& format) override;
  bool prepare(StreamHandle s, WaveHeader* h) override;
  bool write(StreamHandle s, WaveHeader* h) override;
  bool unprepare(StreamHandle s, WaveHeader* h) override;
  void reset(StreamHandle s) override;
  void close(StreamHandle s) override;

  bool hasDevice() const { return device_ != 0; }

 private:
  struct Pending {
    WaveHeader* header = nullptr;
    uint32_t fed = 0;      // bytes handed to the converter so far
    uint64_t endOut = 0;   // converted bytes after which the buffer has played (once fully fed)
  };
  struct Stream {
    WaveFormat format;
    uint32_t frameBytes = 0;
    double outPerIn = 0;  // device bytes per source byte
    SDL_AudioStream* converter = nullptr;
    std::deque<Pending> queue;
    uint64_t inBytes = 0;   // source bytes fed since the last reset
    uint64_t outBytes = 0;  // device bytes taken since the last reset
    bool flushed = false;
  };

  static void SDLCALL callback(void* self, Uint8* out, int len);
  void mix(Uint8* out, int len);
  void feed(Stream& stream, int wanted);
  void finishDone(StreamHandle handle, Stream& stream);
  void finish(StreamHandle handle, WaveHeader* h);
  void resetLocked(StreamHandle handle, Stream& stream);

  Window& window_;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  bool ownsSubsystem_ = false;
  std::map<StreamHandle, std::unique_ptr<Stream>> streams_;
  StreamHandle nextHandle_ = 1;
  std::vector<int32_t> sum_;
  std::vector<int16_t> scratch_;
};

}  // namespace platform
