// wumpkins-data level: builds a level as the game does and writes what it holds.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "archive/dat_archive.h"
#include "commands.h"
#include "gfx/bitmap.h"
#include "gfx/palette.h"
#include "level/build.h"
#include "level/level_record.h"
#include "writers/file_out.h"
#include "writers/png_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: wumpkins-data level LEVELFILE SECTION [--odd-table INDEX] [--music TRACK] --out DIR\n";

// "-1" is accepted only when allowMinusOne is set, and it maps to kNoOddTable. Otherwise only
// digit strings up to 0xFFFFFFFF pass. errno catches a value past unsigned long long, and the
// bound catches one past 32 bits, so "4294967296" is refused.
std::optional<uint32_t> parseNumber(const std::string& s, bool allowMinusOne) {
  if (allowMinusOne && s == "-1") return level::kNoOddTable;
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  errno = 0;
  const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
  if (errno || v > 0xFFFFFFFFull) return std::nullopt;
  return uint32_t(v);
}

// An empty slot becomes JSON null, so each array position keeps its slot index. An object without
// a type keeps every key, set to null, so all entries share one key order in the ordered output.
// frameCount is 0 when the type has no bitmap.
nlohmann::ordered_json objectJson(const level::LevelObject* o) {
  if (!o) return nullptr;
  nlohmann::ordered_json j;
  j["typeIndex"] = o->typeIndex;
  j["hasType"] = o->type != nullptr;
  j["frame"] = o->frame;
  j["x"] = o->x;
  j["y"] = o->y;
  j["drawFlags"] = o->drawFlags;
  if (o->type) {
    j["triggerEffect"] = o->type->triggerEffect;
    j["frameCount"] = o->type->bitmap ? o->type->bitmap->frames : 0;
    j["idleFrame"] = o->type->idleFrame;
    j["soundEffect"] = o->type->soundEffect;
  } else {
    // The chained assignment creates the four keys in this order, matching the order in the typed
    // branch.
    j["triggerEffect"] = j["frameCount"] = j["idleFrame"] = j["soundEffect"] = nullptr;
  }
  return j;
}

// This is a snapshot of the level's fields as buildLevel left them. The palette is read from
// gfx::levelPalette() at call time, so it shows whatever the build left current.
nlohmann::ordered_json levelJson(const level::Level& l) {
  nlohmann::ordered_json j;
  j["valid"] = l.valid();
  j["startX"] = l.startX;
  j["releaseRate"] = l.releaseRate;
  j["minReleaseRate"] = l.minReleaseRate;
  j["totalCreatures"] = l.totalCreatures;
  j["toSave"] = l.toSave;
  j["toRelease"] = l.toRelease;
  j["timeLimitSeconds"] = l.timeLimitSeconds;
  j["timeLeftTicks"] = l.timeLeftTicks;
  j["startCountdown"] = l.startCountdown;
  j["releaseCountdown"] = l.releaseCountdown;
  j["nextEntrance"] = l.nextEntrance;
  j["skillCounts"] = l.skillCounts;
  j["entranceX"] = l.entranceX;
  j["entranceY"] = l.entranceY;
  j["palette"] = gfx::levelPalette();
  j["objects"] = nlohmann::ordered_json::array();
  for (const auto& o : l.objects) j["objects"].push_back(objectJson(o.get()));
  return j;
}

// The terrain with the objects drawn over it at their current frames, in slot order.
std::unique_ptr<platform::Surface> terrainPicture(const level::Level& l) {
  // The terrain is copied first and each object is drawn over it. Objects are skipped when they
  // have no type or bitmap. A nonzero drawFlags uses the flagged blit; otherwise the plain blit
  // with its last argument true is used.
  auto picture = platform::Surface::create(level::kLevelWidth, level::kLevelHeight);
  if (!picture) return nullptr;
  picture->blit(0, 0, *l.terrain, {0, 0, level::kLevelWidth, level::kLevelHeight}, false);
  for (const auto& o : l.objects) {
    if (!o || !o->type || !o->type->bitmap) continue;
    const gfx::Bitmap& bmp = *o->type->bitmap;
    if (o->drawFlags)
      gfx::blitBitmapFlags(bmp, *picture, level::kLevelWidth, level::kLevelHeight, o->frame, o->x,
                           o->y, o->drawFlags);
    else
      gfx::blitBitmap(bmp, *picture, level::kLevelWidth, level::kLevelHeight, o->frame, o->x, o->y,
                      true);
  }
  return picture;
}

// Where the build stopped, read from what the level holds.
std::string stopReason(const level::Level& l, const std::string& file, uint32_t section) {
  // The checks follow what the build produced, from the earliest step on. This is called only for
  // a level that is not valid, so when every earlier check passes, the trigger map is what
  // remains. For an unloaded graphics set, the archive is reopened to read the set number from the
  // record, and 0 is reported if the section cannot be fetched.
  if (!l.terrain) return "the terrain surface could not be created";
  if (!l.graphicsSet)
    return "section " + std::to_string(section) + " of " + file + " could not be fetched";
  if (!l.graphicsSet->loaded) {
    archive::DatArchive archive(file);
    auto bytes = archive.fetchSection(section);
    const int n = bytes ? level::parseLevelRecord(*bytes).graphicsSet : 0;
    return "graphics set " + std::to_string(n) + " not loaded (GROUND" + std::to_string(n) +
           "O.DAT missing, or VGAGR" + std::to_string(n) + ".DAT missing or damaged)";
  }
  return "the trigger map could not be allocated";
}

}  // namespace

// Flags may come anywhere among the two positionals, LEVELFILE and SECTION. Each flag takes the
// next argument only when one exists. A flag given last is therefore treated as unknown, because
// it still begins with "--".
int cmdLevel(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  uint32_t oddTable = level::kNoOddTable, music = 0;
  std::string outDir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--odd-table" && hasValue) {
      auto v = parseNumber(args[++i], true);
      // The comma operator prints first and then returns 2.
      if (!v) return std::fprintf(stderr, "wumpkins-data level: bad odd-table index\n%s", kUsage), 2;
      oddTable = *v;
    } else if (a == "--music" && hasValue) {
      auto v = parseNumber(args[++i], false);
      if (!v) return std::fprintf(stderr, "wumpkins-data level: bad music track\n%s", kUsage), 2;
      music = *v;
    } else if (a == "--out" && hasValue) {
      outDir = args[++i];
    } else if (a.rfind("--", 0) == 0) {
      return std::fprintf(stderr, "wumpkins-data level: unknown option %s\n%s", a.c_str(), kUsage), 2;
    } else {
      positional.push_back(a);
    }
  }
  std::optional<uint32_t> section;
  if (positional.size() == 2) section = parseNumber(positional[1], false);
  // A positional count other than two leaves `section` empty. So a wrong count, a bad SECTION or a
  // missing --out all end in the usage message.
  if (!section || outDir.empty()) return std::fprintf(stderr, "%s", kUsage), 2;
  const std::string& file = positional[0];
  // The trailing separator is added so file names can simply be appended.
  if (outDir.back() != '/') outDir += '/';
  std::error_code ec;
  // A failure to create the directory is not reported here; it shows up as a write failure below.
  std::filesystem::create_directories(outDir, ec);

  level::Level l;
  // Whatever the build produced is written out below even if it stopped early, so a partial level
  // can still be inspected.
  level::buildLevel(l, file, *section, music, oddTable);

  bool written = true;
  if (l.terrain) {
    std::vector<uint8_t> bin;
    // terrain.bin holds the raw 16-bit pixels row by row, low byte first: 2 bytes per pixel,
    // kLevelWidth × kLevelHeight pixels.
    bin.reserve(size_t(level::kLevelWidth) * level::kLevelHeight * 2);
    for (int y = 0; y < level::kLevelHeight; ++y)
      for (int x = 0; x < level::kLevelWidth; ++x) {
        const uint16_t p = l.terrain->pixel(x, y);
        bin.push_back(uint8_t(p));
        bin.push_back(uint8_t(p >> 8));
      }
    written &= writers::writeBytes(outDir + "terrain.bin", bin);
    auto picture = terrainPicture(l);
    // If the picture cannot be made, this counts as a failed write, because the `&&`
    // short-circuits to false.
    written &= picture && writers::writeSurfacePng(outDir + "terrain.png", *picture);
  }
  if (l.triggers)
    written &= writers::writeBytes(outDir + "triggers.bin",
                                   std::vector<uint8_t>(l.triggers->begin(), l.triggers->end()));
  const std::string json = levelJson(l).dump(2) + "\n";
  written &= writers::writeBytes(outDir + "level.json", std::vector<uint8_t>(json.begin(), json.end()));
  // Files are checked before validity, so a build that stopped early still leaves its files
  // behind. It then returns 1 with the reason.
  if (!written) {
    std::fprintf(stderr, "wumpkins-data level: could not write into %s\n", outDir.c_str());
    return 1;
  }
  if (!l.valid()) {
    std::fprintf(stderr, "wumpkins-data level: the build stopped early: %s\n",
                 stopReason(l, file, *section).c_str());
    return 1;
  }
  return 0;
}
