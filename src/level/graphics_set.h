#pragma once
// Graphics sets (GROUND<n>O.DAT descriptors + VGAGR<n>.DAT images) and special
// backgrounds (VGASPEC<n>.DAT), both converted to display surfaces once, at load.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "archive/dat_archive.h"
#include "level/level.h"
#include "platform/surface.h"

namespace level {

inline constexpr size_t kObjectDescriptorSize = 28;
inline constexpr size_t kTerrainDescriptorSize = 8;
inline constexpr size_t kTerrainDescriptorsOffset = 448;
inline constexpr size_t kSetColoursOffset = 1032;
inline constexpr size_t kGroundFileSize = 1056;
inline constexpr int kSpecialStripWidth = 960;
inline constexpr int kSpecialStripHeight = 40;
inline constexpr size_t kSpecialStripBytes = 14400;  // 960 x 40 pixels, 3 planes
inline constexpr size_t kSpecialStripsOffset = 40;
inline constexpr int kSpecialBackgroundX = 304;

// Loads a set from the bytes of GROUND<n>O.DAT and the open VGAGR<n>.DAT archive.
// specialBackground, when given, is the unpacked VGASPEC section whose colours 1 to 7
// replace the set's. Sets level-palette entries 7 to 15 and leaves the level palette
// current. The result is never null; check its loaded flag.
std::unique_ptr<GraphicsSet> loadGraphicsSetFromBytes(
    std::span<const uint8_t> ground, archive::DatArchive& graphics,
    std::optional<std::span<const uint8_t>> specialBackground);

// The same from the two files; a descriptor file that cannot be read gives an empty,
// unloaded set (and leaves the palette alone).
std::unique_ptr<GraphicsSet> loadGraphicsSet(
    const std::string& groundPath, const std::string& graphicsPath,
    std::optional<std::span<const uint8_t>> specialBackground);

// Draws the special background of the archive into the 1600 by 160 terrain surface
// and returns the unpacked section (valid until the next fetch on the archive), or
// nullopt when the section cannot be fetched. A damaged strip ends the drawing there.
std::optional<std::span<const uint8_t>> loadSpecialBackground(archive::DatArchive& archive,
                                                              platform::Surface& terrain);

}  // namespace level
