// Level packs, level lists and progress files, over pack directories made by our writers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "level/level.h"
#include "packs/packs.h"
#include "platform/files.h"
#include "support/scratch.h"
#include "writers/file_out.h"
#include "writers/levels_ini_writer.h"
#include "writers/levels_sav_writer.h"

namespace fs = std::filesystem;
using packs::LevelEntry;
using packs::LevelGroup;
using packs::LevelPack;

namespace {

// The order key a pack keeps when levels.ini gives none; such packs sort after all numbered ones.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Packs and file fault injection are process-wide. Clearing both before and after each test keeps
// a failed test from leaking packs or faults into the next one.
class PacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    packs::discardPacks();
    platform::fileFaults() = platform::FileFaults{};
  }
  void TearDown() override {
    packs::discardPacks();
    platform::fileFaults() = platform::FileFaults{};
  }

  void writeText(const std::string& relative, const std::string& text) {
    ASSERT_TRUE(writers::writeBytes(programDir_ + relative,
                                    std::vector<uint8_t>(text.begin(), text.end())));
  }
  // Loads the pack in sub-directory `name` whose levels.ini holds `ini`.
  LevelPack load(const std::string& ini, const std::string& name = "p") {
    // The directory is passed with a trailing slash and is stored as given; the title test checks
    // pack.directory against it.
    writeText(name + "/levels.ini", ini);
    LevelPack pack;
    packs::loadLevelPack(pack, programDir_ + name + "/");
    return pack;
  }
  // A missing or unreadable file reads back as empty, so comparisons fail cleanly rather than
  // throwing.
  std::vector<uint8_t> readBack(const std::string& relative) {
    return platform::readFile(programDir_ + relative).value_or(std::vector<uint8_t>{});
  }

  // dir_ and programDir_ are initialised from scratch_, so they must stay declared after it.
  scratch::Dir scratch_{"packs"};
  fs::path dir_ = scratch_.root();
  std::string programDir_ = scratch_.path();
};

// Lines before the first group line set the pack header. The first one is the title, upper-cased,
// even if it is a number. Each later line whose leading text reads as a float sets the key, the
// last one winning: "3e1" gives 30. A group name is the line minus its first and last character,
// whatever they are, so "[Easy" gives "Eas". A CR ending is dropped first.
TEST_F(PacksTest, TitleOrderKeyAndGroupLines) {
  struct Case {
    const char* what;
    std::string ini;
    std::string title;
    float orderKey;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {"a number first is the title", "12\n[G]\n", "12", kInf, {"G"}},
      {"title upper-cased, key after it", "My pack 2\n  2.5 rest\n[G]\n", "MY PACK 2", 2.5f, {"G"}},
      {"later key wins, unreadable ignored", "t\n1\nxyz\n3e1\nabc\n[G]\n", "T", 30.0f, {"G"}},
      {"comments and blank lines skipped", ";c\n\nTitle\n;2\n\n[G]\n", "TITLE", kInf, {"G"}},
      {"group first: no title, no key", "[G]\nTitle\n", "", kInf, {"G"}},
      {"last character dropped whatever it is", "[Easy\n[Easy]\n[\n[]\n", "", kInf,
       {"Eas", "Easy", "", ""}},
      {"CR LF lines", "Title \r\n7\r\n[Fun]\r\n", "TITLE ", 7.0f, {"Fun"}},
      {"last line without LF", "T\n[Last]", "T", kInf, {"Last"}},
      {"no group line", "Title\n1\n", "TITLE", 1.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelPack pack = load(c.ini);
    EXPECT_EQ(pack.title, c.title);
    EXPECT_EQ(pack.orderKey, c.orderKey);
    std::vector<std::string> names;
    for (const auto& g : pack.groups) names.push_back(g->name);
    EXPECT_EQ(names, c.groups);
    EXPECT_EQ(pack.currentGroupIndex, 0u);
    EXPECT_EQ(pack.directory, programDir_ + "p/");
  }
}

// A level line is name, file and numbers separated by tabs. The numbers are section, music and
// odd-table index split on whitespace. Reading stops at the first unreadable token, so "5 x 9"
// keeps section 4 and music 5 only, and a fourth number is ignored. A missing, negative,
// overflowing or unreadable section, an empty file name, or a path that is absolute, has a drive
// letter or steps to a parent with either separator leaves the entry unbuildable. Such entries
// still take their place in the group.
TEST_F(PacksTest, LevelLines) {
  struct Case {
    std::string line;
    std::string name, file;
    uint32_t section, music, odd;
    bool buildable;
  };
  // The odd-table index an entry keeps when its line gives none; music defaults to 0.
  const uint32_t none = 0xFFFFFFFFu;
  const Case cases[] = {
      {"First steps\tfirst.dat\t3", "First steps", "first.dat", 3, 0, none, true},
      {"First steps\tfirst.dat\t3 2 17", "First steps", "first.dat", 3, 2, 17, true},
      {"A\tsub/a b.dat\t \t4\t5 x 9", "A", "sub/a b.dat", 4, 5, none, true},
      {"A\tf.dat\t1 2 3 4", "A", "f.dat", 1, 2, 3, true},
      // Kept for its record, never built.
      {"Just a name", "Just a name", "", 0, 0, none, false},
      {"A\tf.dat", "A", "f.dat", 0, 0, none, false},
      {"A\tf.dat\tx 1", "A", "f.dat", 0, 0, none, false},
      {"A\tf.dat\t-1", "A", "f.dat", 0, 0, none, false},
      {"A\tf.dat\t99999999999", "A", "f.dat", 0, 0, none, false},
      {"A\t../other/f.dat\t1", "A", "../other/f.dat", 1, 0, none, false},
      {"A\tsub\\..\\..\\f.dat\t1", "A", "sub\\..\\..\\f.dat", 1, 0, none, false},
      {"A\t/etc/f.dat\t1", "A", "/etc/f.dat", 1, 0, none, false},
      {"A\tC:f.dat\t1", "A", "C:f.dat", 1, 0, none, false},
      {"A\t\t1", "A", "", 1, 0, none, false},
      // A dot-dot inside a name is no parent step.
      {"A\tx..y.dat\t1", "A", "x..y.dat", 1, 0, none, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LevelPack pack = load("[G]\n" + c.line + "\n");
    ASSERT_EQ(pack.groups.size(), 1u);
    ASSERT_EQ(pack.groups[0]->levels.size(), 1u);
    const LevelEntry& e = *pack.groups[0]->levels[0];
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.path, programDir_ + "p/" + c.file);
    EXPECT_EQ(e.buildable, c.buildable);
    // A bare-name line has no numbers worth checking, so only lines with a file or that are
    // buildable have their numbers compared.
    if (c.buildable || !c.file.empty()) {
      EXPECT_EQ(e.sectionIndex, c.section);
      EXPECT_EQ(e.musicTrack, c.music);
      EXPECT_EQ(e.oddTableIndex, c.odd);
    }
  }
}

// Progress records are handed out one per level line in file order, across group boundaries. The
// third level gets record 3, and record 4 is left over.
TEST_F(PacksTest, ProgressRecordsGoToLevelLinesOnly) {
  // Records 1..4; comments, blank lines and group lines between levels take none.
  ASSERT_TRUE(writers::writeLevelsSav(programDir_ + "p/levels.sav",
                                      {{1, 11}, {2, 22}, {3, 33}, {4, 44}}));
  LevelPack pack = load("T\n[A]\nL0\tf\t0\n;note\n\nL1\tf\t1\n[B]\n;x\nL2\tf\t2\n");
  ASSERT_EQ(pack.groups.size(), 2u);
  const auto& a = pack.groups[0]->levels;
  const auto& b = pack.groups[1]->levels;
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0]->mostSaved, 1u);
  EXPECT_EQ(a[0]->bestTime, 11u);
  EXPECT_EQ(a[1]->mostSaved, 2u);
  EXPECT_EQ(b[0]->mostSaved, 3u);
  EXPECT_EQ(b[0]->bestTime, 33u);
}

// levels.sav holds 8 bytes per level: the saved count, then the time, each a little-endian 32-bit
// value. A file that ends inside a value keeps the bytes it has. Nine bytes give 5 and 0x11E for
// level 0 and 7 for level 1. Bytes beyond the levels are ignored, and a missing file means zeros.
TEST_F(PacksTest, ShortProgressFiles) {
  struct Case {
    const char* what;
    std::optional<std::vector<uint8_t>> sav;
    std::vector<std::pair<uint32_t, uint32_t>> expected;  // per level
  };
  const Case cases[] = {
      {"missing", std::nullopt, {{0, 0}, {0, 0}, {0, 0}}},
      {"six bytes", std::vector<uint8_t>{0x64, 0, 0, 0, 0x1E, 0}, {{100, 30}, {0, 0}, {0, 0}}},
      {"cut value keeps its low bytes", std::vector<uint8_t>{5, 0, 0, 0, 0x1E, 0x01, 0, 0, 7},
       {{5, 0x11E}, {7, 0}, {0, 0}}},
      {"extra bytes ignored", std::vector<uint8_t>(40, 1), {{0x01010101u, 0x01010101u},
                                                            {0x01010101u, 0x01010101u},
                                                            {0x01010101u, 0x01010101u}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file from the previous case is removed first, so the missing case and the shorter files
    // never read leftover bytes.
    fs::remove(dir_ / "p" / "levels.sav");
    if (c.sav) {
      ASSERT_TRUE(writers::writeBytes(programDir_ + "p/levels.sav", *c.sav));
    }
    LevelPack pack = load("[G]\nA\tf\t0\nB\tf\t1\nC\tf\t2\n");
    ASSERT_EQ(pack.groups[0]->levels.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(pack.groups[0]->levels[i]->mostSaved, c.expected[i].first) << i;
      EXPECT_EQ(pack.groups[0]->levels[i]->bestTime, c.expected[i].second) << i;
    }
  }
}

// appendLevel moves currentLevelIndex to the first level with mostSaved 0, or to the last level
// when every one is solved: {100, 100, 100} starts at 2. A null entry is not added.
TEST_F(PacksTest, GroupsStartOnTheirFirstUnsolvedLevel) {
  struct Case {
    std::vector<uint32_t> mostSaved;
    uint32_t start;
  };
  const Case cases[] = {
      {{100, 50, 0}, 2}, {{100, 100, 100}, 2}, {{0, 100}, 0}, {{100, 0, 100}, 1}, {{}, 0},
  };
  for (const Case& c : cases) {
    LevelGroup group;
    for (uint32_t saved : c.mostSaved) {
      auto e = std::make_unique<LevelEntry>();
      e->mostSaved = saved;
      packs::appendLevel(&group, std::move(e));
    }
    packs::appendLevel(&group, nullptr);  // ignored
    EXPECT_EQ(group.levels.size(), c.mostSaved.size());
    EXPECT_EQ(group.currentLevelIndex, c.start) << ::testing::PrintToString(c.mostSaved);
  }
}

// Only sub-directories whose levels.ini has at least one group become packs. They are ordered by
// key, 1.5 before 2 and unnumbered last, whatever order the directories come in. previousPack must
// undo nextPack, and the head's previous must be null.
TEST_F(PacksTest, PackOrderFromTheScan) {
  writeText("b/levels.ini", "Two\n2\n[G]\nA\tf\t0\n");
  writeText("a/levels.ini", "One and a half\n1.5\n[G]\nA\tf\t0\n");
  writeText("c/levels.ini", "Unnumbered\n[G]\nA\tf\t0\n");
  writeText("d/levels.ini", "No group\n0.5\n");          // not a pack
  writeText("e/readme.txt", "no list here\n");           // not a pack
  writeText("levels.ini", "[G]\nA\tf\t0\n");            // a file, not a directory
  packs::scanLevelPacks(programDir_);
  std::vector<std::string> titles;
  const LevelPack* last = nullptr;
  for (LevelPack* p = packs::currentPack(); p; p = packs::nextPack(p)) {
    EXPECT_EQ(packs::previousPack(p), last);
    titles.push_back(p->title);
    last = p;
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"ONE AND A HALF", "TWO", "UNNUMBERED"}));
  EXPECT_EQ(packs::currentPack(), packs::packsState().packs.front().get());

  // saveAllProgress writes levels.sav for each pack, 8 bytes for a one-level pack, then discards
  // every pack. Directories that never became packs get no file.
  packs::saveAllProgress();
  EXPECT_EQ(packs::currentPack(), nullptr);
  EXPECT_TRUE(packs::packsState().packs.empty());
  EXPECT_FALSE(fs::exists(dir_ / "d" / "levels.sav"));
  EXPECT_FALSE(fs::exists(dir_ / "e" / "levels.sav"));
  EXPECT_EQ(readBack("a/levels.sav").size(), 8u);

  // No pack at all.
  fs::remove_all(dir_);
  // A scan that finds no levels.ini leaves no current pack.
  fs::create_directories(dir_ / "empty");
  packs::scanLevelPacks(programDir_);
  EXPECT_EQ(packs::currentPack(), nullptr);
}

// insertPack places a pack after every pack whose key is equal or smaller, so equal keys keep
// arrival order. With keys {inf, 1, inf, 1}, the two 1s come first in arrival order, then the two
// infinities.
TEST_F(PacksTest, InsertPackPutsEqualKeysAfterEarlierOnes) {
  struct Case {
    std::vector<float> keys;  // in arrival order
    std::vector<int> order;   // arrival indices, head to tail
  };
  const Case cases[] = {
      {{2, 1.5f, kInf}, {1, 0, 2}},
      {{kInf, 1, kInf, 1}, {1, 3, 0, 2}},
      {{1, 1, 1}, {0, 1, 2}},
      {{3, 2, 1}, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    packs::PackList list;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      auto pack = std::make_unique<LevelPack>();
      pack->orderKey = c.keys[i];
      pack->title = std::to_string(i);
      packs::insertPack(list, std::move(pack));
    }
    std::vector<int> order;
    for (const auto& p : list) order.push_back(std::stoi(p->title));
    EXPECT_EQ(order, c.order) << ::testing::PrintToString(c.keys);
  }
}

// The moves return false at either end and leave the index where it was. Null packs, null groups,
// out-of-range level indices and a group index past the end all give null rather than an
// out-of-bounds access.
TEST_F(PacksTest, Navigation) {
  LevelPack pack = load("[A]\nL0\tf\t0\nL1\tf\t1\n[Empty]\n");
  EXPECT_EQ(packs::currentGroup(&pack), pack.groups[0].get());
  EXPECT_FALSE(packs::previousGroup(&pack));
  EXPECT_EQ(pack.currentGroupIndex, 0u);

  LevelGroup* a = packs::currentGroup(&pack);
  EXPECT_EQ(packs::currentLevel(a), a->levels[0].get());
  EXPECT_TRUE(packs::advanceLevel(a));
  EXPECT_FALSE(packs::advanceLevel(a));
  EXPECT_EQ(a->currentLevelIndex, 1u);
  EXPECT_EQ(packs::levelAt(a, 1), a->levels[1].get());
  EXPECT_EQ(packs::levelAt(a, 2), nullptr);

  EXPECT_TRUE(packs::nextGroup(&pack));
  EXPECT_FALSE(packs::nextGroup(&pack));
  EXPECT_EQ(pack.currentGroupIndex, 1u);
  LevelGroup* empty = packs::currentGroup(&pack);
  EXPECT_EQ(packs::currentLevel(empty), nullptr);
  EXPECT_FALSE(packs::advanceLevel(empty));
  EXPECT_EQ(packs::openLevel(packs::currentLevel(empty)), nullptr);
  EXPECT_TRUE(packs::previousGroup(&pack));

  EXPECT_EQ(packs::currentGroup(nullptr), nullptr);
  EXPECT_EQ(packs::currentLevel(nullptr), nullptr);
  EXPECT_EQ(packs::levelAt(nullptr, 0), nullptr);
  pack.currentGroupIndex = 5;
  EXPECT_EQ(packs::currentGroup(&pack), nullptr);
}

// An entry that cannot be built, or whose file is missing, still opens to a Level object. It
// reports invalid instead, unlike a null entry, which opens to nullptr.
TEST_F(PacksTest, LevelsThatCannotBeBuiltOpenAsInvalid) {
  LevelPack pack = load("[G]\nNo section\tf.dat\nMissing file\tnothere.dat\t0\nOutside\t../f.dat\t0\n");
  for (const auto& e : pack.groups[0]->levels) {
    SCOPED_TRACE(e->name);
    std::unique_ptr<level::Level> lvl = packs::openLevel(e.get());
    ASSERT_NE(lvl, nullptr);
    EXPECT_FALSE(lvl->valid());
  }
}

// mostSaved keeps the larger percentage. bestTime takes the new seconds when they are smaller or
// when the old time is 0, whatever was saved. Both rules are independent: {60, 120} with 40 % in
// 95 s becomes {60, 95}.
TEST_F(PacksTest, RecordResult) {
  struct Case {
    uint32_t saved, time, percent, seconds, wantSaved, wantTime;
  };
  const Case cases[] = {
      {60, 120, 40, 95, 60, 95},   // faster with fewer saved: new time only
      {60, 120, 80, 130, 80, 120}, // more saved but slower: new percentage only
      {0, 0, 50, 100, 50, 100},
      {0, 0, 0, 80, 0, 80},        // passed with 0 %: time kept, still unsolved
      {70, 50, 70, 50, 70, 50},
  };
  for (const Case& c : cases) {
    LevelEntry e;
    e.mostSaved = c.saved;
    e.bestTime = c.time;
    packs::recordResult(e, c.percent, c.seconds);
    EXPECT_EQ(e.mostSaved, c.wantSaved);
    EXPECT_EQ(e.bestTime, c.wantTime);
  }
}

// Without the flag, the listed count is every level up to and including the first unsolved one:
// {100, 40, 0, 0, 0} lists 3. With the flag it is all 5. mayStartLevel with the flag allows only
// indices inside that listed count: 3 is refused when level 2 is unsolved.
TEST_F(PacksTest, ListedLevelsAndStartRule) {
  LevelGroup group;
  for (uint32_t saved : {100u, 40u, 0u, 0u, 0u}) {
    auto e = std::make_unique<LevelEntry>();
    e->mostSaved = saved;
    packs::appendLevel(&group, std::move(e));
  }
  EXPECT_EQ(packs::listedLevelCount(&group, false), 3u);
  EXPECT_EQ(packs::listedLevelCount(&group, true), 5u);
  LevelGroup emptyGroup;
  EXPECT_EQ(packs::listedLevelCount(&emptyGroup, false), 0u);
  for (auto& e : group.levels) e->mostSaved = 1;
  EXPECT_EQ(packs::listedLevelCount(&group, false), 5u);

  group.levels[2]->mostSaved = 0;
  EXPECT_TRUE(packs::mayStartLevel(&group, 0, true));
  EXPECT_TRUE(packs::mayStartLevel(&group, 2, true));
  EXPECT_FALSE(packs::mayStartLevel(&group, 3, true));
  EXPECT_FALSE(packs::mayStartLevel(&group, 9, true));
  EXPECT_TRUE(packs::mayStartLevel(&group, 3, false));
}

// With no levels.sav, the first save writes one zero record per level across both groups: 5 levels
// times 8 bytes is 40. The file must then survive a scan and save byte for byte, 0xFFFFFFFF
// included. Finally, only the record of the changed third level may differ.
TEST_F(PacksTest, FirstRunWritesZeroRecordsAndRecordsRoundTrip) {
  writers::LevelsIni ini;
  ini.title = "Pack";
  ini.groups = {{"Easy", {{"a", "f.dat", 0u, {}, {}}, {"b", "f.dat", 1u, {}, {}},
                          {"c", "f.dat", 2u, {}, {}}}},
                {"Hard", {{"d", "f.dat", 3u, {}, {}}, {"e", "f.dat", 4u, {}, {}}}}};
  ASSERT_TRUE(writers::writeLevelsIni(programDir_ + "p/levels.ini", ini));
  packs::scanLevelPacks(programDir_);
  ASSERT_NE(packs::currentPack(), nullptr);
  for (const auto& g : packs::currentPack()->groups) EXPECT_EQ(g->currentLevelIndex, 0u);
  packs::saveAllProgress();
  EXPECT_EQ(readBack("p/levels.sav"), std::vector<uint8_t>(40, 0));

  // Exact round trip of a file the game wrote, records changed in between.
  const std::vector<writers::LevelRecord> records = {
      {100, 30}, {55, 0x12345678}, {0, 0}, {1, 1}, {0xFFFFFFFFu, 7}};
  ASSERT_TRUE(writers::writeLevelsSav(programDir_ + "p/levels.sav", records));
  packs::scanLevelPacks(programDir_);
  packs::saveAllProgress();
  EXPECT_EQ(readBack("p/levels.sav"), writers::levelsSavBytes(records));

  packs::scanLevelPacks(programDir_);
  packs::recordResult(*packs::currentPack()->groups[0]->levels[2], 75, 61);
  packs::saveAllProgress();
  std::vector<writers::LevelRecord> changed = records;
  changed[2] = {75, 61};
  EXPECT_EQ(readBack("p/levels.sav"), writers::levelsSavBytes(changed));
}

// A write that fails partway must leave the earlier file's bytes as they were. The upper-case
// LEVELS.SAV must be read and later overwritten in place, with no lower-case file created beside
// it.
TEST_F(PacksTest, AFailedProgressWriteKeepsTheOldFile) {
  const std::vector<writers::LevelRecord> old = {{100, 30}, {50, 40}};
  ASSERT_TRUE(writers::writeLevelsSav(programDir_ + "p/LEVELS.SAV", old));
  writeText("p/levels.ini", "[G]\nA\tf\t0\nB\tf\t1\n");
  packs::scanLevelPacks(programDir_);
  packs::recordResult(*packs::currentPack()->groups[0]->levels[1], 90, 20);
  // The injected fault makes the save fail after its first 8 bytes, within the two-record file.
  platform::fileFaults().failWriteAfterBytes = 8;
  EXPECT_FALSE(packs::savePackProgress(*packs::currentPack()));
  EXPECT_EQ(readBack("p/LEVELS.SAV"), writers::levelsSavBytes(old));

  // The next write succeeds, over the same file whatever the case of its name.
  packs::saveAllProgress();
  EXPECT_EQ(readBack("p/LEVELS.SAV"), writers::levelsSavBytes({{100, 30}, {90, 20}}));
  EXPECT_FALSE(fs::exists(dir_ / "p" / "levels.sav"));
}

}  // namespace
