#include "level/graphics_set.h"

#include <algorithm>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/palette.h"
#include "platform/bytes.h"
#include "platform/files.h"

namespace level {

using platform::readLE16;
using platform::readU8;
using platform::tail;

namespace {

std::unique_ptr<ObjectType> buildObjectType(std::span<const uint8_t> d,
                                            std::span<const uint8_t> frames) {
  const int width = readU8(d, 4), height = readU8(d, 5);
  if (width == 0 || height == 0) return nullptr;
  auto type = std::make_unique<ObjectType>();
  type->bitmap = gfx::buildBitmap(tail(frames, readLE16(d, 21)), width, height, readU8(d, 3), 4,
                                  readLE16(d, 6));
  type->soundEffect = readU8(d, 27);
  type->triggerEffect = readU8(d, 20);
  type->triggerTop = readLE16(d, 16);
  type->triggerLeft = readLE16(d, 14);
  type->triggerWidth = readU8(d, 18);
  type->triggerHeight = readU8(d, 19);
  type->startFrame = readU8(d, 2);
  type->idleFrame = (readU8(d, 0) & 1) ? 0 : -1;
  return type;
}

}  // namespace

std::unique_ptr<GraphicsSet> loadGraphicsSetFromBytes(
    std::span<const uint8_t> ground, archive::DatArchive& graphics,
    std::optional<std::span<const uint8_t>> specialBackground) {
  auto set = std::make_unique<GraphicsSet>();

  uint8_t colours[24];
  for (size_t i = 0; i < 24; ++i) colours[i] = readU8(ground, kSetColoursOffset + i);
  if (specialBackground) {
    // The set keeps only its first colour (and so the brick colour); the others are
    // the background's.
    for (size_t i = 3; i < 24; ++i) colours[i] = readU8(*specialBackground, i);
  }
  gfx::setLevelColours(colours);

  auto objectFrames = graphics.fetchSection(1);
  if (!objectFrames) return set;
  for (size_t i = 0; i < set->objectTypes.size(); ++i)
    set->objectTypes[i] = buildObjectType(tail(ground, i * kObjectDescriptorSize), *objectFrames);

  auto pieceImages = graphics.fetchSection(0);  // invalidates the object frames
  if (!pieceImages) return set;
  for (size_t i = 0; i < set->pieces.size(); ++i) {
    auto d = tail(ground, kTerrainDescriptorsOffset + i * kTerrainDescriptorSize);
    const int width = readU8(d, 0), height = readU8(d, 1);
    if (width == 0 || height == 0) continue;
    set->pieces[i] = gfx::buildBitmap(tail(*pieceImages, readLE16(d, 2)), width, height, 1, 4, 0);
  }
  set->loaded = true;
  return set;
}

std::unique_ptr<GraphicsSet> loadGraphicsSet(
    const std::string& groundPath, const std::string& graphicsPath,
    std::optional<std::span<const uint8_t>> specialBackground) {
  archive::DatArchive graphics(graphicsPath);
  // A short descriptor file reads as zeros past its end: no further objects or pieces.
  auto ground = platform::readFile(groundPath);
  if (!ground) return std::make_unique<GraphicsSet>();
  return loadGraphicsSetFromBytes(*ground, graphics, specialBackground);
}

std::optional<std::span<const uint8_t>> loadSpecialBackground(archive::DatArchive& archive,
                                                              platform::Surface& terrain) {
  auto section = archive.fetchSection(0);
  if (!section) return std::nullopt;

  gfx::Palette16 palette{};
  for (size_t i = 0; i < 8; ++i) {
    // Unlike the level colours, black stays 0x0000 here: it becomes empty space.
    const gfx::Rgb565 c = gfx::vgaToRgb565(readU8(*section, 3 * i), readU8(*section, 3 * i + 1),
                                           readU8(*section, 3 * i + 2));
    palette[i] = c;
    palette[i + 8] = c;
  }
  palette[0] = 0x0000;
  gfx::setCurrentPalette(&palette);

  // One strip buffer for all four strips, as the game had: a block that ends early
  // leaves the previous strip's bytes in the rest.
  std::vector<uint8_t> strip(kSpecialStripBytes, 0);
  size_t pos = kSpecialStripsOffset;
  for (int s = 0; s < 4; ++s) {
    auto next = archive::unpackRle(*section, pos, strip);
    if (!next) break;  // damaged block: the remaining strips stay empty
    pos = *next;
    auto bmp = gfx::buildBitmap(strip, kSpecialStripWidth, kSpecialStripHeight, 1, 3, 0);
    if (bmp) gfx::blitBitmap(*bmp, terrain, kLevelWidth, kLevelHeight, 0, kSpecialBackgroundX,
                             kSpecialStripHeight * s, false);
  }
  gfx::setCurrentPalette(nullptr);
  return section;
}

}  // namespace level
