// Module music: the library renders the track into two 32768-byte buffers that take
// turns on one stream; each finished buffer is refilled in its completion handler.
#include <dumb.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

#include "audio/audio.h"
#include "platform/files.h"

namespace audio {

namespace {

// The library is set up before main runs and torn down at exit. This unit defines
// loadMusicTrack, which the level build uses, so it is always linked in.
struct LibrarySetup {
  LibrarySetup() {
    std::atexit(dumb_exit);
    dumb_register_stdfiles();
  }
};
const LibrarySetup librarySetup;

constexpr float kDelta = 65536.0f / 16384.0f;

// The library's reader of eight-channel "FLT8" modules follows a null pointer on such
// files, so they are never handed to it: the track plays without music instead.
bool libraryCanRead(const std::string& path) {
  const std::optional<std::vector<uint8_t>> file = platform::readFile(path);
  if (!file) return false;
  constexpr size_t kSignatureOffset = 1080;
  static constexpr uint8_t kFlt8[] = {'F', 'L', 'T', '8'};
  return !(file->size() >= kSignatureOffset + 4 &&
           std::equal(std::begin(kFlt8), std::end(kFlt8), file->begin() + kSignatureOffset));
}

platform::WaveOut* waveOut() { return platform::backends().waveOut; }

void render(MusicTrack& track, platform::WaveHeader& header) {
  // The gain is read afresh for every buffer, so a volume change is heard from the next.
  float volume = float(audioState().musicGain) * (1.0f / 65536.0f);
  duh_render(track.renderer, 16, 0, volume, kDelta, long(MusicTrack::kFrames), header.data);
}

}  // namespace

MusicTrack::MusicTrack() {
  format.formatTag = 1;
  format.channels = 2;
  format.samplesPerSec = 16384;
  format.avgBytesPerSec = 65536;
  format.blockAlign = 4;
  format.bitsPerSample = 16;
  for (size_t i = 0; i < headers.size(); ++i) {
    buffers_[i] = std::make_unique<uint8_t[]>(kBufferBytes);
    headers[i].data = buffers_[i].get();
    headers[i].length = kBufferBytes;
  }
}

MusicTrack::~MusicTrack() {
  AudioState& s = audioState();
  if (s.currentMusic == this) s.currentMusic = nullptr;
  // Stopping resets and closes the stream before the buffers go: the platform never
  // touches them again, and late notices for the closed stream are dropped by handle.
  stopMusic(this);
  unload_duh(module);
  module = nullptr;
}

void MusicTrack::bufferDone(unsigned slot) {
  OutputSlot& s = audioState().outputSlots[slot];
  platform::WaveOut* out = waveOut();
  platform::WaveHeader* header = s.header;
  if (!out || !header) return;
  out->unprepare(s.stream, header);
  if (!renderer) return;
  render(*this, *header);
  header->flags = 0;
  out->prepare(s.stream, header);
  out->write(s.stream, header);
}

std::unique_ptr<MusicTrack> loadMusicTrack(const std::string& path) {
  auto track = std::make_unique<MusicTrack>();
  // Paths are UTF-8 already; the name is looked up without regard to case, as
  // every data file is, and handed to the library as it is on disk.
  std::string onDisk = platform::resolvePath(path).value_or(path);
  if (libraryCanRead(onDisk)) track->module = dumb_load_mod(onDisk.c_str());
  return track;
}

void startMusic(MusicTrack* track) {
  AudioState& s = audioState();
  // At volume 0 the track stays stopped, and raising the volume later does not start
  // it: only the next start request (the next level) does, as the game always did.
  if (!track || track->renderer || s.musicGain == 0) return;
  if (s.currentMusic && s.currentMusic != track) stopMusic(s.currentMusic);
  s.currentMusic = track;
  track->renderer = duh_start_sigrenderer(track->module, 0, 2, 0);
  if (!track->renderer) return;
  std::optional<unsigned> index = acquireSlot(*track);
  if (!index) {
    duh_end_sigrenderer(track->renderer);
    track->renderer = nullptr;
    return;
  }
  OutputSlot& slot = s.outputSlots[*index];
  track->slotIndex = *index;
  slot.owner = track;
  slot.header = nullptr;
  platform::WaveOut* out = waveOut();
  for (platform::WaveHeader& header : track->headers) {
    header.user = *index;
    header.flags = 0;
    render(*track, header);
    out->prepare(slot.stream, &header);
    out->write(slot.stream, &header);
  }
}

void stopMusic(MusicTrack* track) {
  if (!track || !track->renderer) return;
  AudioState& s = audioState();
  OutputSlot& slot = s.outputSlots[track->slotIndex];
  if (slot.owner == track) {
    if (platform::WaveOut* out = waveOut()) {
      out->reset(slot.stream);
      for (platform::WaveHeader& header : track->headers) out->unprepare(slot.stream, &header);
      out->close(slot.stream);
    }
    slot.owner = nullptr;
    slot.header = nullptr;
  }
  duh_end_sigrenderer(track->renderer);
  track->renderer = nullptr;
  if (s.currentMusic == track) s.currentMusic = nullptr;
}

void stopCurrentMusic() {
  AudioState& s = audioState();
  MusicTrack* track = s.currentMusic;
  s.currentMusic = nullptr;
  stopMusic(track);
}

void destroyMusicTrack(MusicTrack* track) { delete track; }

bool musicHasModule(const MusicTrack* track) { return track && track->module; }

bool musicIsPlaying(const MusicTrack* track) { return track && track->renderer; }

}  // namespace audio
