/*
 * Plays the game's wave-out buffers through one SDL audio device. open gives each stream its own
 * converter; write appends prepared headers to the stream's queue; on the audio thread callback
 * calls mix, which has feed top up each converter, takes one device buffer from it, sums all
 * streams, and lets finishDone hand back buffers whose output has been taken. finish flags each
 * returned header and posts WaveOutDone through the window. Game-thread calls take DeviceLock so
 * they never overlap mix.
 */
#include "platform/sdl/sdl_wave_out.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

SDL_AudioFormat sdlFormat(const WaveFormat& f) {
  // Anything but 8 bits is taken as signed 16-bit; playable() has already limited the depth to 8
  // or 16.
  return f.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
}

// Only PCM, mono or stereo, 8 or 16 bits, 1000 to 192000 Hz gets a converter.
bool playable(const WaveFormat& f) {
  return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) &&
         (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec >= 1000 &&
         f.samplesPerSec <= 192000;
}

// Holds the device lock for a scope: the callback cannot run meanwhile.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(d_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID d_;
};

}  // namespace

SdlWaveOut::SdlWaveOut(Window& window) : window_(window) {
  // Remembers whether this object started audio, so the destructor quits only what it started.
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "wumpkins: no sound: %s\n", SDL_GetError());
      // Without a device, device_ stays 0 and every public call returns early.
      return;
    }
    ownsSubsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlWaveOut::callback;
  want.userdata = this;
  // Only the frequency may differ from the request; the device's real rate lands in spec_ and
  // drives conversion.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    std::fprintf(stderr, "wumpkins: no sound: %s\n", SDL_GetError());
    return;
  }
  // spec_.size is bytes per callback; for 1024 frames of 16-bit stereo that is 4096 bytes, 2048
  // samples.
  sum_.resize(spec_.size / sizeof(int16_t));
  scratch_.resize(spec_.size / sizeof(int16_t));
  SDL_PauseAudioDevice(device_, 0);
}

SdlWaveOut::~SdlWaveOut() {
  if (device_) {
    SDL_CloseAudioDevice(device_);  // the callback has stopped once this returns
    device_ = 0;
  }
  // The device is closed, so the callback cannot run and the streams are freed without the lock.
  for (auto& [handle, stream] : streams_) SDL_FreeAudioStream(stream->converter);
  streams_.clear();
  if (ownsSubsystem_ && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlWaveOut::open(StreamHandle& out, const WaveFormat& format) {
  if (!device_ || !playable(format)) return false;
  auto stream = std::make_unique<Stream>();
  stream->format = format;
  stream->frameBytes = format.channels * (format.bitsPerSample / 8u);
  // Device frames are 4 bytes; for 22050 Hz mono 8-bit into 44100 Hz this is 44100*4/22050 = 8
  // device bytes per source byte.
  stream->outPerIn = double(spec_.freq) * 4.0 /
                     (double(format.samplesPerSec) * double(stream->frameBytes));
  stream->converter = SDL_NewAudioStream(sdlFormat(format), Uint8(format.channels),
                                         int(format.samplesPerSec), AUDIO_S16SYS, 2, spec_.freq);
  // A failed converter consumes no handle.
  if (!stream->converter) return false;
  DeviceLock lock(device_);
  out = nextHandle_++;
  // Skips 0 on wrap-around, since 0 is never a valid stream.
  if (nextHandle_ == 0) nextHandle_ = 1;
  streams_[out] = std::move(stream);
  return true;
}

bool SdlWaveOut::prepare(StreamHandle s, WaveHeader* h) {
  if (!device_ || !h) return false;
  DeviceLock lock(device_);
  if (!streams_.count(s)) return false;
  // Sets Prepared and clears Done, leaving Queued as it was.
  h->flags = (h->flags | WhPrepared) & ~uint32_t(WhDone);
  return true;
}

bool SdlWaveOut::write(StreamHandle s, WaveHeader* h) {
  if (!device_ || !h) return false;
  DeviceLock lock(device_);
  auto it = streams_.find(s);
  // Refuses unprepared headers and headers still queued, so one header has one queue entry.
  if (it == streams_.end() || !(h->flags & WhPrepared) || (h->flags & WhQueued)) return false;
  h->flags = (h->flags | WhQueued) & ~uint32_t(WhDone);
  it->second->queue.push_back({h, 0, 0});
  return true;
}

bool SdlWaveOut::unprepare(StreamHandle s, WaveHeader* h) {
  if (!device_ || !h) return false;
  DeviceLock lock(device_);
  // A queued buffer cannot be unprepared until it comes back done.
  if (!streams_.count(s) || (h->flags & WhQueued)) return false;
  h->flags &= ~uint32_t(WhPrepared);
  return true;
}

void SdlWaveOut::reset(StreamHandle s) {
  if (!device_) return;
  DeviceLock lock(device_);
  auto it = streams_.find(s);
  if (it != streams_.end()) resetLocked(s, *it->second);
}

void SdlWaveOut::close(StreamHandle s) {
  if (!device_) return;
  DeviceLock lock(device_);
  auto it = streams_.find(s);
  if (it == streams_.end()) return;
  // Queued buffers are handed back as done before the stream and its converter go.
  resetLocked(s, *it->second);
  SDL_FreeAudioStream(it->second->converter);
  streams_.erase(it);
}

// Runs under the device lock; counters reset together so the next buffers' endOut is measured from
// a fresh start.
void SdlWaveOut::resetLocked(StreamHandle handle, Stream& stream) {
  while (!stream.queue.empty()) {
    WaveHeader* h = stream.queue.front().header;
    stream.queue.pop_front();
    finish(handle, h);
  }
  SDL_AudioStreamClear(stream.converter);
  stream.inBytes = 0;
  stream.outBytes = 0;
  stream.flushed = false;
}

void SdlWaveOut::finish(StreamHandle handle, WaveHeader* h) {
  h->flags = (h->flags & ~uint32_t(WhQueued)) | WhDone;
  window_.postMessage({Msg::WaveOutDone, uintptr_t(handle), reinterpret_cast<uintptr_t>(h)});
}

void SDLCALL SdlWaveOut::callback(void* self, Uint8* out, int len) {
  static_cast<SdlWaveOut*>(self)->mix(out, len);
}

// Tops the converter up until it holds `wanted` device bytes or the queue is all fed;
// a stream whose queue has run dry is flushed so its last samples come out.
void SdlWaveOut::feed(Stream& stream, int wanted) {
  for (Pending& p : stream.queue) {
    // A trailing partial frame is never fed: length 1001 with 4-byte frames gives 1000.
    const uint32_t whole = p.header->length - p.header->length % stream.frameBytes;
    while (p.fed < whole) {
      // Buffers go in strictly one after the other: stop within this one when enough waits.
      if (SDL_AudioStreamAvailable(stream.converter) >= wanted) return;
      // Each put is at most 16384 bytes and whole frames.
      const uint32_t chunk = std::min<uint32_t>(whole - p.fed, 16384 - 16384 % stream.frameBytes);
      if (SDL_AudioStreamPut(stream.converter, p.header->data + p.fed, int(chunk)) != 0) {
        p.fed = whole;  // the converter refused: let the buffer finish rather than stall
      } else {
        p.fed += chunk;
        stream.inBytes += chunk;
        stream.flushed = false;
      }
    }
    // Set once the buffer is fully fed: total source bytes so far times outPerIn, e.g. a first
    // 1000-byte buffer at 8 device bytes per byte ends at 8000.
    if (p.endOut == 0)
      p.endOut = uint64_t(std::llround(double(stream.inBytes) * stream.outPerIn));
  }
  bool allFed = std::all_of(stream.queue.begin(), stream.queue.end(), [&](const Pending& p) {
    return p.fed >= p.header->length - p.header->length % stream.frameBytes;
  });
  // Flushing releases the converter's held-back tail; flushed keeps it to once until new data
  // arrives.
  if (allFed && !stream.flushed && SDL_AudioStreamAvailable(stream.converter) < wanted) {
    SDL_AudioStreamFlush(stream.converter);
    stream.flushed = true;
  }
}

void SdlWaveOut::finishDone(StreamHandle handle, Stream& stream) {
  // Once flushed and empty, rounding in endOut can no longer hold a fed buffer back.
  const bool drained = stream.flushed && SDL_AudioStreamAvailable(stream.converter) == 0;
  while (!stream.queue.empty()) {
    const Pending& p = stream.queue.front();
    const uint32_t whole = p.header->length - p.header->length % stream.frameBytes;
    // Stops at the first unfinished buffer so notices keep queue order.
    if (p.fed < whole || (stream.outBytes < p.endOut && !drained)) break;
    WaveHeader* h = p.header;
    stream.queue.pop_front();
    finish(handle, h);
  }
}

void SdlWaveOut::mix(Uint8* out, int len) {
  const size_t samples = size_t(len) / sizeof(int16_t);
  if (sum_.size() < samples) sum_.resize(samples);
  if (scratch_.size() < samples) scratch_.resize(samples);
  // Sums are 32-bit so several streams add without wrapping before the clamp.
  std::fill(sum_.begin(), sum_.begin() + long(samples), 0);
  for (auto& [handle, stream] : streams_) {
    feed(*stream, len);
    const int got = SDL_AudioStreamGet(stream->converter, scratch_.data(), len);
    // A short read leaves the rest of sum_ at 0, so a starved stream adds silence.
    if (got > 0) {
      stream->outBytes += uint64_t(got);
      for (size_t i = 0; i < size_t(got) / sizeof(int16_t); ++i) sum_[i] += scratch_[i];
    }
    finishDone(handle, *stream);
  }
  auto* dst = reinterpret_cast<int16_t*>(out);
  // Saturates: two streams at 20000 give 40000, written as 32767.
  for (size_t i = 0; i < samples; ++i) dst[i] = int16_t(std::clamp(sum_[i], -32768, 32767));
}

}  // namespace platform
