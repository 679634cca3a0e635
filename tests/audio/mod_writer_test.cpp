#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "writers/mod_writer.h"

namespace {

TEST(ModWriter, StandardPeriods) {
  const struct {
    const char* note;
    uint16_t period;
  } cases[] = {{"C-1", 856}, {"F#1", 604}, {"C-2", 428}, {"A-2", 254}, {"a#3", 120},
               {"B-3", 113}, {"E#2", 0},   {"C-4", 0},   {"H-2", 0},   {"C2", 0}};
  for (const auto& c : cases) EXPECT_EQ(writers::modPeriod(c.note), c.period) << c.note;
  EXPECT_EQ(writers::modPeriod(2, 9), 254);
  EXPECT_EQ(writers::modPeriod(0, 0), 0);
}

TEST(ModWriter, LayoutOfAFourChannelModule) {
  writers::ModSong song;
  song.title = "a title longer than twenty characters";
  song.samples[0] = {"looped", std::vector<int8_t>(33, -5), -1, 70, 8, 16};
  song.samples[16] = {"one shot", std::vector<int8_t>(4, 7)};
  song.patterns.resize(1);
  song.patterns[0].at(63, 3) = {writers::modPeriod("C-3"), 17, 0xC, 0x20};
  song.orders = {0, 2, 0};  // pattern 1 is written empty, pattern 2 likewise
  song.restartPosition = 1;
  const std::vector<uint8_t> mod = writers::writeMod(song);
  std::span<const uint8_t> b(mod);

  const size_t patterns = 3, sampleBytes = 34 + 4;
  ASSERT_EQ(mod.size(), 1084 + patterns * 1024 + sampleBytes);
  EXPECT_EQ(std::string(mod.begin(), mod.begin() + 20), "a title longer than ");
  EXPECT_EQ(std::string(mod.begin() + 1080, mod.begin() + 1084), "M.K.");
  // Sample 1: length and loop in words, finetune as a nibble, volume capped at 64.
  EXPECT_EQ(platform::readBE16(b, 42), 17);
  EXPECT_EQ(b[44], 0x0F);
  EXPECT_EQ(b[45], 64);
  EXPECT_EQ(platform::readBE16(b, 46), 4);
  EXPECT_EQ(platform::readBE16(b, 48), 8);
  // Sample 17: no loop is stored as loop length 1.
  EXPECT_EQ(platform::readBE16(b, 20 + 16 * 30 + 22), 2);
  EXPECT_EQ(platform::readBE16(b, 20 + 16 * 30 + 28), 1);
  EXPECT_EQ(b[950], 3);  // song length
  EXPECT_EQ(b[951], 1);  // restart position
  EXPECT_EQ(b[953], 2);
  // Row 63, channel 3 of pattern 0: the sample number's high nibble sits above the period.
  const size_t cell = 1084 + (63 * 4 + 3) * 4;
  EXPECT_EQ(b[cell], 0x10);
  EXPECT_EQ(b[cell + 1], 214);
  EXPECT_EQ(b[cell + 2], 0x1C);
  EXPECT_EQ(b[cell + 3], 0x20);
  // Sample data follows the patterns, padded to whole words.
  const size_t data = 1084 + patterns * 1024;
  EXPECT_EQ(b[data], uint8_t(-5));
  EXPECT_EQ(b[data + 33], 0);
  EXPECT_EQ(b[data + 34], 7);
}

}  // namespace
