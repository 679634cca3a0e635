/*
 * Builds the two files of a graphics set from images given as colour numbers. writeGraphicsSet
 * fills a fixed 1056-byte descriptor block while it checks and planar-encodes each object and
 * piece. It appends the encoded images to two byte runs and stores each image's start offset in
 * its descriptor. The runs are then packed as section 0 (pieces) and section 1 (objects) of one
 * archive; any failed check returns nothing, so no partial result is returned.
 */
#include "writers/graphics_set_writer.h"

#include "writers/archive_writer.h"
#include "writers/planar_writer.h"

namespace writers {

namespace {

// Block layout: 16 object descriptors of 28 bytes fill 0 to 447, 64 terrain descriptors of 8 bytes
// fill 448 to 959, and 24 colour bytes at 1032 end the block at 1056.
constexpr size_t kObjectDescriptor = 28;
constexpr size_t kTerrainDescriptors = 448;
constexpr size_t kColours = 1032;
constexpr size_t kGroundSize = 1056;

// Stores the low 16 bits of v, low byte first; callers check beforehand that v fits.
void putLE16At(std::vector<uint8_t>& b, size_t off, size_t v) {
  b[off] = uint8_t(v);
  b[off + 1] = uint8_t(v >> 8);
}

// Width must be a multiple of 8, so the widest accepted image is 248 pixels.
bool validSize(int width, int height) {
  return width > 0 && width <= 255 && width % 8 == 0 && height > 0 && height <= 255;
}

// Four planes give colour numbers 0 to 15 only.
bool validColours(const std::vector<uint8_t>& pixels) {
  for (uint8_t c : pixels)
    if (c > 15) return false;
  return true;
}

}  // namespace

std::optional<GraphicsSetFiles> writeGraphicsSet(const GraphicsSetSpec& set) {
  if (set.pieces.size() > 64 || set.objects.size() > 16) return std::nullopt;
  std::vector<uint8_t> ground(kGroundSize, 0);
  for (size_t i = 0; i < 24; ++i) ground[kColours + i] = set.colours[i];

  std::vector<uint8_t> objectData;
  for (size_t i = 0; i < set.objects.size(); ++i) {
    const ObjectImage& o = set.objects[i];
    // A zero width leaves this object's descriptor all zero.
    if (o.width == 0) continue;
    if (!validSize(o.width, o.height) || o.frames.empty() || o.frames.size() > 255) return std::nullopt;
    for (const auto& f : o.frames)
      if (!validColours(f)) return std::nullopt;
    const auto planar = encodePlanar(o.frames, o.width, o.height, 4);
    // Bytes of one frame at four planes: a 16 x 10 image gives 2 * 10 * 4 = 80.
    const size_t frameBytes = size_t(o.width / 8) * size_t(o.height) * 4;
    // The checks cover the frame size and this object's start offset, the two values stored in
    // 16-bit fields.
    if (planar.empty() || frameBytes > 0xFFFF || objectData.size() > 0xFFFF) return std::nullopt;
    const size_t d = i * kObjectDescriptor;
    ground[d] = o.animatesOnlyWhenTriggered ? 1 : 0;
    ground[d + 2] = o.startFrame;
    ground[d + 3] = uint8_t(o.frames.size());
    ground[d + 4] = uint8_t(o.width);
    ground[d + 5] = uint8_t(o.height);
    putLE16At(ground, d + 6, frameBytes);
    putLE16At(ground, d + 14, o.triggerLeft);
    putLE16At(ground, d + 16, o.triggerTop);
    ground[d + 18] = o.triggerWidth;
    ground[d + 19] = o.triggerHeight;
    ground[d + 20] = o.triggerEffect;
    // The start offset is the run's size before this object's frames are appended.
    putLE16At(ground, d + 21, objectData.size());
    ground[d + 27] = o.soundEffect;
    objectData.insert(objectData.end(), planar.begin(), planar.end());
  }

  std::vector<uint8_t> pieceData;
  for (size_t i = 0; i < set.pieces.size(); ++i) {
    const PieceImage& p = set.pieces[i];
    if (p.width == 0) continue;
    if (!validSize(p.width, p.height) || !validColours(p.pixels)) return std::nullopt;
    const auto planar = encodePlanar({p.pixels}, p.width, p.height, 4);
    if (planar.empty() || pieceData.size() > 0xFFFF) return std::nullopt;
    // Terrain descriptor i starts at 448 + 8i and holds width, height, then the 16-bit offset of
    // the piece's image in the piece run.
    const size_t d = kTerrainDescriptors + i * 8;
    ground[d] = uint8_t(p.width);
    ground[d + 1] = uint8_t(p.height);
    putLE16At(ground, d + 2, pieceData.size());
    pieceData.insert(pieceData.end(), planar.begin(), planar.end());
  }

  // A set without pieces or objects still needs both sections to load.
  if (objectData.empty()) objectData.push_back(0);
  if (pieceData.empty()) pieceData.push_back(0);
  auto section0 = packSection(pieceData);
  auto section1 = packSection(objectData);
  // A failed pack of either section discards the whole set.
  if (section0.empty() || section1.empty()) return std::nullopt;
  return GraphicsSetFiles{std::move(ground), writeArchive({section0, section1})};
}

}  // namespace writers
