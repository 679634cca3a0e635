#include <vector>

#include "audio_fixture.h"
#include "writers/file_out.h"
#include "writers/wav_writer.h"

namespace audiotest {
namespace {

using audio::audioState;

class EffectsTest : public AudioTest {
 protected:
  // A sound file of `bytes` samples at 1000 Hz: one byte lasts one millisecond.
  void writeSound(const char* name, std::vector<uint8_t> samples) {
    ASSERT_TRUE(writers::writeBytes((dir / "sounds" / (std::string(name) + ".wav")).string(),
                                    writers::writeWav8(samples, 1000)));
  }
  void writeSound(const char* name, size_t length) {
    writeSound(name, std::vector<uint8_t>(length, 200));
  }
};

TEST_F(EffectsTest, GainIsTheCubeOfTheSettingScaledToSixteenBits) {
  const struct {
    unsigned setting;
    uint32_t gain;
  } cases[] = {{100, 65535}, {60, 14155}, {10, 65}, {3, 1}, {2, 0}, {1, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(audio::gainFor(c.setting), c.gain) << c.setting;

  audio::setVolumes(100, 10);
  EXPECT_EQ(audioState().effectGain, 65535u);
  EXPECT_EQ(audioState().musicGain, 65u);
}

TEST_F(EffectsTest, EffectGainIsAppliedToTheSamplesAtLoad) {
  writeSound("skillsel", {255, 0, 128, 200, 56});
  const struct {
    unsigned setting;
    std::vector<uint8_t> heard;
  } cases[] = {
      {100, {254, 1, 128, 199, 57}},  // full gain still loses one step at each end
      {60, {155, 101, 128, 143, 113}},
      {10, {128, 128, 128, 128, 128}},
  };
  for (const auto& c : cases) {
    // Each change of the volume reloads the files; the next effect plays at the new level.
    audio::setVolumes(c.setting, 0);
    waveOut.clearPlayed();
    audio::playSound(audio::SkillSel);
    ASSERT_EQ(waveOut.played().size(), 1u) << c.setting;
    EXPECT_EQ(waveOut.played()[0].bytes, c.heard) << c.setting;
    run(10);
  }
}

TEST_F(EffectsTest, TheStreamTakesTheFormatOfTheFileHeader) {
  ASSERT_TRUE(writers::writeBytes((dir / "sounds/zap.wav").string(),
                                  writers::writeWav8(std::vector<uint8_t>(8, 128), 22050, 2)));
  audio::setVolumes(100, 0);
  audio::playSound(audio::Zap);
  ASSERT_EQ(waveOut.played().size(), 1u);
  const platform::WaveFormat& f = waveOut.played()[0].format;
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplesPerSec, 22050u);
  EXPECT_EQ(f.avgBytesPerSec, 44100u);
  EXPECT_EQ(f.blockAlign, 2);
  EXPECT_EQ(f.bitsPerSample, 8);
}

TEST_F(EffectsTest, AShortFileIsNeverReadPastItsEnd) {
  std::vector<uint8_t> full = writers::writeWav8(std::vector<uint8_t>(100, 255), 1000);
  const struct {
    size_t keep;
    uint32_t dataLength;
    bool hasData;
  } cases[] = {
      {full.size(), 100, true},
      {54, 10, true},  // the header says 100 bytes, 10 are there
      {44, 0, true},
      {43, 0, false},  // not even a header
      {0, 0, false},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> file(full.begin(), full.begin() + long(c.keep));
    auto effect = audio::makeSoundEffect(file, 65535);
    EXPECT_EQ(effect->dataLength, c.dataLength) << c.keep;
    EXPECT_EQ(!effect->data.empty(), c.hasData) << c.keep;
    EXPECT_LE(size_t(effect->dataLength) + 44, std::max<size_t>(effect->data.size(), 44));
  }

  // Cut short on disk: what is queued ends where the file ends.
  full.resize(54);
  ASSERT_TRUE(writers::writeBytes((dir / "sounds/ohno.wav").string(), full));
  audio::setVolumes(100, 0);
  audio::playSound(audio::OhNo);
  ASSERT_EQ(waveOut.played().size(), 1u);
  EXPECT_EQ(waveOut.played()[0].bytes, std::vector<uint8_t>(10, 254));
}

TEST_F(EffectsTest, TwoVoicesPerEffect) {
  writeSound("ohno", 100);
  audio::setVolumes(60, 0);

  // Three requests in one tick: the third is dropped, not cutting off an earlier one.
  for (int i = 0; i < 3; ++i) audio::playSound(audio::OhNo);
  EXPECT_EQ(waveOut.played().size(), 2u);
  EXPECT_EQ(waveOut.openStreams(), 2u);

  // Once one instance has finished the effect can start again.
  run(100);
  EXPECT_EQ(waveOut.openStreams(), 0u);
  audio::playSound(audio::OhNo);
  run(40);
  audio::playSound(audio::OhNo);
  EXPECT_EQ(waveOut.openStreams(), 2u);
  run(60);  // the first of the two finishes
  EXPECT_EQ(waveOut.openStreams(), 1u);
  audio::playSound(audio::OhNo);
  audio::playSound(audio::OhNo);
  EXPECT_EQ(waveOut.played().size(), 5u);
  EXPECT_EQ(audioState().effects[audio::OhNo]->voicesLeft, 0);
  run(200);
  EXPECT_EQ(audioState().effects[audio::OhNo]->voicesLeft, 2);
  EXPECT_EQ(slotsInUse(), 0u);
}

TEST_F(EffectsTest, SixteenStreamsAtMost) {
  for (unsigned n = 1; n < audio::kSoundCount; ++n) writeSound(audio::soundName(n), 50);
  audio::setVolumes(100, 0);
  for (unsigned n = 1; n <= 8; ++n) {
    audio::playSound(n);
    audio::playSound(n);
  }
  EXPECT_EQ(slotsInUse(), 16u);
  audio::playSound(audio::Yippee);  // the 17th
  EXPECT_EQ(waveOut.played().size(), 16u);
  EXPECT_EQ(waveOut.openStreams(), 16u);
  EXPECT_EQ(audioState().effects[audio::Yippee]->voicesLeft, 2);
  run(50);
  EXPECT_EQ(slotsInUse(), 0u);
}

TEST_F(EffectsTest, NothingPlaysWithoutGainFileOrDevice) {
  writeSound("splat", 10);
  audio::setVolumes(2, 0);  // gain 0: nothing is loaded
  for (const auto& e : audioState().effects) EXPECT_EQ(e, nullptr);
  audio::playSound(audio::Splat);

  audio::setVolumes(100, 0);  // "drown" has no file: a silent entry
  ASSERT_NE(audioState().effects[audio::Drown], nullptr);
  audio::playSound(audio::Drown);
  audio::playSound(audio::NoSound);
  audio::playSound(19);
  audio::playEffect(nullptr);
  EXPECT_TRUE(waveOut.played().empty());

  // A refused stream leaves the slot free and the voice unspent.
  waveOut.refuseOpens = true;
  audio::playSound(audio::Splat);
  EXPECT_EQ(slotsInUse(), 0u);
  EXPECT_EQ(audioState().effects[audio::Splat]->voicesLeft, 2);
  waveOut.refuseOpens = false;
  audio::playSound(audio::Splat);
  EXPECT_EQ(waveOut.played().size(), 1u);
}

TEST_F(EffectsTest, EveryRequestIsReportedToTheHook) {
  std::vector<unsigned> heard;
  audioState().onEffectRequested = [&](unsigned n) { heard.push_back(n); };
  audio::setVolumes(100, 0);  // no files: nothing can play
  for (unsigned n : {5u, 5u, 0u, 18u, 40u}) audio::playSound(n);
  EXPECT_EQ(heard, (std::vector<unsigned>{5, 5, 0, 18, 40}));
}

TEST_F(EffectsTest, ReloadingStopsPlayingInstancesFirst) {
  writeSound("explode", 500);
  writeSound("zap", 500);
  audio::setVolumes(100, 0);
  audio::playSound(audio::Explode);
  audio::playSound(audio::Explode);
  run(10);
  audio::setVolumes(60, 0);  // releases the old effects while they play
  EXPECT_EQ(waveOut.openStreams(), 0u);
  EXPECT_EQ(slotsInUse(), 0u);

  // A new instance takes slot 0 again; the old streams' late notices must not end it.
  audio::playSound(audio::Zap);
  window.pump();
  EXPECT_EQ(slotsInUse(), 1u);
  EXPECT_EQ(audioState().effects[audio::Zap]->voicesLeft, 1);
  EXPECT_EQ(waveOut.queuedBuffers(audioState().outputSlots[0].stream), 1u);
  run(500);
  EXPECT_EQ(slotsInUse(), 0u);
  EXPECT_EQ(audioState().effects[audio::Zap]->voicesLeft, 2);
}

TEST_F(EffectsTest, ANoticeForAFreedSlotOnlyUnprepares) {
  platform::StreamHandle stream = 0;
  platform::WaveFormat format;
  format.samplesPerSec = 8000;
  ASSERT_TRUE(waveOut.open(stream, format));
  platform::WaveHeader header;
  header.user = 3;
  ASSERT_TRUE(waveOut.prepare(stream, &header));
  audio::onWaveOutDone(stream, &header);
  EXPECT_EQ(header.flags & platform::WhPrepared, 0u);
  EXPECT_EQ(slotsInUse(), 0u);
  EXPECT_EQ(audioState().outputSlots[3].header, nullptr);
  waveOut.close(stream);
}

TEST_F(EffectsTest, HeadlessBuffersFinishInQueueOrderAtTheirRate) {
  platform::StreamHandle slow = 0, fast = 0;
  platform::WaveFormat f;
  f.samplesPerSec = 1000;  // 8-bit mono: 1000 bytes a second
  ASSERT_TRUE(waveOut.open(slow, f));
  f.samplesPerSec = 4000;
  f.channels = 2;  // 8000 bytes a second
  ASSERT_TRUE(waveOut.open(fast, f));
  std::vector<uint8_t> bytes(1000);
  platform::WaveHeader a{bytes.data(), 100}, b{bytes.data(), 100}, c{bytes.data(), 1000};
  for (auto [s, h] : {std::pair{slow, &a}, {slow, &b}, {fast, &c}}) {
    ASSERT_TRUE(waveOut.prepare(s, h));
    ASSERT_TRUE(waveOut.write(s, h));
  }
  waveOut.advance(99);
  EXPECT_TRUE(window.queue.empty());
  waveOut.advance(1);
  ASSERT_EQ(window.queue.size(), 1u);
  EXPECT_EQ(window.queue[0].lParam, reinterpret_cast<uintptr_t>(&a));
  waveOut.advance(100);  // c ends at 125 ms, b at 200 ms
  ASSERT_EQ(window.queue.size(), 3u);
  EXPECT_EQ(window.queue[1].wParam, fast);
  EXPECT_EQ(window.queue[2].lParam, reinterpret_cast<uintptr_t>(&b));
  EXPECT_TRUE(b.flags & platform::WhDone);
  EXPECT_FALSE(b.flags & platform::WhQueued);
  window.queue.clear();

  // A reset returns what is still queued, in order; the stream stays open.
  ASSERT_TRUE(waveOut.write(slow, &a));
  ASSERT_TRUE(waveOut.write(slow, &b));
  EXPECT_FALSE(waveOut.unprepare(slow, &a));  // still playing
  waveOut.reset(slow);
  ASSERT_EQ(window.queue.size(), 2u);
  EXPECT_EQ(window.queue[0].lParam, reinterpret_cast<uintptr_t>(&a));
  EXPECT_TRUE(waveOut.isOpen(slow));
  EXPECT_TRUE(waveOut.unprepare(slow, &a));
  window.queue.clear();
  waveOut.close(slow);
  waveOut.close(fast);
  EXPECT_FALSE(waveOut.prepare(slow, &a));  // a closed stream is not used again
}

}  // namespace
}  // namespace audiotest
