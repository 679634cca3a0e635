/*
 * Reads the demo pack's pack.json and the files it names, and writes the game's data files into
 * the pack directory under the program directory. writePack walks the JSON in a fixed order. Each
 * graphics set is styled, painted by the sets code and written as two files. Special backgrounds
 * are kept in memory, because objects placed on "auto" ground need their pixels. Then come the odd
 * table, the tunes parsed from text, and each level file, whose levels are converted by level()
 * and listed in levels.ini. The helpers in the anonymous namespace check and convert single JSON
 * values and throw std::runtime_error with a message, while writePack reports write failures
 * through its error string.
 */
#include "demo/pack.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "demo/art.h"
#include "demo/music.h"
#include "demo/sets.h"
#include "writers/file_out.h"
#include "writers/level_writer.h"
#include "writers/levels_ini_writer.h"

namespace demo {
using namespace writers;  // the demo is made of the writers' formats

namespace {

using nlohmann::json;

// A missing file and a parse error both become std::runtime_error prefixed with the path, so the
// message says which source file was bad.
json readJson(const std::string& path) {
  auto text = readText(path);
  if (!text) throw std::runtime_error("cannot read " + path);
  try {
    return json::parse(*text);
  } catch (const json::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

// Packs eight [r, g, b] triples into the flat 24-byte table the writers take, colour i at bytes 3i
// to 3i+2. For example, a second entry [10, 20, 30] fills bytes 3, 4 and 5. Any count other than
// eight throws before anything is filled.
std::array<uint8_t, 24> colours(const json& list) {
  std::array<uint8_t, 24> out{};
  if (list.size() != 8) throw std::runtime_error("a colour table needs eight colours");
  for (size_t i = 0; i < 8; ++i)
    for (size_t k = 0; k < 3; ++k) {
      int v = list[i][k];
      if (v < 0 || v > 63) throw std::runtime_error("colour values are 0 to 63");
      out[i * 3 + k] = uint8_t(v);
    }
  return out;
}

// The position in this list is the slot in LevelRules::skillCounts, so "bomber" fills slot 2.
// Reordering the list would move every level's skill counts.
const char* const kSkillNames[8] = {"climber", "floater", "bomber", "blocker",
                                    "builder", "basher",  "miner",  "digger"};

// Missing keys fall back to release rate 50, 10 creatures, 5 to save and 5 minutes. Skills that
// are not named keep whatever LevelRules starts them at. The odd table's entries are read through
// this too.
LevelRules rules(const json& j) {
  LevelRules r;
  r.releaseRate = uint8_t(j.value("rate", 50));
  r.totalCreatures = uint8_t(j.value("total", 10));
  r.toSave = uint8_t(j.value("save", 5));
  r.timeLimitMinutes = uint8_t(j.value("minutes", 5));
  if (j.contains("skills"))
    for (auto& [name, count] : j["skills"].items()) {
      size_t i = 0;
      while (i < 8 && name != kSkillNames[i]) ++i;
      if (i == 8) throw std::runtime_error("unknown skill '" + name + "'");
      r.skillCounts[i] = uint8_t(int(count));
    }
  return r;
}

// The first solid row of the special background at level column x (its picture
// covers columns 304 to 1263), or -1.
int specialGround(const SpecialBackgroundSpec& bg, int x) {
  // Level column 304 becomes picture column 0.
  int px = x - 304;
  if (px < 0 || px >= kSpecialWidth) return -1;
  for (int y = 0; y < kSpecialHeight; ++y)
    if (bg.pixels[size_t(y) * kSpecialWidth + px] != 0) return y;
  return -1;
}

// special is the level's special background or null. It is read only to place objects whose ground
// is a string ("auto").
LevelSpec level(const json& j, const SpecialBackgroundSpec* special) {
  LevelSpec spec;
  spec.rules = rules(j);
  spec.startX = uint16_t(j.value("start", 0));
  spec.graphicsSet = uint8_t(j.value("set", 0));
  spec.specialBackground = uint16_t(j.value("special", 0));
  // Only the presence of a solution is required. Its content is not read here.
  if (!j.contains("solution")) throw std::runtime_error("level '" + j.value("name", "?") + "' says not how to solve it");
  for (const json& t : j.value("terrain", json::array())) {
    std::string name = t.at("p");
    int piece = pieceIndex(name);
    if (piece < 0) throw std::runtime_error("unknown piece '" + name + "'");
    // One terrain entry may stand for a row of n copies, each dx (by default the piece's own
    // width) and dy further on. For example, "block" (32 wide) at x 0 with n 3 gives pieces at x
    // 0, 32 and 64.
    int count = t.value("n", 1);
    int dx = t.value("dx", pieceCatalogue()[size_t(piece)].width);
    int dy = t.value("dy", 0);
    for (int k = 0; k < count; ++k) {
      TerrainSpec ts;
      ts.piece = piece;
      ts.x = int(t.at("x")) + k * dx;
      ts.y = int(t.at("y")) + k * dy;
      ts.flipVertical = t.value("flip", false);
      ts.erase = t.value("erase", false);
      ts.noOverwrite = t.value("under", false);
      spec.terrain.push_back(ts);
    }
  }
  for (const json& o : j.value("objects", json::array())) {
    std::string name = o.at("o");
    int type = objectIndex(name);
    if (type < 0) throw std::runtime_error("unknown object '" + name + "'");
    const ObjectInfo& info = objectCatalogue()[size_t(type)];
    LevelObjectSpec os;
    os.type = uint8_t(type);
    os.x = o.at("x");
    if (o.contains("y")) {
      os.y = o["y"];
    } else {
      // "ground": the object stands on that row; "auto" finds the special background's ground.
      const json& g = o.at("ground");
      // The auto ground is looked up under the object's middle column. A string ground with no
      // special background goes to int(), and the JSON library throws on that conversion.
      int ground = g.is_string() && special ? specialGround(*special, os.x + info.width / 2) : int(g);
      if (ground < 0) throw std::runtime_error("no ground under object '" + name + "'");
      // Stands the object's bottom on the ground row: an exit 32 high on ground 120 gets y 88.
      os.y = ground - info.height;
    }
    os.onlyOnTerrain = o.value("onTerrain", false);
    os.noOverwrite = o.value("under", false);
    os.flipVertical = o.value("flip", false);
    spec.objects.push_back(os);
  }
  for (const json& s : j.value("steel", json::array())) {
    // Pixel rectangles, cut into areas of at most 16 by 16 cells.
    int x0 = int(s.at("x")) / 4, y0 = int(s.at("y")) / 4;
    // The left and top are floored to 4-pixel cells, while width and height round up. A 70-pixel
    // width becomes 18 cells, cut into areas 16 and 2 wide.
    int w = (int(s.at("w")) + 3) / 4, h = (int(s.at("h")) + 3) / 4;
    for (int y = 0; y < h; y += 16)
      for (int x = 0; x < w; x += 16) {
        SteelSpec st;
        st.left = x0 + x;
        st.top = y0 + y;
        st.width = std::min(16, w - x);
        st.height = std::min(16, h - y);
        spec.steel.push_back(st);
      }
  }
  return spec;
}

// An empty byte vector means the writer could not make the data, so it is reported the same way as
// a failed write.
bool put(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.empty() || !writeBytes(path, bytes)) {
    error = "cannot make or write " + path;
    return false;
  }
  return true;
}

}  // namespace

// Expected failures return false with error set. Bad JSON, colours or levels throw
// std::runtime_error instead, so a caller has to catch as well as test the result. Files written
// before a failure stay on disk.
bool writePack(const std::string& sourceDir, const std::string& programDir, std::string& error) {
  const std::string src = sourceDir + "/pack/";
  const std::string dir = programDir + kPackDirName + "/";
  json pack = readJson(src + "pack.json");

  // The art is loaded once and shared by every set. On failure loadSetArt has already filled
  // error.
  const auto setArt = loadSetArt(sourceDir, error);
  if (!setArt) return false;
  for (const json& s : pack.at("sets")) {
    SetStyle style;
    style.name = s.value("name", "");
    // Older entries say only whether a set is of stone.
    const std::string kind = s.value("kind", s.value("stone", false) ? "cave" : "meadow");
    if (auto k = setKindNamed(kind)) {
      style.kind = *k;
    } else {
      error = "graphics set '" + style.name + "': unknown kind '" + kind + "'";
      return false;
    }
    style.colours = colours(s.at("colours"));
    style.trapSound = uint8_t(s.value("trapSound", 14));
    style.smallTrapSound = uint8_t(s.value("smallTrapSound", 15));
    auto files = writeGraphicsSet(makeGraphicsSet(style, *setArt));
    if (!files) {
      error = "graphics set '" + style.name + "' does not fit its format";
      return false;
    }
    // The set's "number" names its files: number 3 gives GROUND3O.DAT and VGAGR3.DAT.
    std::string n = std::to_string(int(s.at("number")));
    if (!put(dir + "GROUND" + n + "O.DAT", files->ground, error)) return false;
    if (!put(dir + "VGAGR" + n + ".DAT", files->graphics, error)) return false;
  }

  std::vector<SpecialBackgroundSpec> specials;
  for (const json& s : pack.value("specials", json::array())) {
    specials.push_back(makeSpecialBackground(colours(s.at("colours"))));
    // Special backgrounds are numbered by their position in the list from 0, so the first becomes
    // VGASPEC0.DAT. Levels refer to them from 1 (see below).
    std::string n = std::to_string(int(specials.size()) - 1);
    if (!put(dir + "VGASPEC" + n + ".DAT", writeSpecialBackground(specials.back()), error)) return false;
  }

  std::vector<LevelRules> odd;
  for (const json& r : pack.value("oddTable", json::array())) odd.push_back(rules(r));
  // ODDTABLE.DAT is written only when the pack lists entries.
  if (!odd.empty() && !put(dir + "ODDTABLE.DAT", writeOddTable(odd), error)) return false;

  int track = 0;
  for (const json& t : pack.value("music", json::array())) {
    // Tracks are numbered from 1 in list order, so the first entry becomes music/track1.mod.
    ++track;
    auto text = readText(src + t.get<std::string>());
    if (!text) {
      error = "cannot read " + src + t.get<std::string>();
      return false;
    }
    if (!put(dir + "music/track" + std::to_string(track) + ".mod", writeMod(parseTune(*text)), error))
      return false;
  }

  LevelsIni ini;
  ini.title = pack.value("title", "");
  ini.orderKey = pack.value("orderKey", "");
  for (const json& f : pack.at("levelFiles")) {
    json file = readJson(src + f.get<std::string>());
    IniGroup group;
    group.name = file.at("group");
    std::vector<LevelSpec> levels;
    for (const json& l : file.at("levels")) {
      int special = l.value("special", 0);
      const SpecialBackgroundSpec* bg =
          special > 0 && size_t(special) <= specials.size() ? &specials[size_t(special - 1)] : nullptr;
      try {
        levels.push_back(level(l, bg));
      } catch (const std::exception& e) {
        // Adds the level file and level name in front of the message, so a bad field can be found
        // among many levels.
        throw std::runtime_error(f.get<std::string>() + ", level '" + l.value("name", "?") + "': " + e.what());
      }
      IniLevel line;
      line.name = l.at("name");
      line.file = file.at("file");
      // section is the level's position within its own file, the same order in which
      // writeLevelFile receives them.
      line.section = uint32_t(levels.size() - 1);
      // The music track defaults to 1. The odd table entry is set only when the level gives one.
      line.musicTrack = uint32_t(l.value("music", 1));
      if (l.contains("oddTable")) line.oddTable = uint32_t(int(l["oddTable"]));
      group.levels.push_back(line);
    }
    // The level file is written only after all its levels have converted, under the name in its
    // "file" key, which every ini line of the group also names.
    if (!put(dir + file.at("file").get<std::string>(), writeLevelFile(levels), error)) return false;
    ini.groups.push_back(group);
  }
  if (!writeLevelsIni(dir + "levels.ini", ini)) {
    error = "cannot write " + dir + "levels.ini";
    return false;
  }
  return true;
}

}  // namespace demo
