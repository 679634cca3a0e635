#pragma once
// Level packs: every sub-directory of the program directory with a "levels.ini"
// that names at least one group, and each pack's progress file "levels.sav".
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "level/level.h"

namespace packs {

struct LevelEntry {
  std::string name;
  std::string path;  // pack directory + the file name of the level line
  uint32_t sectionIndex = 0;
  uint32_t oddTableIndex = 0xFFFFFFFFu;
  uint32_t musicTrack = 0;
  uint32_t mostSaved = 0;  // best percentage saved; 0 = not solved
  uint32_t bestTime = 0;   // best time in seconds; 0 = none
  // False when the line gave no readable section number, or a file name that would
  // leave the pack (absolute, a drive, or a ".." component): listed, never built.
  bool buildable = true;
};

struct LevelGroup {
  std::string name;
  std::vector<std::unique_ptr<LevelEntry>> levels;
  uint32_t currentLevelIndex = 0;
};

struct LevelPack {
  std::string directory;  // ends in '/'
  std::string title;
  std::vector<std::unique_ptr<LevelGroup>> groups;
  uint32_t currentGroupIndex = 0;
  float orderKey = std::numeric_limits<float>::infinity();
};

// The packs in menu order, by their order keys.
using PackList = std::vector<std::unique_ptr<LevelPack>>;

struct PacksState {
  PackList packs;
  LevelPack* currentPack = nullptr;  // one of packs, or null when there is none
};
PacksState& packsState();
inline LevelPack* currentPack() { return packsState().currentPack; }

// Finds the packs under programDirectory; currentPack is the first (null when none).
// A list from an earlier scan is discarded first, without writing its progress.
void scanLevelPacks(const std::string& programDirectory);
void loadLevelPack(LevelPack& pack, const std::string& directory);
// Puts pack into the ordered list: after every pack whose key is not greater.
void insertPack(PackList& packs, std::unique_ptr<LevelPack> pack);
// The pack after / before pack in menu order; null at either end (no wrap-around).
LevelPack* nextPack(const LevelPack* pack);
LevelPack* previousPack(const LevelPack* pack);

LevelGroup* currentGroup(LevelPack* pack);
bool nextGroup(LevelPack* pack);
bool previousGroup(LevelPack* pack);
LevelEntry* currentLevel(LevelGroup* group);
LevelEntry* levelAt(LevelGroup* group, uint32_t index);
bool advanceLevel(LevelGroup* group);
void appendLevel(LevelGroup* group, std::unique_ptr<LevelEntry> entry);
// Builds the entry's level; returns it whether or not the build succeeded (null for null).
std::unique_ptr<level::Level> openLevel(const LevelEntry* entry);
// Writes the pack's progress and releases its groups.
void releasePack(LevelPack& pack);

// Progress.
void recordResult(LevelEntry& entry, uint32_t percentSaved, uint32_t seconds);
// How many of the group's levels the menu lists: all of them with showAllLevels,
// otherwise up to and including the first unsolved one.
uint32_t listedLevelCount(const LevelGroup* group, bool showAllLevels);
// With requireOrder a level may be started only when the one before it is solved.
bool mayStartLevel(const LevelGroup* group, uint32_t index, bool requireOrder);
bool savePackProgress(const LevelPack& pack);
// Writes every pack's progress and releases every pack; the list is empty afterwards.
void saveAllProgress();
// Frees every pack without writing anything (tests, and a second scan).
void discardPacks();

}  // namespace packs
