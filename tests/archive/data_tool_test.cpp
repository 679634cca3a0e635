/*
 * Runs the built wumpkins-data tool as a child process on scratch files and checks exit codes,
 * output files and messages. Every test is skipped when the tool is not built, and each run
 * captures stdout and stderr into files that text() reads back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/scratch.h"
#include "writers/archive_writer.h"
#include "writers/file_out.h"
#include "writers/planar_writer.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

class DataTool : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = std::string(WK_BINARY_DIR) + "/wumpkins-data";
    if (!fs::exists(tool_)) GTEST_SKIP() << "wumpkins-data is not built";
    dir_ = scratch_.root().string();
  }
  // Each run overwrites the last run's captured output; gives the exit code, or -1 when the tool
  // did not exit normally.
  int run(const std::string& args) {
    const std::string cmd = tool_ + " " + args + " >" + dir_ + "/stdout 2>" + dir_ + "/stderr";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A missing file reads as an empty string, so a find in it fails.
  std::string text(const std::string& name) {
    auto b = platform::readFile(dir_ + "/" + name);
    return b ? std::string(b->begin(), b->end()) : std::string();
  }
  scratch::Dir scratch_{"data_tool"};
  std::string tool_, dir_;
};

}  // namespace

TEST_F(DataTool, PackInfoUnpackRoundTrip) {
  const Bytes a(3000, 0x41), b = {1, 2, 3, 4, 5};
  ASSERT_TRUE(writers::writeBytes(dir_ + "/a.bin", a));
  ASSERT_TRUE(writers::writeBytes(dir_ + "/b.bin", b));
  ASSERT_EQ(run("pack " + dir_ + "/arc.dat " + dir_ + "/a.bin " + dir_ + "/b.bin"), 0);
  ASSERT_EQ(run("info " + dir_ + "/arc.dat"), 0);
  EXPECT_NE(text("stdout").find("3000"), std::string::npos);
  // Opened as ARC.DAT though written as arc.dat; outputs are named by section index.
  ASSERT_EQ(run("unpack " + dir_ + "/ARC.DAT " + dir_ + "/out"), 0);
  EXPECT_EQ(platform::readFile(dir_ + "/out/0.bin"), a);
  EXPECT_EQ(platform::readFile(dir_ + "/out/1.bin"), b);
  EXPECT_FALSE(fs::exists(dir_ + "/out/2.bin"));
}

TEST_F(DataTool, DamagedSectionStopsUnpackWithItsName) {
  const Bytes good = writers::packSection(Bytes(100, 7));
  Bytes bad = writers::packSection(Bytes(200, 9));
  bad[1] ^= 0x55;
  ASSERT_TRUE(writers::writeBytes(dir_ + "/bad.dat", writers::writeArchive({good, bad, good})));
  // Unpacking stops at the damaged section 1 with exit code 1, after section 0 is written.
  EXPECT_EQ(run("unpack " + dir_ + "/bad.dat " + dir_ + "/out"), 1);
  EXPECT_TRUE(fs::exists(dir_ + "/out/0.bin"));
  EXPECT_FALSE(fs::exists(dir_ + "/out/1.bin"));
  const std::string err = text("stderr");
  EXPECT_NE(err.find("bad.dat"), std::string::npos) << err;
  EXPECT_NE(err.find("section 1"), std::string::npos) << err;
  EXPECT_NE(err.find("checksum"), std::string::npos) << err;
  EXPECT_EQ(run("info " + dir_ + "/bad.dat"), 1);
  EXPECT_NE(run("unpack " + dir_ + "/missing.dat " + dir_ + "/out"), 0);
  EXPECT_NE(text("stderr").find("missing.dat"), std::string::npos);
}

TEST_F(DataTool, ImageWritesAStripOfFrames) {
  std::vector<Bytes> frames(3, Bytes(16 * 10, 1));
  Bytes section = Bytes(5, 0);  // the image starts at offset 5
  const Bytes planar = writers::encodePlanar(frames, 16, 10, 2);
  section.insert(section.end(), planar.begin(), planar.end());
  ASSERT_TRUE(writers::writeBytes(dir_ + "/img.dat", writers::packSection(section)));
  // Arguments in the order the values were made: section 0, offset 5, 16 by 10 pixels, 3 frames, 2
  // planes.
  ASSERT_EQ(run("image " + dir_ + "/img.dat 0 5 16 10 3 2 " + dir_ + "/out.png --palette interface"), 0);
  auto png = platform::readFile(dir_ + "/out.png");
  ASSERT_TRUE(png && png->size() > 24);
  // Width and height from the IHDR chunk: 48 x 10.
  EXPECT_EQ((*png)[19], 48);
  EXPECT_EQ((*png)[23], 10);
  struct Bad {
    const char* numbers;
    const char* options;
  };
  // Each call changes one thing from the one that worked: width 15, missing section 1, a
  // non-numeric offset, an unknown palette, --stride with no value.
  for (const Bad& b : {Bad{"0 5 15 10 3 2", ""}, Bad{"1 5 16 10 3 2", ""}, Bad{"0 x 16 10 3 2", ""},
                       Bad{"0 5 16 10 3 2", "--palette nope"}, Bad{"0 5 16 10 3 2", "--stride"}}) {
    SCOPED_TRACE(std::string(b.numbers) + " " + b.options);
    EXPECT_NE(run("image " + dir_ + "/img.dat " + b.numbers + " " + dir_ + "/x.png " + b.options), 0);
  }
}
