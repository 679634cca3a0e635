#pragma once
// Writer of a pack's level list "levels.ini": the title line, an optional order-key
// line, then each group as a "[name]" line followed by its level lines
// "name<TAB>file<TAB>section music odd".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace writers {

struct IniLevel {
  std::string name;
  std::string file;  // relative to the pack directory
  std::optional<uint32_t> section;     // absent: the line ends after the file name
  std::optional<uint32_t> musicTrack;  // written only after a section
  std::optional<uint32_t> oddTable;    // written only after a section (music 0 when absent)
};

struct IniGroup {
  std::string name;
  std::vector<IniLevel> levels;
};

struct LevelsIni {
  std::string title;     // empty: no title line (an order key line would then be the title)
  std::string orderKey;  // written verbatim when not empty, e.g. "1.5"
  std::vector<IniGroup> groups;
  bool crlf = false;  // end lines in CR LF instead of LF
};

std::string levelsIniText(const LevelsIni& ini);
bool writeLevelsIni(const std::string& path, const LevelsIni& ini);

}  // namespace writers
