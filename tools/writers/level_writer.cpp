/*
 * Encodes levels into the fixed 2048-byte big-endian record and packs records into archive files.
 * writeLevelRecord range-checks every list and value while it appends rules, header fields,
 * objects, terrain and steel. It pads each area to its fixed size with the filler that unused
 * entries take. Any bad value returns an empty record, which writeLevelFile then turns into an
 * empty file.
 */
#include "writers/level_writer.h"

#include "platform/bytes.h"
#include "writers/archive_writer.h"

namespace writers {

namespace {

using platform::putBE16;
using platform::putU8;

// Twelve 16-bit fields, 24 bytes: the four rules then the eight skill counts, each with a zero
// high byte.
void putRules(std::vector<uint8_t>& out, const LevelRules& r) {
  putBE16(out, r.releaseRate);
  putBE16(out, r.totalCreatures);
  putBE16(out, r.toSave);
  putBE16(out, r.timeLimitMinutes);
  for (uint8_t count : r.skillCounts) putBE16(out, count);
}

bool putObject(std::vector<uint8_t>& out, const LevelObjectSpec& o) {
  // x is stored plus 16, so -16 to 65519 maps onto 0 to 65535.
  if (o.x < -16 || o.x > 65519 || o.y < 0 || o.y > 65535 || o.type > 15) return false;
  putBE16(out, uint16_t(o.x + 16));
  putBE16(out, uint16_t(o.y));
  putU8(out, 0);
  putU8(out, o.type);
  putU8(out, uint8_t((o.noOverwrite ? 0x80 : 0) | (o.onlyOnTerrain ? 0x40 : 0)));
  putU8(out, o.flipVertical ? 0x80 : 0);
  return true;
}

bool putTerrain(std::vector<uint8_t>& out, const TerrainSpec& t) {
  // x + 16 must fit 12 bits (0 to 4095), and y + 4 must fall within -256 to 255.
  if (t.x < -16 || t.x > 4079 || t.y < -260 || t.y > 251 || t.piece < 0 || t.piece > 63)
    return false;
  const int x = t.x + 16;
  const int y = t.y + 4;  // -256 to 255: twice a signed byte plus one low bit
  // C++ division rounds toward zero, so negative y needs its own form: y = -3 gives high -2 and
  // low 1, since -2 * 2 + 1 = -3.
  const int high = y >= 0 ? y / 2 : -((1 - y) / 2);  // floor(y / 2)
  const int low = y - 2 * high;
  // The first byte's top three bits hold the flags and its low nibble holds x bits 8 to 11.
  uint8_t b0 = uint8_t(x >> 8);
  if (t.noOverwrite) b0 |= 0x80;
  if (t.flipVertical) b0 |= 0x40;
  if (t.erase && !t.noOverwrite) b0 |= 0x20;
  putU8(out, b0);
  putU8(out, uint8_t(x));
  putU8(out, uint8_t(int8_t(high)));
  // The low bit of y goes in bit 7, beside the six-bit piece number.
  putU8(out, uint8_t(low << 7 | t.piece));
  return true;
}

bool putSteel(std::vector<uint8_t>& out, const SteelSpec& s) {
  if (s.left < -4 || s.left > 507 || s.top < 0 || s.top > 127 || s.width < 1 || s.width > 16 ||
      s.height < 1 || s.height > 16)
    return false;
  // left + 4 spans 9 bits: bits 1 to 8 form the first byte and bit 0 tops the second, beside the
  // 7-bit row; left 5, top 10 and 2 by 3 cells give 4, 0x8A, 0x12.
  const int x = s.left + 4;
  putU8(out, uint8_t(x >> 1));
  putU8(out, uint8_t((x & 1) << 7 | s.top));
  putU8(out, uint8_t((s.width - 1) << 4 | (s.height - 1)));
  putU8(out, 0);
  return true;
}

}  // namespace

std::vector<uint8_t> writeLevelRecord(const LevelSpec& level) {
  if (level.objects.size() > 32 || level.terrain.size() > 400 || level.steel.size() > 32) return {};
  std::vector<uint8_t> out;
  out.reserve(2048);
  putRules(out, level.rules);
  putBE16(out, level.startX);
  putBE16(out, level.graphicsSet);
  putBE16(out, level.specialBackground);
  // The header ends with a zero field at 30, so objects start at 32.
  putBE16(out, 0);
  for (const auto& o : level.objects)
    if (!putObject(out, o)) return {};
  // Objects fill 32 to 287 (32 entries of 8 bytes), and unused slots stay zero.
  out.resize(32 + 256, 0);
  for (const auto& t : level.terrain)
    if (!putTerrain(out, t)) return {};
  // Terrain fills 288 to 1887 (400 entries of 4 bytes), and unused entries are 0xFF.
  out.resize(288 + 1600, 0xFF);
  for (const auto& s : level.steel)
    if (!putSteel(out, s)) return {};
  // Steel takes 1888 to 2015; unused steel slots and the remaining bytes are zero.
  out.resize(2048, 0);
  return out;
}

std::vector<uint8_t> writeLevelFile(const std::vector<std::vector<uint8_t>>& records) {
  std::vector<std::vector<uint8_t>> sections;
  for (const auto& r : records) {
    if (r.empty()) return {};
    sections.push_back(packSection(r));
    if (sections.back().empty()) return {};
  }
  return writeArchive(sections);
}

std::vector<uint8_t> writeLevelFile(const std::vector<LevelSpec>& levels) {
  std::vector<std::vector<uint8_t>> records;
  // A rejected level gives an empty record, so the whole file comes out empty.
  for (const auto& l : levels) records.push_back(writeLevelRecord(l));
  return writeLevelFile(records);
}

std::vector<uint8_t> writeOddTable(const std::vector<LevelRules>& records) {
  std::vector<uint8_t> out;
  for (const auto& r : records) {
    putRules(out, r);
    // 24 rule bytes plus 32 zeros make each 56-byte record.
    out.resize(out.size() + 32, 0);
  }
  return out;
}

}  // namespace writers
