/*
 * Simulates a wave-out device with no sound hardware. open checks the format and gives each stream
 * a byte rate. prepare, write and unprepare manage the header flags, and write both queues the
 * header and records a copy of its bytes. advance spends per-stream credit on the front buffers.
 * finish clears Queued, sets Done and posts WaveOutDone to the window, and reset and close use it
 * to return every queued buffer.
 */
#include "platform/headless/headless_wave_out.h"

namespace platform {

namespace {

// PCM, one or two channels, 8-bit unsigned or 16-bit signed, a sane rate.
uint32_t bytesPerSecond(const WaveFormat& f) {
  if (f.formatTag != 1 || (f.channels != 1 && f.channels != 2)) return 0;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return 0;
  if (f.samplesPerSec < 1000 || f.samplesPerSec > 192000) return 0;
  // Example: 22050 Hz, two channels, 16-bit gives 22050 × 2 × 2 = 88200 bytes per second.
  return f.samplesPerSec * f.channels * (f.bitsPerSample / 8u);
}

}  // namespace

HeadlessWaveOut::HeadlessWaveOut(Window& window) : window_(window) {}

HeadlessWaveOut::Stream* HeadlessWaveOut::find(StreamHandle s) {
  auto it = streams_.find(s);
  return it == streams_.end() ? nullptr : &it->second;
}

size_t HeadlessWaveOut::queuedBuffers(StreamHandle s) const {
  auto it = streams_.find(s);
  return it == streams_.end() ? 0 : it->second.queue.size();
}

bool HeadlessWaveOut::open(StreamHandle& out, const WaveFormat& format) {
  uint32_t rate = bytesPerSecond(format);
  if (refuseOpens || rate == 0 || streams_.size() >= maxStreams) {
    // The count includes refusals from the fault flag, a bad format and the stream limit alike.
    ++opensRefused_;
    return false;
  }
  out = nextHandle_++;
  // Skipping 0 on wrap-around means 0 is never handed out as a handle.
  if (nextHandle_ == 0) nextHandle_ = 1;
  Stream& stream = streams_[out];
  stream.format = format;
  stream.bytesPerSecond = rate;
  return true;
}

bool HeadlessWaveOut::prepare(StreamHandle s, WaveHeader* h) {
  if (!find(s) || !h) return false;
  h->flags |= WhPrepared;
  h->flags &= ~uint32_t(WhDone);
  return true;
}

bool HeadlessWaveOut::write(StreamHandle s, WaveHeader* h) {
  Stream* stream = find(s);
  // A header must be prepared and not already queued, so the same buffer cannot sit in a queue
  // twice.
  if (!stream || !h || !(h->flags & WhPrepared) || (h->flags & WhQueued)) return false;
  h->flags |= WhQueued;
  h->flags &= ~uint32_t(WhDone);
  stream->queue.push_back(h);
  // The bytes are copied now, so later changes to the caller's buffer do not show in played().
  played_.push_back({s, h, stream->format, std::vector<uint8_t>(h->data, h->data + h->length)});
  return true;
}

bool HeadlessWaveOut::unprepare(StreamHandle s, WaveHeader* h) {
  if (!find(s) || !h || (h->flags & WhQueued)) return false;
  h->flags &= ~uint32_t(WhPrepared);
  return true;
}

void HeadlessWaveOut::finish(StreamHandle s, WaveHeader* h) {
  h->flags &= ~uint32_t(WhQueued);
  h->flags |= WhDone;
  window_.postMessage({Msg::WaveOutDone, uintptr_t(s), reinterpret_cast<uintptr_t>(h)});
}

void HeadlessWaveOut::reset(StreamHandle s) {
  Stream* stream = find(s);
  if (!stream) return;
  while (!stream->queue.empty()) {
    WaveHeader* h = stream->queue.front();
    stream->queue.pop_front();
    finish(s, h);
  }
  // Dropping the credit makes the next buffer start from no playing time.
  stream->credit = 0;
}

void HeadlessWaveOut::close(StreamHandle s) {
  reset(s);
  streams_.erase(s);
}

void HeadlessWaveOut::advance(uint32_t ms) {
  // A zero-length buffer finishes on the next call, even advance(0).
  for (uint32_t step = 0; step <= ms; ++step) {
    for (auto& [handle, stream] : streams_) {
      // Step 0 adds nothing, so it only finishes buffers that already fit. Example: 8000 Hz mono
      // 8-bit adds 8000 per step, and an 800-byte buffer needs 800000, so it finishes after 100
      // ms.
      if (step > 0 && !stream.queue.empty()) stream.credit += stream.bytesPerSecond;
      while (!stream.queue.empty() &&
             stream.credit >= uint64_t(stream.queue.front()->length) * 1000) {
        WaveHeader* h = stream.queue.front();
        stream.credit -= uint64_t(h->length) * 1000;
        stream.queue.pop_front();
        finish(handle, h);
      }
      if (stream.queue.empty()) stream.credit = 0;  // an idle stream banks no time
    }
  }
}

}  // namespace platform
