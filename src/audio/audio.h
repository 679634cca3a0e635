#pragma once
// Sound output: 16 output slots, each holding one wave-out stream of the platform;
// effects and music each open a stream of their own and the platform mixes them.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

// The module library's own types (dumb.h declares them the same way).
struct DUH;
struct DUH_SIGRENDERER;

namespace audio {

// Anything that can own an output slot. bufferDone is the one operation dispatched
// through the table of functions.
class SoundSource {
 public:
  platform::WaveFormat format;
  virtual void bufferDone(unsigned slot) = 0;

 protected:
  ~SoundSource() = default;  // destroyed through the derived types only
};

struct OutputSlot {
  platform::WaveHeader* header = nullptr;  // last header reported done on this slot
  platform::StreamHandle stream = 0;
  SoundSource* owner = nullptr;  // null: the slot is free
};

// Sound numbers; also what the graphics sets' object types store.
enum Sound : unsigned {
  NoSound = 0,
  SkillSel = 1,
  Start = 2,
  LetsGo = 3,
  SkillSet = 4,
  OhNo = 5,
  Zap = 6,
  Squish = 7,
  Splat = 8,
  Chain = 9,
  SteelHit = 10,
  Slicer = 11,
  Explode = 12,
  Fried = 13,
  TenTon = 14,
  BearTrap = 15,
  Yippee = 16,
  Drown = 17,
  Build = 18,
};
inline constexpr unsigned kSoundCount = 19;
// "skillsel", "start", ... as in the effect table; "none" for 0, null past 18.
const char* soundName(unsigned number);

// One of the 18 effects: the whole WAV file, its samples scaled by the effect gain.
class SoundEffect final : public SoundSource {
 public:
  std::vector<uint8_t> data;  // the whole file; empty when it could not be read
  uint32_t dataLength = 0;    // sample bytes from offset 44, never past the end of data
  int32_t voicesLeft = 2;     // instances that may still start

  void bufferDone(unsigned slot) override;
};
// An effect from the bytes of a WAV file, scaled with gain; a file too short for the
// 44-byte header gives an effect without data.
std::unique_ptr<SoundEffect> makeSoundEffect(std::vector<uint8_t> file, uint32_t gain);

// A level's music: a module rendered by the library into two buffers that take turns.
class MusicTrack final : public SoundSource {
 public:
  static constexpr uint32_t kFrames = 8192;            // per buffer: half a second
  static constexpr uint32_t kBufferBytes = kFrames * 4;  // 16-bit stereo
  MusicTrack();
  ~MusicTrack();  // stops the track and releases the module
  MusicTrack(const MusicTrack&) = delete;
  MusicTrack& operator=(const MusicTrack&) = delete;

  std::array<platform::WaveHeader, 2> headers{};
  uint32_t slotIndex = 0;
  DUH* module = nullptr;               // null when the file could not be loaded
  DUH_SIGRENDERER* renderer = nullptr;  // null whenever the track does not play

  void bufferDone(unsigned slot) override;

 private:
  std::array<std::unique_ptr<uint8_t[]>, 2> buffers_;
};

struct AudioState {
  uint32_t musicGain = 0;
  uint32_t effectGain = 0;
  std::array<OutputSlot, 16> outputSlots{};
  MusicTrack* currentMusic = nullptr;
  std::array<std::unique_ptr<SoundEffect>, kSoundCount> effects;  // entry 0 stays null
  std::string programDirectory;  // where "sounds/" lies; set by the shell at start-up
  // Told of every effect the game asks for, whether or not it can play (traces, tests).
  std::function<void(unsigned)> onEffectRequested;
  // The wave header of the effect instance playing on each slot. Kept here rather than
  // allocated per instance, so that a late notice naming one never points at freed memory.
  std::array<platform::WaveHeader, 16> effectHeaders{};
};
AudioState& audioState();
// Stops everything and returns the state to its start (tests).
void resetAudio();

// gain = setting^3 * 85 / 1297, for both; then reloads the effects.
void setVolumes(unsigned effectSetting, unsigned musicSetting);
uint32_t gainFor(unsigned setting);
std::optional<unsigned> acquireSlot(SoundSource& source);
void onWaveOutDone(platform::StreamHandle stream, platform::WaveHeader* header);

// Effects.
void loadEffects();
void releaseEffects();
void playEffect(SoundEffect* effect);
void playSound(unsigned number);  // playEffect of the table entry; tells onEffectRequested

// Music. A track is owned by the levels that share it and destroyed with destroyMusicTrack.
std::unique_ptr<MusicTrack> loadMusicTrack(const std::string& path);
void startMusic(MusicTrack* track);
void stopMusic(MusicTrack* track);
void stopCurrentMusic();
void destroyMusicTrack(MusicTrack* track);  // stops it and frees it
bool musicHasModule(const MusicTrack* track);
// True while the track has a renderer, that is while it plays.
bool musicIsPlaying(const MusicTrack* track);

}  // namespace audio
