// Module files that the music library cannot read safely never reach it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_fixture.h"
#include "writers/file_out.h"
#include "writers/mod_writer.h"

namespace {

class ModuleCheck : public audiotest::AudioTest {};

// The library's reader of eight-channel "FLT8" modules crashes on them; a tune of
// ours relabelled so is refused, and the level plays without music, using no slot.
TEST_F(ModuleCheck, AnEightChannelFlt8ModuleGivesATrackWithoutMusic) {
  writers::ModSong song;
  song.samples[0] = {"square", writers::squareWave(32, 64), 0, 64, 0, 32};
  song.patterns.resize(2);
  song.patterns[0].at(0, 0) = {writers::modPeriod("C-2"), 1, 0, 0};
  song.orders = {0, 1};
  std::vector<uint8_t> bytes = writers::writeMod(song);
  ASSERT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
  const std::string path = (dir / "music" / "track1.mod").string();

  for (const char* signature : {"M.K.", "FLT8"}) {
    SCOPED_TRACE(signature);
    std::copy(signature, signature + 4, bytes.begin() + 1080);
    ASSERT_TRUE(writers::writeBytes(path, bytes));
    audio::setVolumes(0, 100);
    auto track = audio::loadMusicTrack(path);
    const bool refused = std::string(signature) == "FLT8";
    EXPECT_EQ(audio::musicHasModule(track.get()), !refused);
    audio::startMusic(track.get());
    EXPECT_EQ(slotsInUse(), refused ? 0u : 1u);
    run(600);
    track.reset();
    window.pump();
  }
}

}  // namespace
