#pragma once
// Our two graphics sets and the special background, painted by code from the styles
// and colours in data/demo/pack/sets.json. Both sets share one catalogue of piece and
// object names, so a level design names its pieces ("floor", "hill", ...) rather than
// slot numbers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "writers/graphics_set_writer.h"
#include "writers/backdrop_writer.h"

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

struct SetStyle {
  std::string name;
  bool stone = false;            // cave stone rather than meadow earth
  std::array<uint8_t, 24> colours{};
  uint8_t trapSound = 14;        // the crusher's effect
  uint8_t smallTrapSound = 15;   // the small trap's effect
};

writers::GraphicsSetSpec makeGraphicsSet(const SetStyle& style);

// A landscape for the special background: a floating crystal island with a cave.
writers::SpecialBackgroundSpec makeSpecialBackground(const std::array<uint8_t, 24>& colours);

}  // namespace demo
