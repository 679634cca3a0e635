#pragma once
// Wave-out streams without a sound device, for tests: audio time moves only when the
// test calls advance(), buffers finish in queue order at the rate of their format,
// and every buffer queued is recorded so a test can hear what was played.
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "platform/platform.h"

namespace platform {

class HeadlessWaveOut final : public WaveOut {
 public:
  // Notices of finished buffers are posted to window as Msg::WaveOutDone.
  explicit HeadlessWaveOut(Window& window);

  // Stream handles count up from 1 and are never reused. Calls naming a stream that
  // is not open fail and leave the header untouched.
  bool open(StreamHandle& out, const WaveFormat& format) override;
  bool prepare(StreamHandle s, WaveHeader* h) override;
  bool write(StreamHandle s, WaveHeader* h) override;
  // Fails while the buffer is still queued.
  bool unprepare(StreamHandle s, WaveHeader* h) override;
  void reset(StreamHandle s) override;
  // Closing a stream with buffers still queued returns them as done first.
  void close(StreamHandle s) override;

  // Plays ms milliseconds on every open stream, one millisecond at a time, so that
  // notices of different streams are posted in the order their buffers finish.
  void advance(uint32_t ms);

  struct Played {
    StreamHandle stream = 0;
    const WaveHeader* header = nullptr;  // which buffer it was (only for comparing)
    WaveFormat format;
    std::vector<uint8_t> bytes;  // copied when queued
  };
  // Every buffer queued, in queue order.
  const std::vector<Played>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }

  bool isOpen(StreamHandle s) const { return streams_.count(s) != 0; }
  size_t openStreams() const { return streams_.size(); }
  size_t queuedBuffers(StreamHandle s) const;
  size_t opensRefused() const { return opensRefused_; }

  // Faults: refuse every open (no device), or refuse once this many streams are open.
  bool refuseOpens = false;
  size_t maxStreams = SIZE_MAX;

 private:
  struct Stream {
    WaveFormat format;
    uint32_t bytesPerSecond = 0;
    std::deque<WaveHeader*> queue;
    uint64_t credit = 0;  // bytes x 1000 of playing time not yet spent on the front buffer
  };
  void finish(StreamHandle s, WaveHeader* h);
  Stream* find(StreamHandle s);

  Window& window_;
  std::map<StreamHandle, Stream> streams_;
  StreamHandle nextHandle_ = 1;
  std::vector<Played> played_;
  size_t opensRefused_ = 0;
};

}  // namespace platform
