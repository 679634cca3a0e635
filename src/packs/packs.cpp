#include "packs/packs.h"

#include <locale>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>

#include "level/build.h"
#include "platform/bytes.h"
#include "platform/files.h"

namespace packs {

PacksState& packsState() {
  static PacksState state;
  return state;
}

namespace {

bool isSolved(const LevelEntry& e) { return e.mostSaved != 0; }

// Reads an unsigned decimal number after skipping TABs and spaces; false (and pos
// unchanged) when there is none or it does not fit in 32 bits.
bool readNumber(std::string_view s, size_t& pos, uint32_t& out) {
  size_t p = pos;
  while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
  if (p >= s.size() || s[p] < '0' || s[p] > '9') return false;
  uint64_t v = 0;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
    v = v * 10 + uint64_t(s[p] - '0');
    if (v > 0xFFFFFFFFu) return false;
    ++p;
  }
  out = uint32_t(v);
  pos = p;
  return true;
}

// A level file must lie inside its pack: no absolute path, no drive, no "..".
bool staysInsidePack(std::string_view file) {
  if (file.empty()) return false;
  if (file[0] == '/' || file[0] == '\\') return false;
  if (file.size() >= 2 && file[1] == ':') return false;
  size_t start = 0;
  while (start <= file.size()) {
    size_t end = file.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = file.size();
    if (file.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::unique_ptr<LevelEntry> parseLevelLine(std::string_view line, const std::string& directory) {
  auto entry = std::make_unique<LevelEntry>();
  size_t tab = line.find('\t');
  if (tab == std::string_view::npos) {
    // No file and no numbers: listed for its record but never built.
    entry->name = std::string(line);
    entry->path = directory;
    entry->buildable = false;
    return entry;
  }
  entry->name = std::string(line.substr(0, tab));
  size_t fileStart = tab + 1;
  size_t fileEnd = line.find('\t', fileStart);
  if (fileEnd == std::string_view::npos) fileEnd = line.size();
  std::string_view file = line.substr(fileStart, fileEnd - fileStart);
  entry->path = directory + std::string(file);

  size_t pos = fileEnd;
  uint32_t value = 0;
  bool haveSection = false;
  if (pos < line.size() && readNumber(line, pos, value)) {
    entry->sectionIndex = value;
    haveSection = true;
    if (readNumber(line, pos, value)) {
      entry->musicTrack = value;
      if (readNumber(line, pos, value)) entry->oddTableIndex = value;
    }
  }
  entry->buildable = haveSection && staysInsidePack(file);
  return entry;
}

void toUpperAscii(std::string& s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

}  // namespace

void loadLevelPack(LevelPack& pack, const std::string& directory) {
  pack.directory = directory;
  pack.title.clear();
  pack.groups.clear();
  pack.orderKey = std::numeric_limits<float>::infinity();
  pack.currentGroupIndex = 0;

  std::optional<std::vector<uint8_t>> ini = platform::readFile(directory + "levels.ini");
  if (!ini) return;
  std::vector<uint8_t> sav = platform::readFile(directory + "levels.sav").value_or(std::vector<uint8_t>{});
  size_t savPos = 0;
  bool haveTitle = false;

  std::string_view text(reinterpret_cast<const char*>(ini->data()), ini->size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = next;
    // Text mode: a CR before the LF is not part of the line.
    if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      auto group = std::make_unique<LevelGroup>();
      // The last character goes whatever it is, so "[Easy" names the group "Eas".
      if (line.size() >= 2) group->name = std::string(line.substr(1, line.size() - 2));
      pack.groups.push_back(std::move(group));
      continue;
    }
    if (!pack.groups.empty()) {
      std::span<const uint8_t> savBytes(sav);
      uint32_t mostSaved = platform::readLE32(savBytes, savPos);
      uint32_t bestTime = platform::readLE32(savBytes, savPos + 4);
      savPos += 8;
      auto entry = parseLevelLine(line, directory);
      entry->mostSaved = mostSaved;
      entry->bestTime = bestTime;
      appendLevel(pack.groups.back().get(), std::move(entry));
      continue;
    }
    if (!haveTitle) {
      // Kept as written apart from the case, even when it looks like a number.
      pack.title = std::string(line);
      toUpperAscii(pack.title);
      haveTitle = true;
      continue;
    }
    std::istringstream in{std::string(line)};
    in.imbue(std::locale::classic());
    float key = 0;
    if (in >> key) pack.orderKey = key;
  }
  pack.currentGroupIndex = 0;
}

void insertPack(PackList& packs, std::unique_ptr<LevelPack> pack) {
  if (!pack) return;
  // Equal keys go after: packs keep the order the directory listing gave them.
  auto at = packs.begin();
  while (at != packs.end() && !(pack->orderKey < (*at)->orderKey)) ++at;
  packs.insert(at, std::move(pack));
}

namespace {

// Where pack stands in the list, or the list's size when it is not there.
size_t indexOf(const LevelPack* pack) {
  const PackList& packs = packsState().packs;
  size_t i = 0;
  while (i < packs.size() && packs[i].get() != pack) ++i;
  return i;
}

}  // namespace

LevelPack* nextPack(const LevelPack* pack) {
  const PackList& packs = packsState().packs;
  const size_t i = indexOf(pack);
  return i + 1 < packs.size() ? packs[i + 1].get() : nullptr;
}

LevelPack* previousPack(const LevelPack* pack) {
  const PackList& packs = packsState().packs;
  const size_t i = indexOf(pack);
  return i > 0 && i < packs.size() ? packs[i - 1].get() : nullptr;
}

void discardPacks() {
  PacksState& st = packsState();
  st.currentPack = nullptr;
  st.packs.clear();
}

void scanLevelPacks(const std::string& programDirectory) {
  discardPacks();
  PacksState& st = packsState();
  for (const platform::DirEntry& e : platform::listDirectory(programDirectory)) {
    if (!e.isDirectory || e.name == "." || e.name == "..") continue;
    auto pack = std::make_unique<LevelPack>();
    loadLevelPack(*pack, programDirectory + e.name + "/");
    if (pack->groups.empty()) continue;  // not a pack; nothing is written for it
    insertPack(st.packs, std::move(pack));
  }
  st.currentPack = st.packs.empty() ? nullptr : st.packs.front().get();
}

LevelGroup* currentGroup(LevelPack* pack) {
  if (!pack || pack->currentGroupIndex >= pack->groups.size()) return nullptr;
  return pack->groups[pack->currentGroupIndex].get();
}

bool nextGroup(LevelPack* pack) {
  if (!pack || pack->groups.empty() || pack->currentGroupIndex >= pack->groups.size() - 1)
    return false;
  ++pack->currentGroupIndex;
  return true;
}

bool previousGroup(LevelPack* pack) {
  if (!pack || pack->currentGroupIndex == 0) return false;
  --pack->currentGroupIndex;
  return true;
}

LevelEntry* currentLevel(LevelGroup* group) {
  if (!group) return nullptr;
  return levelAt(group, group->currentLevelIndex);
}

LevelEntry* levelAt(LevelGroup* group, uint32_t index) {
  if (!group || index >= group->levels.size()) return nullptr;
  return group->levels[index].get();
}

bool advanceLevel(LevelGroup* group) {
  if (!group || group->levels.empty() || group->currentLevelIndex >= group->levels.size() - 1)
    return false;
  ++group->currentLevelIndex;
  return true;
}

void appendLevel(LevelGroup* group, std::unique_ptr<LevelEntry> entry) {
  if (!group || !entry) return;
  // The group starts on its first unsolved level (or its last one).
  if (group->currentLevelIndex < group->levels.size() &&
      isSolved(*group->levels[group->currentLevelIndex]))
    ++group->currentLevelIndex;
  group->levels.push_back(std::move(entry));
}

std::unique_ptr<level::Level> openLevel(const LevelEntry* entry) {
  if (!entry) return nullptr;
  auto lvl = std::make_unique<level::Level>();
  // An entry without a readable section, or whose file lies outside its pack, stays
  // unbuilt: the caller sees an invalid level and skips it.
  if (entry->buildable)
    level::buildLevel(*lvl, entry->path, entry->sectionIndex, entry->musicTrack,
                      entry->oddTableIndex);
  return lvl;
}

void releasePack(LevelPack& pack) {
  savePackProgress(pack);
  pack.groups.clear();
}

void recordResult(LevelEntry& entry, uint32_t percentSaved, uint32_t seconds) {
  if (percentSaved > entry.mostSaved) entry.mostSaved = percentSaved;
  if (entry.bestTime == 0 || seconds < entry.bestTime) entry.bestTime = seconds;
}

uint32_t listedLevelCount(const LevelGroup* group, bool showAllLevels) {
  if (!group) return 0;
  const uint32_t n = uint32_t(group->levels.size());
  if (showAllLevels) return n;
  for (uint32_t i = 0; i < n; ++i)
    if (!isSolved(*group->levels[i])) return i + 1;
  return n;
}

bool mayStartLevel(const LevelGroup* group, uint32_t index, bool requireOrder) {
  if (index == 0 || !requireOrder) return true;
  if (!group || index - 1 >= group->levels.size()) return false;
  return isSolved(*group->levels[index - 1]);
}

bool savePackProgress(const LevelPack& pack) {
  if (pack.groups.empty()) return true;
  std::vector<uint8_t> bytes;
  for (const auto& group : pack.groups)
    for (const auto& entry : group->levels) {
      platform::putLE32(bytes, entry->mostSaved);
      platform::putLE32(bytes, entry->bestTime);
    }
  // Through a temporary file: a failed write keeps the progress already on disk.
  return platform::writeFileAtomic(pack.directory + "levels.sav", bytes);
}

void saveAllProgress() {
  for (const auto& pack : packsState().packs) releasePack(*pack);
  discardPacks();
}

}  // namespace packs
