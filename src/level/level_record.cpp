/*
 * Decodes level records and odd-table records into plain entries found at fixed byte offsets.
 * Positions are big-endian 16-bit fields, counts are single bytes, and terrain and steel entries
 * are packed bit fields. Every read goes through the span readers, which give zeros past the end,
 * so a short record parses with zeroed entries rather than failing.
 */
#include "level/level_record.h"

#include "gfx/bitmap.h"
#include "platform/bytes.h"

namespace level {

using platform::readBE16;
using platform::readU8;
using platform::tail;

// Only bit 7 of flagsByte, bit 6 of flagsByte and bit 7 of flipByte count; all other bits are
// ignored.
uint32_t ObjectEntry::drawFlags() const {
  uint32_t f = 0;
  if (flagsByte & 0x80) f |= gfx::NoOverwrite;
  if (flagsByte & 0x40) f |= gfx::OnlyOnTerrain;
  if (flipByte & 0x80) f |= gfx::FlipVertical;
  return f;
}

// Only odd bytes are read: 1, 3, 5 and 7, then the eight skill counts at 9, 11, up to 23.
RuleValues parseRuleValues(std::span<const uint8_t> b) {
  RuleValues r;
  r.releaseRate = readU8(b, 1);
  r.totalCreatures = readU8(b, 3);
  r.toSave = readU8(b, 5);
  r.timeLimitMinutes = readU8(b, 7);
  for (size_t i = 0; i < 8; ++i) r.skillCounts[i] = readU8(b, 9 + 2 * i);
  return r;
}

ObjectEntry parseObjectEntry(std::span<const uint8_t> b) {
  ObjectEntry o;
  o.x = readBE16(b, 0);
  o.y = readBE16(b, 2);
  o.typeByte = readU8(b, 5);
  o.flagsByte = readU8(b, 6);
  o.flipByte = readU8(b, 7);
  return o;
}

TerrainEntry parseTerrainEntry(std::span<const uint8_t> b) {
  const uint8_t b0 = readU8(b, 0), b1 = readU8(b, 1), b2 = readU8(b, 2), b3 = readU8(b, 3);
  TerrainEntry t;
  // Twelve bits from b0's low nibble and b1, minus 16: b0 = 0x01, b1 = 0x20 gives 288 - 16 = 272.
  t.x = (int32_t(b0 & 0x0F) << 8 | b1) - 16;
  // b2 is signed and doubled, then b3's top bit is added: b2 = 0xFF, b3 = 0x80 gives -2 + 1 - 4 =
  // -5.
  t.y = int32_t(int8_t(b2)) * 2 + (b3 >> 7) - 4;
  t.piece = b3 & 0x3F;
  if (b0 & 0x80) t.flags |= gfx::NoOverwrite;
  if (b0 & 0x40) t.flags |= gfx::FlipVertical;
  // Erase is set only without NoOverwrite, so bit 7 overrides bit 5.
  if ((b0 & 0x20) && !(b0 & 0x80)) t.flags |= gfx::Erase;
  return t;
}

SteelEntry parseSteelEntry(std::span<const uint8_t> b) {
  const uint8_t b0 = readU8(b, 0), b1 = readU8(b, 1), b2 = readU8(b, 2);
  SteelEntry s;
  // x is b0 doubled plus b1's top bit; width and height are stored minus one, and markSteel adds
  // the one back.
  s.x = int32_t(b0) * 2 + (b1 >> 7);
  s.y = b1 & 0x7F;
  s.widthField = b2 >> 4;
  s.heightField = b2 & 0x0F;
  return s;
}

// Objects start at 32 (8 bytes each), terrain at 288 (4 each), steel at 1888 (4 each).
LevelRecord parseLevelRecord(std::span<const uint8_t> b) {
  LevelRecord r;
  r.rules = parseRuleValues(b);
  r.startX = readBE16(b, 24);
  r.graphicsSet = readU8(b, 27);
  r.specialBackground = readBE16(b, 28);
  for (size_t i = 0; i < kObjectSlots; ++i) r.objects[i] = parseObjectEntry(tail(b, 32 + 8 * i));
  for (size_t i = 0; i < kTerrainEntries; ++i) r.terrain[i] = parseTerrainEntry(tail(b, 288 + 4 * i));
  for (size_t i = 0; i < kSteelEntries; ++i) r.steel[i] = parseSteelEntry(tail(b, 1888 + 4 * i));
  return r;
}

OddTableRecord parseOddTableRecord(std::span<const uint8_t> file, uint32_t index) {
  // 64-bit offset: a large index must land past the end (zeros), not wrap into the file.
  const uint64_t offset = uint64_t(index) * kOddTableRecordSize;
  OddTableRecord r;
  // An offset at or past the end parses an empty span, so every rule value reads as zero.
  r.rules = parseRuleValues(offset < file.size() ? file.subspan(size_t(offset)) : std::span<const uint8_t>());
  return r;
}

}  // namespace level
