#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio_fixture.h"
#include "writers/file_out.h"
#include "writers/mod_writer.h"
#include "writers/wav_writer.h"

namespace audiotest {
namespace {

using audio::audioState;

// One square-wave cycle of 32 samples, looped: a held note sounds at the sample's
// playback rate divided by 32. A C-2 plays the sample at 8363 Hz.
constexpr double kSquareHz = 8363.0 / 32.0;

struct Stereo {
  std::vector<int16_t> left, right;
};

Stereo split(const std::vector<uint8_t>& bytes) {
  Stereo s;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    s.left.push_back(int16_t(bytes[i] | bytes[i + 1] << 8));
    s.right.push_back(int16_t(bytes[i + 2] | bytes[i + 3] << 8));
  }
  return s;
}

// The largest magnitude from frame `from` on. The library smooths a sudden change of
// level over the next few hundred frames, so a steady level is measured after them.
int peak(const std::vector<int16_t>& v, size_t from = 0) {
  int p = 0;
  for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::abs(int(v[i])));
  return p;
}

// Frequency from the rising zero crossings, at the music's 16384 frames a second.
double pitch(const std::vector<int16_t>& v) {
  size_t first = 0, last = 0, count = 0;
  for (size_t i = 1; i < v.size(); ++i) {
    if (v[i - 1] < 0 && v[i] >= 0) {
      if (count == 0) first = i;
      last = i;
      ++count;
    }
  }
  return count < 2 ? 0.0 : double(count - 1) * 16384.0 / double(last - first);
}

class MusicTest : public AudioTest {
 protected:
  std::string tunePath;
  std::unique_ptr<audio::MusicTrack> track;

  void SetUp() override {
    AudioTest::SetUp();
    // A held C-2 on the two left-hand and the two right-hand channels.
    writers::ModSong song;
    song.title = "test tune";
    song.samples[0] = {"square", writers::squareWave(32, 64), 0, 64, 0, 32};
    song.patterns.resize(1);
    for (int channel = 0; channel < 4; ++channel)
      song.patterns[0].at(0, channel) = {writers::modPeriod("C-2"), 1, 0, 0};
    song.orders = {0};
    tunePath = (dir / "music" / "track1.mod").string();
    ASSERT_TRUE(writers::writeBytes(tunePath, writers::writeMod(song)));
    track = audio::loadMusicTrack(tunePath);
    ASSERT_TRUE(audio::musicHasModule(track.get()));
  }
  void TearDown() override {
    track.reset();
    AudioTest::TearDown();
  }
  const platform::HeadlessWaveOut::Played& lastPlayed() { return waveOut.played().back(); }
};

TEST_F(MusicTest, RendersTheNoteAsSixteenBitStereoAtTheMusicGain) {
  audio::setVolumes(0, 100);
  audio::startMusic(track.get());
  ASSERT_EQ(waveOut.played().size(), 2u);
  const platform::WaveFormat& f = waveOut.played()[0].format;
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplesPerSec, 16384u);
  EXPECT_EQ(f.bitsPerSample, 16);
  EXPECT_EQ(f.blockAlign, 4);

  // The second half second: the note is steady by then.
  Stereo loud = split(waveOut.played()[1].bytes);
  ASSERT_EQ(loud.left.size(), 8192u);
  EXPECT_GT(peak(loud.left), 2000);
  EXPECT_GT(peak(loud.right), 2000);
  EXPECT_NEAR(pitch(loud.left), kSquareHz, kSquareHz * 0.02);
  EXPECT_NEAR(pitch(loud.right), kSquareHz, kSquareHz * 0.02);

  // The same music at setting 60 (gain 14155 of 65535).
  audio::stopMusic(track.get());
  audio::setVolumes(0, 60);
  audio::startMusic(track.get());
  Stereo soft = split(lastPlayed().bytes);
  const double ratio = double(peak(soft.left)) / double(peak(loud.left));
  EXPECT_NEAR(ratio, 14155.0 / 65535.0, 0.01);
  EXPECT_NEAR(pitch(soft.left), kSquareHz, kSquareHz * 0.02);
}

TEST_F(MusicTest, TwoBuffersTakeTurnsUntilStopped) {
  audio::setVolumes(0, 100);
  audio::startMusic(track.get());
  EXPECT_EQ(audioState().currentMusic, track.get());
  EXPECT_EQ(slotsInUse(), 1u);
  ASSERT_EQ(waveOut.played().size(), 2u);
  const std::vector<uint8_t> opening = waveOut.played()[0].bytes;
  const platform::WaveHeader* first = &track->headers[0];
  const platform::WaveHeader* second = &track->headers[1];
  EXPECT_EQ(waveOut.played()[0].header, first);
  EXPECT_EQ(waveOut.played()[1].header, second);
  EXPECT_EQ(opening.size(), 32768u);

  // Each finished buffer is refilled and queued behind the other one.
  run(499);
  EXPECT_EQ(waveOut.played().size(), 2u);
  uint32_t step = 1;  // the first buffer ends at 500 ms, then one every 500 ms
  for (const auto* expected : {first, second, first, second}) {
    run(step);
    step = 500;
    EXPECT_EQ(lastPlayed().header, expected);
    EXPECT_EQ(waveOut.queuedBuffers(lastPlayed().stream), 2u);
  }
  EXPECT_EQ(waveOut.played().size(), 6u);
  EXPECT_NE(lastPlayed().bytes, opening);

  // Asking again while it plays changes nothing.
  audio::startMusic(track.get());
  EXPECT_EQ(waveOut.played().size(), 6u);

  audio::stopCurrentMusic();
  EXPECT_EQ(audioState().currentMusic, nullptr);
  EXPECT_EQ(slotsInUse(), 0u);
  EXPECT_EQ(waveOut.openStreams(), 0u);
  EXPECT_FALSE(audio::musicIsPlaying(track.get()));
  run(2000);  // the reset buffers' notices find the stream gone
  EXPECT_EQ(waveOut.played().size(), 6u);

  // A new start renders from the beginning of the module.
  audio::startMusic(track.get());
  ASSERT_EQ(waveOut.played().size(), 8u);
  EXPECT_EQ(waveOut.played()[6].bytes, opening);
}

TEST_F(MusicTest, AVolumeChangeIsHeardFromTheNextBuffer) {
  audio::setVolumes(0, 100);
  audio::startMusic(track.get());
  const int full = peak(split(waveOut.played()[1].bytes).left);
  audio::setVolumes(0, 60);
  run(500);  // refills the first buffer, the second one was rendered before
  ASSERT_EQ(waveOut.played().size(), 3u);
  EXPECT_NEAR(double(peak(split(lastPlayed().bytes).left, 2048)) / full, 14155.0 / 65535.0, 0.01);

  audio::setVolumes(0, 0);  // silence, but the stream goes on
  run(500);
  ASSERT_EQ(waveOut.played().size(), 4u);
  EXPECT_EQ(peak(split(lastPlayed().bytes).left, 2048), 0);
  EXPECT_TRUE(audio::musicIsPlaying(track.get()));
}

TEST_F(MusicTest, StartConditions) {
  // Gain 0 at the start: the track stays stopped, and raising the volume does not start it.
  audio::setVolumes(0, 2);
  audio::startMusic(track.get());
  audio::setVolumes(0, 100);
  EXPECT_FALSE(audio::musicIsPlaying(track.get()));
  EXPECT_EQ(waveOut.openStreams(), 0u);

  // A refused stream: stopped, no slot kept; a later start tries again.
  waveOut.refuseOpens = true;
  audio::startMusic(track.get());
  EXPECT_FALSE(audio::musicIsPlaying(track.get()));
  EXPECT_EQ(slotsInUse(), 0u);
  waveOut.refuseOpens = false;
  audio::startMusic(track.get());
  EXPECT_TRUE(audio::musicIsPlaying(track.get()));

  // Another track's start stops this one.
  auto other = audio::loadMusicTrack(tunePath);
  audio::startMusic(other.get());
  EXPECT_FALSE(audio::musicIsPlaying(track.get()));
  EXPECT_EQ(audioState().currentMusic, other.get());
  EXPECT_EQ(waveOut.openStreams(), 1u);
  audio::startMusic(nullptr);
  EXPECT_EQ(audioState().currentMusic, other.get());
}

TEST_F(MusicTest, AMissingFileGivesATrackThatUsesNoSlot) {
  audio::setVolumes(0, 100);
  auto missing = audio::loadMusicTrack((dir / "music" / "track7.mod").string());
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(audio::musicHasModule(missing.get()));
  audio::startMusic(missing.get());
  EXPECT_FALSE(audio::musicIsPlaying(missing.get()));
  EXPECT_EQ(slotsInUse(), 0u);
  EXPECT_EQ(waveOut.openStreams() + waveOut.opensRefused(), 0u);
  EXPECT_TRUE(waveOut.played().empty());
}

TEST_F(MusicTest, TheModuleNameIsFoundWithoutRegardToCase) {
  auto upper = audio::loadMusicTrack((dir / "MUSIC" / "TRACK1.MOD").string());
  EXPECT_TRUE(audio::musicHasModule(upper.get()));
}

TEST_F(MusicTest, LateNoticesOfAStoppedTrackNeverReachTheSlotsNextOwner) {
  ASSERT_TRUE(writers::writeBytes((dir / "sounds/chain.wav").string(),
                                  writers::writeWav8(std::vector<uint8_t>(2000, 90), 1000)));
  audio::setVolumes(100, 100);
  for (bool destroy : {false, true}) {
    audio::startMusic(track.get());
    ASSERT_EQ(audioState().outputSlots[0].owner, track.get());
    if (destroy) {
      audio::destroyMusicTrack(track.release());  // the notices will name its freed headers
    } else {
      audio::stopMusic(track.get());
    }
    audio::playSound(audio::Chain);  // takes slot 0 with a new stream
    ASSERT_FALSE(window.queue.empty());
    window.pump();
    EXPECT_EQ(audioState().outputSlots[0].owner, audioState().effects[audio::Chain].get());
    EXPECT_EQ(audioState().effects[audio::Chain]->voicesLeft, 1);
    EXPECT_EQ(waveOut.queuedBuffers(audioState().outputSlots[0].stream), 1u);
    run(2000);
    EXPECT_EQ(slotsInUse(), 0u);
    EXPECT_EQ(audioState().effects[audio::Chain]->voicesLeft, 2);
  }
  EXPECT_EQ(audioState().currentMusic, nullptr);
}

}  // namespace
}  // namespace audiotest
