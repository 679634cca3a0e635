// The 18 sound effects: loaded whole from "sounds/<name>.wav", scaled by the effect
// gain at load time, each playing instance on its own stream.
#include <algorithm>

#include "audio/audio.h"
#include "platform/bytes.h"
#include "platform/files.h"

namespace audio {

namespace {

constexpr size_t kWavHeaderBytes = 44;

platform::WaveOut* waveOut() { return platform::backends().waveOut; }

// Takes an instance off its slot at once: its stream is reset and closed, so the
// owner may be released right after.
void stopInstance(unsigned index) {
  OutputSlot& slot = audioState().outputSlots[index];
  platform::WaveHeader& header = audioState().effectHeaders[index];
  if (platform::WaveOut* out = waveOut()) {
    out->reset(slot.stream);
    out->unprepare(slot.stream, &header);
    out->close(slot.stream);
  }
  slot.owner = nullptr;
  slot.header = nullptr;
}

}  // namespace

std::unique_ptr<SoundEffect> makeSoundEffect(std::vector<uint8_t> file, uint32_t gain) {
  auto effect = std::make_unique<SoundEffect>();
  if (file.size() < kWavHeaderBytes) return effect;
  std::span<const uint8_t> bytes(file);
  platform::WaveFormat& f = effect->format;
  f.formatTag = platform::readLE16(bytes, 20);
  f.channels = platform::readLE16(bytes, 22);
  f.samplesPerSec = platform::readLE32(bytes, 24);
  f.avgBytesPerSec = platform::readLE32(bytes, 28);
  f.blockAlign = platform::readLE16(bytes, 32);
  f.bitsPerSample = platform::readLE16(bytes, 34);
  // A file cut short plays what it holds instead of running past its end.
  effect->dataLength =
      uint32_t(std::min<size_t>(platform::readLE32(bytes, 40), file.size() - kWavHeaderBytes));
  // Every byte is scaled as an unsigned 8-bit sample, whatever the header says: the
  // effects are 8-bit files.
  const int32_t g = int32_t(gain);
  for (uint32_t i = 0; i < effect->dataLength; ++i) {
    uint8_t& s = file[kWavHeaderBytes + i];
    s = uint8_t(g * (int32_t(s) - 128) / 65536 + 128);
  }
  effect->data = std::move(file);
  return effect;
}

void SoundEffect::bufferDone(unsigned slot) {
  OutputSlot& s = audioState().outputSlots[slot];
  if (platform::WaveOut* out = waveOut()) {
    out->unprepare(s.stream, s.header);
    out->close(s.stream);
  }
  s.header = nullptr;
  s.owner = nullptr;
  ++voicesLeft;
}

void releaseEffects() {
  AudioState& s = audioState();
  // Instances still playing are stopped first, so no stream outlives its effect.
  for (unsigned i = 0; i < s.outputSlots.size(); ++i) {
    SoundSource* owner = s.outputSlots[i].owner;
    if (!owner) continue;
    for (const auto& effect : s.effects) {
      if (effect && owner == effect.get()) {
        stopInstance(i);
        break;
      }
    }
  }
  for (auto& effect : s.effects) effect.reset();
}

void loadEffects() {
  releaseEffects();
  AudioState& s = audioState();
  if (s.effectGain == 0) return;
  for (unsigned n = 1; n < kSoundCount; ++n) {
    std::string path = s.programDirectory + "sounds/" + soundName(n) + ".wav";
    std::optional<std::vector<uint8_t>> file = platform::readFile(path);
    s.effects[n] = file ? makeSoundEffect(std::move(*file), s.effectGain)
                        : std::make_unique<SoundEffect>();
  }
}

void playEffect(SoundEffect* effect) {
  AudioState& s = audioState();
  if (!effect || effect->data.empty() || s.effectGain == 0 || effect->voicesLeft <= 0) return;
  std::optional<unsigned> index = acquireSlot(*effect);
  if (!index) return;
  OutputSlot& slot = s.outputSlots[*index];
  --effect->voicesLeft;
  slot.owner = effect;
  platform::WaveHeader& header = s.effectHeaders[*index];
  header = platform::WaveHeader{};
  header.data = effect->data.data() + kWavHeaderBytes;
  header.length = effect->dataLength;
  header.user = *index;
  slot.header = &header;
  platform::WaveOut* out = waveOut();
  if (!out->prepare(slot.stream, &header) || !out->write(slot.stream, &header)) {
    // No notice will come for a buffer that was never queued: give the slot back now.
    ++effect->voicesLeft;
    stopInstance(*index);
  }
}

void playSound(unsigned number) {
  AudioState& s = audioState();
  if (s.onEffectRequested) s.onEffectRequested(number);
  if (number < kSoundCount) playEffect(s.effects[number].get());
}

}  // namespace audio
