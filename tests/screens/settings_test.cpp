/*
 * Tests how configuration is loaded from and saved to config.sav in a temporary program directory.
 * The file holds 28 little-endian 32-bit key bindings (112 bytes), then the settings, up to 144
 * bytes. The fixture resets the input bindings, the settings, the injected file faults and the
 * platform backends before and after each test, so no state carries over between tests. The tests
 * cover a missing file, a file holding only the keys, a value cut off part way, a byte-exact round
 * trip, and saves that fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/headless/headless_window.h"
#include "shell/program_dir.h"
#include "writers/file_out.h"
#include "screens/input.h"
#include "screens/settings.h"

namespace {

using namespace screens;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // Static so that both SetUp and TearDown can use it.
  static void reset() {
    resetInput();
    settings() = Settings{};
    platform::fileFaults() = {};
    platform::backends() = {};
  }
  void writeFile(const std::vector<uint8_t>& bytes) {
    // path() ends with a separator, so the file name is appended directly.
    ASSERT_TRUE(writers::writeBytes(dir.path() + "config.sav", bytes));
  }
  testdir::ProgramDir dir;
};

// 144 distinct bytes: 28 keys 0x0101.., then the settings.
std::vector<uint8_t> patternFile(size_t size) {
  std::vector<uint8_t> b;
  // The step 7 is odd, so all 144 bytes differ and any shifted or misplaced field shows up.
  for (size_t i = 0; i < size; ++i) b.push_back(uint8_t(i * 7 + 3));
  return b;
}

TEST_F(SettingsTest, MissingFileKeepsTheDefaults) {
  loadSettings(dir.path());
  const Settings d;
  EXPECT_EQ(settings().soundVolume, 60);
  EXPECT_EQ(settings().gameSpeed, 100);
  EXPECT_EQ(settings().requireOrder, 1);
  // Comparing whole structs checks every setting, not only the three named above.
  EXPECT_EQ(std::memcmp(&settings(), &d, sizeof d), 0);
  EXPECT_EQ(binding(ExitAction).key, 0x0D);
  EXPECT_EQ(binding(SkillDigger).key, 0x4C);
}

TEST_F(SettingsTest, A112ByteFileSetsOnlyTheKeys) {
  std::vector<uint8_t> bytes;
  // kActionCount bindings of 4 bytes each fill exactly the 112-byte key block.
  for (int i = 0; i < kActionCount; ++i) platform::putLE32(bytes, uint32_t(0x100 + i));
  writeFile(bytes);
  loadSettings(dir.path());
  for (int i = 0; i < kActionCount; ++i) EXPECT_EQ(input().keyBindings[i].key, 0x100 + i);
  const Settings d;
  EXPECT_EQ(std::memcmp(&settings(), &d, sizeof d), 0);
}

TEST_F(SettingsTest, ACutValueKeepsThePresentBytesAsItsLowOrderBytes) {
  // Keys, then soundVolume whole, then two bytes of musicVolume (default 60 = 0x3C).
  std::vector<uint8_t> bytes(112, 0);
  platform::putLE32(bytes, 5);
  bytes.push_back(0x34);
  bytes.push_back(0x12);
  // Loading writes over the value in memory and does not reset it first. The two bytes in the file
  // replace only the low half, so 0xAABBCCDD becomes 0xAABB1234.
  settings().musicVolume = int32_t(0xAABBCCDD);
  writeFile(bytes);
  loadSettings(dir.path());
  EXPECT_EQ(binding(NavLeft).key, 0);
  EXPECT_EQ(settings().soundVolume, 5);
  EXPECT_EQ(uint32_t(settings().musicVolume), 0xAABB1234u);
  // Fields past the end of the file keep their earlier values.
  EXPECT_EQ(settings().gameSpeed, 100);
}

TEST_F(SettingsTest, SaveAndLoadRoundTripAll144BytesIncludingTheSpare) {
  const std::vector<uint8_t> original = patternFile(144);
  writeFile(original);
  loadSettings(dir.path());
  EXPECT_EQ(settings().spare, original[143]);
  // Select is the seventh binding, at byte 24; pickDistance starts 20 bytes into the settings.
  EXPECT_EQ(uint32_t(binding(Select).key), platform::readLE32(original, 6 * 4));
  EXPECT_EQ(uint32_t(settings().pickDistance), platform::readLE32(original, 112 + 20));

  // Removing the file first means the compare can only pass if saveSettings wrote it.
  std::filesystem::remove(dir.path() + "config.sav");
  ASSERT_TRUE(saveSettings(dir.path()));
  EXPECT_EQ(platform::readFile(dir.path() + "config.sav"), original);
}

TEST_F(SettingsTest, AFailedSaveShowsTheMessageAndKeepsTheOldFile) {
  platform::HeadlessWindow window;
  platform::backends().window = &window;
  const std::vector<uint8_t> old = patternFile(144);
  writeFile(old);
  settings().gameSpeed = 150;

  // A write that breaks off part way, then a file that cannot be replaced at all.
  platform::fileFaults().failWriteAfterBytes = 50;
  EXPECT_FALSE(saveSettings(dir.path()));
  EXPECT_EQ(platform::readFile(dir.path() + "config.sav"), old);

  const std::string blocked = dir.path() + "blocked/";
  // A non-empty directory with the file's name cannot be replaced by a file.
  std::filesystem::create_directories(blocked + "config.sav/inside");
  EXPECT_FALSE(saveSettings(blocked));

  // Each failed save shows one error box.
  ASSERT_EQ(window.messageBoxes().size(), 2u);
  for (const auto& box : window.messageBoxes()) {
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, "Couldn't save configuration");
  }
  EXPECT_EQ(settings().gameSpeed, 150);  // the values stay in force

  ASSERT_TRUE(saveSettings(dir.path()));
  // A successful save shows no message.
  EXPECT_EQ(window.messageBoxes().size(), 2u);
}

}  // namespace
