#include "writers/levels_ini_writer.h"

#include "writers/file_out.h"

namespace writers {

std::string levelsIniText(const LevelsIni& ini) {
  const char* eol = ini.crlf ? "\r\n" : "\n";
  std::string out;
  if (!ini.title.empty()) out += ini.title + eol;
  if (!ini.orderKey.empty()) out += ini.orderKey + eol;
  for (const IniGroup& group : ini.groups) {
    out += "[" + group.name + "]" + eol;
    for (const IniLevel& level : group.levels) {
      out += level.name + "\t" + level.file;
      if (level.section) {
        out += "\t" + std::to_string(*level.section);
        if (level.musicTrack || level.oddTable)
          out += " " + std::to_string(level.musicTrack.value_or(0));
        if (level.oddTable) out += " " + std::to_string(*level.oddTable);
      }
      out += eol;
    }
  }
  return out;
}

bool writeLevelsIni(const std::string& path, const LevelsIni& ini) {
  const std::string text = levelsIniText(ini);
  return writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace writers
