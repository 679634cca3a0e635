/*
 * Renders a LevelsIni as text, with one line per title, order key, group header and level, and
 * writes it out as raw bytes.
 */
#include "writers/levels_ini_writer.h"

#include "writers/file_out.h"

namespace writers {

std::string levelsIniText(const LevelsIni& ini) {
  const char* eol = ini.crlf ? "\r\n" : "\n";
  std::string out;
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on chained string sums.
  if (!ini.title.empty()) out.append(ini.title).append(eol);
  if (!ini.orderKey.empty()) out.append(ini.orderKey).append(eol);
  for (const IniGroup& group : ini.groups) {
    out.append("[").append(group.name).append("]").append(eol);
    for (const IniLevel& level : group.levels) {
      out.append(level.name).append("\t").append(level.file);
      // Without a section nothing follows the file name, so music and odd table are dropped.
      if (level.section) {
        out.append("\t").append(std::to_string(*level.section));
        // Music is written as 0 when only an odd table is given, so the odd table stays third:
        // section 2 with odd table 7 gives a tab, then "2 0 7".
        if (level.musicTrack || level.oddTable)
          out.append(" ").append(std::to_string(level.musicTrack.value_or(0)));
        if (level.oddTable) out.append(" ").append(std::to_string(*level.oddTable));
      }
      out.append(eol);
    }
  }
  return out;
}

bool writeLevelsIni(const std::string& path, const LevelsIni& ini) {
  const std::string text = levelsIniText(ini);
  return writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace writers
