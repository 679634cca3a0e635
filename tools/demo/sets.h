#pragma once
// Our graphics sets and the special background, painted by code from the styles and
// colours of the "sets" in data/demo/pack/pack.json and the texture tiles in
// data/demo/art/sets. Every set shares one catalogue of piece and object names and
// shapes, so a level design names its pieces ("floor", "hill", ...) rather than slot
// numbers, and plays the same in every set: a set changes only the colours.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "demo/art.h"
#include "writers/backdrop_writer.h"
#include "writers/graphics_set_writer.h"

namespace demo {

struct PieceInfo {
  const char* name;
  int width;
  int height;
};
struct ObjectInfo {
  const char* name;
  int width;
  int height;
};

// The catalogue: slot i holds pieceCatalogue()[i] / objectCatalogue()[i].
const std::vector<PieceInfo>& pieceCatalogue();
const std::vector<ObjectInfo>& objectCatalogue();
int pieceIndex(const std::string& name);   // -1 when unknown
int objectIndex(const std::string& name);  // -1 when unknown
// Whether pixel (x, y) of catalogue piece i is solid; false outside the piece.
bool pieceSolid(size_t piece, int x, int y);

// The character of a set: which materials its pieces are made of and how they are
// capped (grass, moss, snow).
enum class SetKind { Meadow, Cave, Ice };
inline constexpr std::array<const char*, 3> kSetKindNames = {"meadow", "cave", "ice"};
std::optional<SetKind> setKindNamed(const std::string& name);

struct SetStyle {
  std::string name;
  SetKind kind = SetKind::Meadow;
  std::array<uint8_t, 24> colours{};
  uint8_t trapSound = 14;       // the crusher's effect
  uint8_t smallTrapSound = 15;  // the small trap's effect
};

// The texture tiles of data/demo/art/sets: per material, shade levels 1 (deepest) to
// 5 (brightest) that the painter lights and turns into the set's colours. A kind's own
// file (meadow.txt, ...) comes before common.txt.
struct SetArt {
  ArtFile common;
  std::array<ArtFile, 3> byKind;
  const Indexed& tile(SetKind kind, const std::string& name) const;  // throws when missing
};
std::optional<SetArt> loadSetArt(const std::string& sourceDir, std::string& error);

writers::GraphicsSetSpec makeGraphicsSet(const SetStyle& style, const SetArt& art);

// A landscape for the special background: a floating crystal island with a cave.
writers::SpecialBackgroundSpec makeSpecialBackground(const std::array<uint8_t, 24>& colours);

}  // namespace demo
