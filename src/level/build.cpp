#include "level/build.h"

#include <algorithm>
#include <optional>
#include <span>

#include "archive/dat_archive.h"
#include "audio/audio.h"
#include "gfx/bitmap.h"
#include "level/graphics_set.h"
#include "level/level_record.h"
#include "platform/files.h"
#include "platform/surface.h"

namespace level {

namespace {

// The directory part of a level path, separator included; empty when there is none.
std::string levelDirectory(const std::string& path) {
  size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Appends the 16-bit character '0' + n as the game formed it (a wide character, so
// numbers past 9 give other characters rather than two digits), encoded in UTF-8.
void appendDigitChar(std::string& s, uint32_t n) {
  const uint32_t c = (0x30u + n) & 0xFFFFu;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xE0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  }
}

std::string setFileName(const char* prefix, uint32_t n, const char* suffix) {
  std::string name = prefix;
  appendDigitChar(name, n);
  return name + suffix;
}

void setRuleValues(Level& level, const RuleValues& rules) {
  level.minReleaseRate = rules.releaseRate;
  level.releaseRate = level.minReleaseRate;
  level.totalCreatures = rules.totalCreatures;
  level.toRelease = level.totalCreatures;
  level.toSave = rules.toSave;
  level.timeLimitSeconds = int32_t(rules.timeLimitMinutes) * 60;
  level.timeLeftTicks = level.timeLimitSeconds * 1000 / 60;
  level.skillCounts = rules.skillCounts;
  level.nextEntrance = 0;
  level.releaseCountdown = 20;
  level.startCountdown = 42;
  level.nuking = 0;
  level.creaturesOut = 0;
  level.creaturesSaved = 0;
}

void drawTerrain(const GraphicsSet& set, const LevelRecord& record, platform::Surface& terrain) {
  for (const TerrainEntry& t : record.terrain) {
    const gfx::Bitmap* piece = set.pieces[size_t(t.piece)].get();
    if (!piece) continue;
    if (t.flags)
      gfx::blitBitmapFlags(*piece, terrain, kLevelWidth, kLevelHeight, 0, t.x, t.y, t.flags);
    else
      gfx::blitBitmap(*piece, terrain, kLevelWidth, kLevelHeight, 0, t.x, t.y, true);
  }
}

void markSteel(const LevelRecord& record, TriggerMap& map) {
  for (const SteelEntry& s : record.steel) {
    if (s.empty() || s.y >= kMapRows) continue;
    int left = s.x - 4;
    int width = s.widthField + 1;
    const int top = s.y;
    const int height = std::min(s.heightField + 1, kMapRows - top);
    if (left < 0) {
      width += left;
      left = 0;
    } else if (left >= kMapColumns) {
      continue;
    }
    width = std::min(width, kMapColumns - left);
    for (int row = top; row < top + height; ++row)
      for (int col = left; col < left + width; ++col) map[size_t(row * kMapColumns + col)] = Steel;
  }
}

void placeObjects(Level& level, const LevelRecord& record) {
  // Without any entrance the slots stay at the level's top-left corner, a defined
  // point inside the level.
  level.entranceX.fill(0);
  level.entranceY.fill(0);
  // Which slots the n-th entrance fills: the first all four, then 1 and 3, 2, 3.
  static constexpr uint8_t kEntranceSlots[4] = {0b1111, 0b1010, 0b0100, 0b1000};
  int entrances = 0;
  for (int i = 0; i < kObjectSlots; ++i) {
    const ObjectEntry& e = record.objects[size_t(i)];
    if (e.empty()) continue;
    const int32_t x = e.left();
    const int32_t y = e.y;
    if (e.isEntrance()) {
      if (entrances < 4) {
        for (int slot = 0; slot < 4; ++slot) {
          if (kEntranceSlots[entrances] & (1 << slot)) {
            level.entranceX[size_t(slot)] = x + 25;
            level.entranceY[size_t(slot)] = y + 13;
          }
        }
      }
      ++entrances;
    }
    auto object = std::make_unique<LevelObject>();
    object->typeIndex = e.typeIndex();
    object->type = level.graphicsSet->objectTypes[size_t(object->typeIndex)].get();
    // An object of a missing type is kept (never drawn, no trigger) with frame 0.
    object->frame = object->type ? object->type->startFrame : 0;
    object->x = x;
    object->y = y;
    object->drawFlags = e.drawFlags();
    writeObjectTrigger(*object, i, *level.triggers);
    level.objects[size_t(i)] = std::move(object);
  }
}

}  // namespace

void buildLevel(Level& level, const std::string& path, uint32_t section, uint32_t musicTrack,
                uint32_t oddTableIndex) {
  level.terrain = platform::Surface::create(kLevelWidth, kLevelHeight);
  if (!level.terrain) return;

  std::optional<LevelRecord> record;
  {
    archive::DatArchive file(path);
    auto bytes = file.fetchSection(section);
    if (!bytes) return;
    record = parseLevelRecord(*bytes);
  }

  const std::string dir = levelDirectory(path);
  level.music.reset();
  if (auto track = audio::loadMusicTrack(dir + "music/track" + std::to_string(musicTrack) + ".mod"))
    level.music = std::shared_ptr<audio::MusicTrack>(track.release(), audio::destroyMusicTrack);

  level.startX = record->startX;
  RuleValues rules = record->rules;
  if (oddTableIndex != kNoOddTable) {
    if (auto odd = platform::readFile(dir + "ODDTABLE.DAT"))
      rules = parseOddTableRecord(*odd, oddTableIndex).rules;
  }
  setRuleValues(level, rules);

  const std::string groundPath = dir + setFileName("GROUND", record->graphicsSet, "O.DAT");
  const std::string graphicsPath = dir + setFileName("VGAGR", record->graphicsSet, ".DAT");

  level.terrain->fill({0, 0, kLevelWidth, kLevelHeight}, 0x0000);

  if (record->specialBackground != 0) {
    archive::DatArchive special(dir + setFileName("VGASPEC", record->specialBackground - 1u, ".DAT"));
    auto background = loadSpecialBackground(special, *level.terrain);
    level.graphicsSet = loadGraphicsSet(groundPath, graphicsPath, background);
    if (!level.graphicsSet->loaded) return;
  } else {
    level.graphicsSet = loadGraphicsSet(groundPath, graphicsPath, std::nullopt);
    if (!level.graphicsSet->loaded) return;
    drawTerrain(*level.graphicsSet, *record, *level.terrain);
  }

  level.triggers = std::make_unique<TriggerMap>();
  level.triggers->fill(0);
  markSteel(*record, *level.triggers);
  placeObjects(level, *record);
}

void writeObjectTrigger(const LevelObject& object, int slot, TriggerMap& map) {
  const ObjectType* type = object.type;
  if (!type) return;
  uint8_t value = 0;
  switch (type->triggerEffect) {
    case 1: value = Exit; break;
    case 4: value = uint8_t(TrapBit + slot); break;
    case 5: value = Water; break;
    case 6: value = Fire; break;
    case 7: value = OneWayLeft; break;
    case 8: value = OneWayRight; break;
    case 9: value = Steel; break;
    default: return;
  }
  // The area starts one cell row above the row the object's top edge gives.
  int top = type->triggerTop + object.y / 4 - 1;
  int rows = type->triggerHeight;
  if (top < 0) {
    rows += top;
    top = 0;
  }
  // Division rounding towards minus infinity: an object at x = -1 lies in column -1.
  const int left = type->triggerLeft + (object.x >> 2);
  for (int row = top; row < top + rows && row < kMapRows; ++row) {
    // Kept from the game: the column loop stops at the first column outside the map,
    // so an area that begins left of column 0 writes nothing at all.
    for (int col = left; col < left + type->triggerWidth && col >= 0 && col < kMapColumns; ++col)
      map[size_t(row * kMapColumns + col)] = value;
  }
}

}  // namespace level
