// Output slots, volume gains and the dispatch of buffer-done notices.
#include "audio/audio.h"

namespace audio {

namespace {

constexpr const char* kSoundNames[kSoundCount] = {
    "none",  "skillsel", "start",  "letsgo",  "skillset", "ohno",     "zap",
    "squish", "splat",   "chain",  "steel",   "slicer",   "explode",  "fried",
    "tenton", "beartrap", "yippee", "drown",  "build",
};

}  // namespace

const char* soundName(unsigned number) {
  return number < kSoundCount ? kSoundNames[number] : nullptr;
}

AudioState& audioState() {
  static AudioState state;
  return state;
}

void resetAudio() {
  AudioState& s = audioState();
  stopCurrentMusic();
  releaseEffects();
  // Anything still holding a slot (nothing should) loses its stream too.
  platform::WaveOut* out = platform::backends().waveOut;
  for (OutputSlot& slot : s.outputSlots) {
    if (slot.owner && out) {
      out->reset(slot.stream);
      out->close(slot.stream);
    }
  }
  s = AudioState{};
}

uint32_t gainFor(unsigned setting) {
  uint32_t v = setting;
  return v * v * v * 85 / 1297;
}

void setVolumes(unsigned effectSetting, unsigned musicSetting) {
  AudioState& s = audioState();
  s.effectGain = gainFor(effectSetting);
  s.musicGain = gainFor(musicSetting);
  loadEffects();
}

std::optional<unsigned> acquireSlot(SoundSource& source) {
  AudioState& s = audioState();
  platform::WaveOut* out = platform::backends().waveOut;
  for (unsigned i = 0; i < s.outputSlots.size(); ++i) {
    OutputSlot& slot = s.outputSlots[i];
    if (slot.owner) continue;
    // Only the first free slot is tried; a refused format leaves it free.
    platform::StreamHandle stream = 0;
    if (!out || !out->open(stream, source.format)) return std::nullopt;
    slot.stream = stream;
    return i;
  }
  return std::nullopt;
}

void onWaveOutDone(platform::StreamHandle stream, platform::WaveHeader* header) {
  AudioState& s = audioState();
  // A notice belongs to a slot only while that slot still holds the very stream it
  // names. Stream handles are never reused, so a late notice for a stream that was
  // reset and closed cannot reach the slot's next owner, and its header (which may
  // belong to a released track) is never read: it is only handed back to the closed
  // stream, which ignores it.
  for (unsigned i = 0; i < s.outputSlots.size(); ++i) {
    OutputSlot& slot = s.outputSlots[i];
    if (slot.owner && slot.stream == stream && header && header->user == i) {
      slot.header = header;
      slot.owner->bufferDone(i);
      return;
    }
  }
  if (platform::WaveOut* out = platform::backends().waveOut) out->unprepare(stream, header);
}

}  // namespace audio
