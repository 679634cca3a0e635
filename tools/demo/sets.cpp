/*
 * Draws the pictures of the demo's graphics sets: terrain pieces and animated objects, in palette
 * colour numbers. Each piece is a shape predicate plus a material. A set kind's Look gives every
 * material a five-colour ramp and a grass, moss or snow cap. PiecePainter combines shape,
 * material, SetArt texture tiles and simple lighting into one colour per solid pixel. Objects are
 * drawn frame by frame on Canvases from fixed game colours and the Look's shades. The catalogue
 * functions expose names and sizes in the same order the images are made. loadSetArt must succeed
 * first, since painting reads its tiles. Variation comes from a coordinate hash rather than a
 * random generator, so rebuilding draws the same pictures.
 */
#include "demo/sets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace demo {
using namespace writers;  // the demo is made of the writers' formats

namespace {

// Colours of the pictures: 1..6 are the game's fixed colours, 7 shows the set's first
// colour, 8..15 are the set's own. Every kind keeps its metal in 13..15.
enum : uint8_t {
  Blue = 1,
  Green = 2,
  Skin = 3,
  Brown = 4,
  Red = 5,
  Grey = 6,
  SteelMid = 13,
  SteelLight = 14,
  SteelDark = 15,
};

// Mixes up to three words into one scrambled value. Callers seed it with coordinates, frame or
// piece index, so the same inputs always give the same pixel.
uint32_t hash(uint32_t a, uint32_t b, uint32_t c = 0) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// A w by h picture of colour numbers in rows, starting all 0. Reads outside the picture give 0 and
// writes outside are dropped, so drawing code may run past the edges.
struct Canvas {
  int w, h;
  std::vector<uint8_t> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_, 0) {}
  uint8_t at(int x, int y) const {
    return (x >= 0 && y >= 0 && x < w && y < h) ? px[size_t(y) * w + x] : 0;
  }
  void set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
  }
  // Fills the half-open box [x0, x1) by [y0, y1), so rect(2, 9, 3, 20) is one column 11 pixels
  // tall.
  void rect(int x0, int y0, int x1, int y1, uint8_t c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) set(x, y, c);
  }
};

using Shape = std::function<bool(int x, int y, int w, int h)>;

// What a piece is made of; each set kind gives every material its own colours.
enum class Texture {
  Ground,
  Rock,
  Bricks,
  Slab,
  Planks,
  Plant,
  Tree,
  Tuft,
  Vine,
  Crystal,
  Steel,
  Pillar,
  Fringe,
  Crate,
  Log,
};
// Must equal the number of Texture values. Ramps and capped flags are arrays indexed by
// size_t(Texture), and loadSetArt walks Texture(0) to Texture(kMaterials - 1).
constexpr int kMaterials = 15;

// One catalogue entry: its name and size, a predicate saying which pixels of the w by h box are
// solid, and its default material.
struct PieceDef {
  PieceInfo info;
  Shape shape;
  Texture texture;
};

// A half-ellipse standing on the bottom row, as wide as the box and h tall at the middle. In a 48
// by 24 mound, the top middle pixel is solid but the top corners are not.
bool ellipseTop(int x, int y, int w, int h) {
  double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (h - y - 0.5) / double(h);
  return dx * dx + dy * dy <= 1.0;
}

// An ellipse filling the box, whose edge is pushed in and out by up to about 0.22 with small sine
// and cosine terms, so rocks look lumpy.
bool blob(int x, int y, int w, int h) {
  double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
  double wobble = 0.12 * std::sin(x * 0.9) + 0.1 * std::cos(y * 1.3);
  return dx * dx + dy * dy <= 1.0 + wobble;
}

// The position here is the piece number used by pieceCatalogue, pieceIndex, pieceSolid and
// makeGraphicsSet. Levels store terrain by that number, so inserting a piece shifts every later
// one.
const std::vector<PieceDef>& pieceDefs() {
  static const std::vector<PieceDef> defs = {
      {{"block", 32, 16}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"bigblock", 64, 32}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"slab", 64, 8}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"column", 16, 48}, [](int, int, int, int) { return true; }, Texture::Pillar},
      {{"rampup", 32, 32},
       [](int x, int y, int w, int h) { return y >= h - 1 - x * h / w; },
       Texture::Ground},
      {{"rampdown", 32, 32},
       [](int x, int y, int w, int h) { return y >= (x * h) / w; },
       Texture::Ground},
      {{"mound", 48, 24}, ellipseTop, Texture::Ground},
      {{"hill", 96, 48}, ellipseTop, Texture::Ground},
      {{"ledge", 48, 4}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"cube", 16, 16}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"pillar", 16, 64}, [](int, int, int, int) { return true; }, Texture::Pillar},
      {{"steel", 32, 16}, [](int, int, int, int) { return true; }, Texture::Steel},
      {{"steelcube", 16, 16}, [](int, int, int, int) { return true; }, Texture::Steel},
      {{"rock", 24, 16}, blob, Texture::Rock},
      {{"boulder", 40, 24}, blob, Texture::Rock},
      {{"grassledge", 64, 12},
       [](int x, int y, int, int) { return y < 6 || y < 6 + int(hash(uint32_t(x / 4), 7) % 6); },
       Texture::Ground},
      {{"arch", 64, 32},
       [](int x, int y, int w, int h) {
         // The opening is a half-circle of radius 22 centred on the bottom middle, and solid
         // pixels are those outside it. The 64-wide arch has a 44-wide hole underneath.
         double dx = (x + 0.5 - w / 2.0) / 22.0, dy = (h - y - 0.5) / 22.0;
         return dx * dx + dy * dy > 1.0;
       },
       Texture::Bricks},
      {{"bridge", 64, 8},
       [](int x, int y, int, int) { return y < 3 || (x % 16 < 3); },
       Texture::Planks},
      {{"stairs", 32, 32},
       [](int x, int y, int, int) { return y >= 24 - (x / 8) * 8; },
       Texture::Bricks},
      {{"floor", 128, 16}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"bricks", 32, 32}, [](int, int, int, int) { return true; }, Texture::Bricks},
      {{"crystal", 16, 24},
       [](int x, int y, int w, int h) { return std::abs(2 * x + 1 - w) * h <= y * w; },
       Texture::Crystal},
      {{"wedge", 32, 16},
       [](int x, int y, int w, int h) { return y * w >= (w - x) * h / 2; },
       Texture::Ground},
      {{"ball", 32, 32},
       [](int x, int y, int w, int h) {
         // A full circle of diameter w. The 32 by 32 ball reaches all four edges of its box.
         double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
         return dx * dx + dy * dy <= (w / 2.0) * (w / 2.0);
       },
       Texture::Rock},
      {{"wall", 8, 48}, [](int, int, int, int) { return true; }, Texture::Bricks},
      {{"steelwall", 16, 48}, [](int, int, int, int) { return true; }, Texture::Steel},
      // Pieces 26 on: the shapes are what levels stand on; only their painting may change.
      {{"platform", 48, 8}, [](int, int, int, int) { return true; }, Texture::Slab},
      {{"longplatform", 96, 8}, [](int, int, int, int) { return true; }, Texture::Slab},
      {{"longbridge", 96, 8},
       [](int x, int y, int, int) { return y < 3 || (x % 24 < 3); },
       Texture::Planks},
      {{"bush", 32, 16}, blob, Texture::Plant},
      {{"tree", 48, 64},
       [](int x, int y, int w, int) {
         // A canopy 20 rows in radius across the full width, covering rows 0 to 39. From row 30
         // down there is also a trunk 8 columns wide, columns 20 to 27 of the 48-wide box.
         double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - 20.0) / 20.0;
         return dx * dx + dy * dy <= 1.0 || (y >= 30 && std::abs(2 * x + 1 - w) <= 8);
       },
       Texture::Tree},
      {{"tuft", 16, 8}, ellipseTop, Texture::Tuft},
      {{"vine", 8, 48},
       [](int x, int y, int, int) { return std::abs(x - 3 - int(2.5 * std::sin(y * 0.3))) <= 1; },
       Texture::Vine},
      {{"crystals", 32, 24},
       [](int x, int y, int, int) {
         // Each spike is a triangle with its tip at column cx, row top, widening to half columns
         // either side by row 24. Three spikes of different heights overlap.
         auto spike = [&](int cx, int half, int top) {
           return y >= top && std::abs(2 * x + 1 - 2 * cx) * (24 - top) <= (y - top) * 2 * half;
         };
         return spike(8, 5, 8) || spike(16, 6, 0) || spike(25, 5, 10);
       },
       Texture::Crystal},
      {{"bigcrystal", 24, 48},
       [](int x, int y, int w, int h) { return std::abs(2 * x + 1 - w) * h <= y * w; },
       Texture::Crystal},
      {{"tallpillar", 24, 80}, [](int, int, int, int) { return true; }, Texture::Pillar},
      {{"capital", 32, 8},
       [](int x, int y, int w, int) { return y < 5 || (x >= 4 && x < w - 4); },
       Texture::Slab},
      {{"steelbeam", 64, 8}, [](int, int, int, int) { return true; }, Texture::Steel},
      {{"steelslab", 64, 16}, [](int, int, int, int) { return true; }, Texture::Steel},
      {{"stalactite", 16, 32},
       [](int x, int y, int w, int h) { return std::abs(2 * x + 1 - w) * h <= (h - y) * w; },
       Texture::Rock},
      {{"stalagmite", 16, 32},
       [](int x, int y, int w, int h) { return std::abs(2 * x + 1 - w) * h <= y * w; },
       Texture::Rock},
      {{"cliff", 64, 64},
       [](int x, int y, int, int) {
         // Everything right of a left edge that wavers with two sines, about 8 columns either side
         // of column 6.
         return x >= 6 + int(5 * std::sin(y * 0.2) + 3 * std::sin(y * 0.7));
       },
       Texture::Rock},
      {{"ridge", 128, 32},
       [](int x, int y, int w, int h) {
         // The ellipse top with each column's test row shifted by up to 3 rows, which roughens the
         // crest.
         return ellipseTop(x, y + int(3 * std::sin(x * 0.1)), w, h);
       },
       Texture::Ground},
      {{"pebble", 16, 8}, blob, Texture::Rock},
      // Pieces 44 on: the same shapes again in every set, with the most of its character.
      {{"drift", 48, 8}, ellipseTop, Texture::Ground},
      {{"fringe", 32, 8},
       [](int x, int y, int, int) {
         // Pointed strands four pixels wide, of uneven length.
         int length = 3 + int(hash(uint32_t(x / 4), 44) % 6), edge = x % 4 == 0 || x % 4 == 3;
         // Strand length is 3 to 8 rows, picked per group of four columns. The two outer columns
         // of each group reach half as far, so a length of 7 gives middle columns rows 0 to 6 and
         // edge columns rows 0 to 2.
         return y < (edge ? length / 2 : length);
       },
       Texture::Fringe},
      {{"crate", 16, 16}, [](int, int, int, int) { return true; }, Texture::Crate},
      {{"log", 32, 8},
       [](int x, int y, int w, int h) {
         int inset = (y == 0 || y == h - 1) ? 1 : 0;  // rounded ends
         return x >= inset && x < w - inset;
       },
       Texture::Log},
  };
  return defs;
}

// ---- Looks of the set kinds ------------------------------------------------

// Colours for shade levels 1 (deepest) to 5 (brightest) of one material.
using Ramp = std::array<uint8_t, 5>;

// Everything one set kind paints with. A material missing from ramp would paint colour 0, and
// recast changes a piece's material only for this kind.
struct Look {
  std::array<Ramp, kMaterials> ramp;
  std::array<uint8_t, 3> cap;  // grass, moss or snow: its top row, body and lower fringe
  int capMin, capMax;          // how deep a cap reaches
  int capCover;                // in eighths: how much of a top edge is capped
  std::array<bool, kMaterials> capped;
  // Pieces this kind makes of another material than the catalogue says.
  std::vector<std::pair<std::string, Texture>> recast;

  // The first recast entry with the piece's name wins. Otherwise the catalogue's material is used.
  Texture materialOf(const PieceDef& d) const {
    for (const auto& [name, t] : recast)
      if (name == d.info.name) return t;
    return d.texture;
  }
};

// The slots of a set's eight colours differ by kind; these names keep the looks
// readable. Meadow: earth x3, grass x2, stone x3. Cave: rock x3, moss, crystal, metal
// x3. Ice: ice x3, snow x2, cold rock x2, night.
const Look& lookOf(SetKind kind) {
  using T = Texture;
  // True only for the materials listed.
  auto capped = [](std::initializer_list<T> list) {
    std::array<bool, kMaterials> out{};
    for (T t : list) out[size_t(t)] = true;
    return out;
  };
  // A material left out keeps a ramp of colour 0.
  auto ramps = [](std::initializer_list<std::pair<T, Ramp>> list) {
    std::array<Ramp, kMaterials> out{};
    for (const auto& [t, r] : list) out[size_t(t)] = r;
    return out;
  };
  static const Look meadow = {.ramp = ramps({{T::Ground, {15, 10, 8, 11, 11}},
                                             {T::Rock, {15, 6, 13, 14, 14}},
                                             {T::Bricks, {15, 10, 8, 11, 11}},
                                             {T::Slab, {15, 6, 13, 14, 14}},
                                             {T::Planks, {15, 10, 8, 11, 11}},
                                             {T::Plant, {15, 2, 9, 12, 12}},
                                             {T::Tree, {15, 10, 8, 11, 11}},
                                             {T::Tuft, {2, 2, 9, 12, 12}},
                                             {T::Vine, {10, 2, 9, 12, 12}},
                                             {T::Crystal, {15, 5, 5, 3, 14}},
                                             {T::Steel, {15, 6, 13, 14, 14}},
                                             {T::Pillar, {15, 10, 8, 11, 14}},
                                             {T::Fringe, {15, 10, 10, 8, 11}},
                                             {T::Crate, {15, 10, 8, 11, 11}},
                                             {T::Log, {15, 10, 8, 11, 11}}}),
                              .cap = {12, 9, Green},
                              .capMin = 2,
                              .capMax = 5,
                              .capCover = 8,
                              .capped = capped({T::Ground, T::Slab}),
                              .recast = {}};
  static const Look cave = {.ramp = ramps({{T::Ground, {15, 10, 8, 11, 11}},
                                           {T::Rock, {15, 10, 8, 11, 14}},
                                           {T::Bricks, {15, 10, 8, 11, 11}},
                                           {T::Slab, {15, 10, 8, 11, 11}},
                                           {T::Planks, {15, 10, Grey, 13, 13}},
                                           {T::Plant, {15, 10, 9, 9, 12}},
                                           {T::Tree, {15, 10, Grey, 8, 8}},
                                           {T::Tuft, {10, 9, 9, 12, 12}},
                                           {T::Vine, {10, 9, 9, 12, 12}},
                                           {T::Crystal, {15, Blue, 12, 14, 14}},
                                           {T::Steel, {15, Grey, 13, 14, 14}},
                                           {T::Pillar, {15, 10, 8, 11, 14}},
                                           {T::Fringe, {15, 10, 8, 11, 12}},
                                           {T::Crate, {15, 10, Grey, 13, 13}},
                                           {T::Log, {15, 10, Grey, 8, 8}}}),
                            .cap = {9, Green, 10},
                            .capMin = 1,
                            .capMax = 3,
                            .capCover = 4,
                            .capped = capped({T::Ground, T::Rock, T::Bricks, T::Slab, T::Pillar}),
                            .recast = {}};
  static const Look ice = {
      .ramp = ramps({{T::Ground, {15, 10, 8, 11, 9}},
                     {T::Rock, {15, 13, 14, 12, 12}},
                     {T::Bricks, {10, 8, 11, 9, 9}},
                     {T::Slab, {15, 10, 8, 11, 9}},
                     {T::Planks, {15, 13, Grey, 14, 12}},
                     {T::Plant, {15, 13, 13, Green, 12}},
                     {T::Tree, {15, 13, Grey, 14, 14}},
                     {T::Tuft, {13, 14, 12, 9, 9}},
                     {T::Vine, {15, 10, 8, 11, 9}},
                     {T::Crystal, {10, Blue, 8, 11, 9}},
                     {T::Steel, {15, 13, Grey, 14, 9}},
                     {T::Pillar, {15, 10, 8, 11, 9}},
                     {T::Fringe, {10, 8, 11, 9, 9}},
                     {T::Crate, {15, 13, Grey, 14, 12}},
                     {T::Log, {15, 13, Grey, 14, 14}}}),
      .cap = {9, 9, 12},
      .capMin = 2,
      .capMax = 5,
      .capCover = 8,
      .capped = capped({T::Ground, T::Rock, T::Bricks, T::Slab, T::Planks, T::Plant, T::Pillar,
                        T::Crate, T::Log}),
      // Icicles hang where other sets have stalactites, and ice spikes stand up.
      .recast = {{"stalactite", T::Crystal}, {"stalagmite", T::Crystal}}};
  // All three looks are built on the first call. Meadow, and any value not listed here, falls
  // through to the meadow look.
  switch (kind) {
    case SetKind::Cave:
      return cave;
    case SetKind::Ice:
      return ice;
    case SetKind::Meadow:
      break;
  }
  return meadow;
}

// ---- Pieces ----------------------------------------------------------------

const char* tileName(Texture t) {
  // Names the art tile each material samples; crates share planks, and logs share bark. nullptr
  // marks materials painted without a tile, which loadSetArt skips, so only named materials may
  // reach sample.
  switch (t) {
    case Texture::Ground:
      return "ground";
    case Texture::Rock:
      return "rock";
    case Texture::Bricks:
      return "bricks";
    case Texture::Slab:
      return "slab";
    case Texture::Planks:
      return "planks";
    case Texture::Plant:
      return "leaves";
    case Texture::Tree:
      return "bark";
    case Texture::Tuft:
    case Texture::Vine:
    case Texture::Crystal:
      return nullptr;  // painted by code alone
    case Texture::Steel:
      return "steel";
    case Texture::Pillar:
      return "pillar";
    case Texture::Crate:
      return "planks";
    case Texture::Log:
      return "bark";
    case Texture::Fringe:
      return nullptr;
  }
  // Reached only for a value outside the enum.
  return "ground";
}

// How the light falls on a piece: it comes from above and a little from the left.
struct Relief {
  int range;     // how far from an edge the light still changes
  int strength;  // shade levels gained at a lit edge
};

// Steel and crystal get range 1 and strength 0, so only lit's one-pixel left and right edge terms
// change them. Other materials default to {2, 2}.
Relief reliefOf(Texture t) {
  switch (t) {
    case Texture::Rock:
      return {5, 2};
    case Texture::Plant:
      return {4, 2};
    case Texture::Crystal:
      return {1, 0};
    case Texture::Steel:
      return {1, 0};
    case Texture::Pillar:
      return {2, 1};
    case Texture::Tuft:
      return {2, 1};
    default:
      return {2, 2};
  }
}

// Paints one piece for one set kind. mat already has the look's recast applied, and index seeds
// every hash, so two pieces of the same material differ. paintPiece asks it only about solid
// pixels.
struct PiecePainter {
  const PieceDef& d;
  Texture mat;  // what this set makes the piece of
  const Look& look;
  const SetArt& art;
  SetKind kind;
  int index;
  int w, h;

  // Pixels outside the box are never solid here, unlike solidOrBeyond.
  bool solid(int x, int y) const {
    return x >= 0 && y >= 0 && x < w && y < h && d.shape(x, y, w, h);
  }
  // Ground and rock go on past the sides and bottom of their box (a floor of many
  // pieces shows no seams); built things end there. Past the top is always air.
  bool continues() const { return mat == Texture::Ground || mat == Texture::Rock; }
  bool solidOrBeyond(int x, int y, int dy) const {
    bool outside = x < 0 || y < 0 || x >= w || y >= h;
    // A dy of 0 or more means going down or sideways. Going up out of the box is air for every
    // material, so top edges always get light and caps.
    if (outside) return continues() && dy >= 0;
    return d.shape(x, y, w, h);
  }
  // Steps from (x, y) in direction (dx, dy) to the first empty pixel, at most limit + 1.
  int reach(int x, int y, int dx, int dy, int limit) const {
    // Returns 1 when the first neighbour is already empty, and limit + 1 when all limit steps stay
    // solid.
    int k = 1;
    while (k <= limit && solidOrBeyond(x + dx * k, y + dy * k, dy)) ++k;
    return k;
  }
  uint8_t sample(Texture t, int x, int y) const {
    const Indexed& tile = art.tile(kind, tileName(t));
    // Natural stuff starts its tile elsewhere in each piece so that neighbours do not
    // repeat it; built stuff keeps its courses in line with the piece's edges.
    bool natural =
        t == Texture::Ground || t == Texture::Rock || t == Texture::Plant || t == Texture::Tree;
    // The offset depends only on index, so a piece's texture runs on smoothly inside it while
    // neighbouring pieces start their tile elsewhere.
    int ox = natural ? int(hash(uint32_t(index), 1) % uint32_t(tile.width)) : 0;
    int oy = natural ? int(hash(uint32_t(index), 2) % uint32_t(tile.height)) : 0;
    uint8_t v = tile.at((x + ox) % tile.width, (y + oy) % tile.height);
    // A tile value of 0 becomes the middle shade 3, and anything above 5 is held at 5. loadSetArt
    // already refuses tiles outside 1 to 5.
    return v == 0 ? 3 : std::min<uint8_t>(v, 5);
  }
  // Levels outside 1 to 5 are clamped: level 7 reads ramp[4], and level -1 reads ramp[0].
  uint8_t colour(Texture t, int level) const {
    return look.ramp[size_t(t)][size_t(std::clamp(level, 1, 5) - 1)];
  }
  // Adds light at the top and left edges and shadow at the bottom and right edges to a base level.
  // With relief {2, 2}, a top-row pixel has up = 1 and gains 2 * (2 + 1 - 1) / 2 = 2. The pixel
  // below has up = 2 and gains 1. Deeper pixels have up = 3, beyond the range, and gain nothing.
  // The left and right terms change the level by one only at the very edge.
  int lit(Texture t, int x, int y, int level) const {
    Relief r = reliefOf(t);
    int up = reach(x, y, 0, -1, r.range), down = reach(x, y, 0, 1, r.range);
    int left = reach(x, y, -1, 0, r.range), right = reach(x, y, 1, 0, r.range);
    int shift = 0;
    if (up <= r.range) shift += r.strength * (r.range + 1 - up) / r.range;
    if (down <= r.range) shift -= r.strength * (r.range + 1 - down) / r.range;
    if (left == 1) shift += 1;
    if (right == 1) shift -= 1;
    return level + shift;
  }

  uint8_t steel(int x, int y) const {
    // Plates of 16 by up to 16 pixels with a bevel and a rivet in each corner.
    int ph = std::min(16, h), px = x % 16, py = y % ph;
    int level = 3;
    // Later tests override earlier ones, so a corner where a lit edge meets a dark edge ends dark
    // (level 1).
    if (px == 0 || py == 0) level = 4;
    if (px == 15 || py == ph - 1) level = 1;
    if (px == 1 && py > 0 && py < ph - 1) level = 4;
    if (level == 3) level = sample(Texture::Steel, x, y);  // brushed, scratched
    // One rivet per quarter, at column 3 or 12 and row 3 or ph - 4. On plates 8 or fewer high,
    // every rivet sits on row ph / 2, for example row 4 of a beam. Each rivet has a bright head, a
    // dark pixel below right and level 2 on the other two sides.
    int rx = px < 8 ? 3 : 12, ry = py < ph / 2 ? 3 : ph - 4;
    if (ph <= 8) ry = ph / 2;
    if (px == rx && py == ry) level = 5;
    if (px == rx + 1 && py == ry + 1) level = 1;
    if ((px == rx + 1 && py == ry) || (px == rx && py == ry + 1)) level = 2;
    return colour(Texture::Steel, level);
  }

  uint8_t crystal(int x, int y) const {
    // Facets around the middle of the solid run on this row: a lit left face, a shaded
    // right face, a bright ridge, and glints.
    int x0 = x, x1 = x;
    while (solid(x0 - 1, y)) --x0;
    while (solid(x1 + 1, y)) ++x1;
    // mid2 is twice the middle of the run, kept doubled so odd runs need no fractions. A run from
    // x0 2 to x1 9 gives mid2 11, so columns 2 to 5 count as the left face.
    int mid2 = x0 + x1, half = std::max(1, x1 - x0);
    int level = 2 * x < mid2 ? 4 : 2;
    // Columns within half a pixel of the middle form the ridge at 5. Left-face columns within
    // about a sixth of the run's width of the middle are raised to 5 as well.
    if (std::abs(2 * x - mid2) <= 1)
      level = 5;
    else if (std::abs(2 * x - mid2) * 3 < half && 2 * x < mid2)
      level = 5;
    // The run's own ends are outlines: 3 on the left, 1 on the right.
    if (x == x0 || x == x1) level = 2 * x < mid2 ? 3 : 1;
    // A facet line across the crystal.
    if ((y + (2 * x < mid2 ? x : -x) / 2 + index * 3) % 9 == 0 && x != x0 && x != x1) level -= 1;
    // About one pixel in 41 becomes a bright glint.
    if (hash(uint32_t(x), uint32_t(y), uint32_t(index)) % 41 == 0) level = 5;
    return colour(Texture::Crystal, level);
  }

  uint8_t pillar(int x, int y) const {
    // A fluted round column of drums: bright left of the middle, deep at the right.
    static const int across[] = {2, 4, 5, 4, 4, 3, 3, 3, 2, 2, 2, 1};
    // i = x * 12 / w maps any width onto across's 12 entries, so i stays between 0 and 11.
    int i = x * 12 / w;
    int level = across[i];
    // Every fourth column dips one level as a flute. The two outermost steps, and pillars narrower
    // than 16, get none.
    if (w >= 16 && x % 4 == 3 && i > 0 && i < 11) level -= 1;  // flutes
    // Drums are 16 rows tall, with a dark joint on the last row and a lit rim on the first.
    int drum = y % 16;
    if (drum == 15) level = 1;
    if (drum == 0) level += 1;
    // The tile's deviation from the middle shade, between -2 and 2, roughens the stone.
    level += int(sample(Texture::Pillar, x, y)) - 3;
    return colour(Texture::Pillar, level);
  }

  uint8_t tuft(int x, int y) const {
    // Blades of grass (frosted reeds on ice): darker at the root, bright tips.
    int blade = int(hash(uint32_t(x), uint32_t(index)) % 3);
    int level = 2 + blade + (y < 3 ? 1 : 0) - (y >= h - 2 ? 1 : 0);
    if (!solid(x, y - 1)) level = 5;
    return colour(Texture::Tuft, level);
  }

  uint8_t vine(int x, int y) const {
    // The same sine as the vine's shape, so the stem runs through the middle of the solid strip.
    // Every sixth row is a darker knot.
    int stem = 3 + int(2.5 * std::sin(y * 0.3));
    if (x == stem) return colour(Texture::Vine, (y % 6 == 0) ? 1 : 2);
    // Leaves on alternate sides every few rows.
    bool leaf = ((y / 3) % 2 == 0) == (x < stem);
    return colour(Texture::Vine, leaf ? (x < stem ? 5 : 4) : 3);
  }

  // The same ellipse as the canopy term of the tree's shape, so every canopy pixel is painted as
  // leaves and the rest as trunk.
  bool inCanopy(int x, int y) const {
    double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - 20.0) / 20.0;
    return dx * dx + dy * dy <= 1.0;
  }

  uint8_t tree(int x, int y) const {
    if (inCanopy(x, y)) {
      // Leaves use the Plant tile, lighting and ramp, not the Tree ones.
      int level = lit(Texture::Plant, x, y, sample(Texture::Plant, x, y));
      return colour(Texture::Plant, level);
    }
    // The trunk: rounded by the light, with bark from the tile and a shadow under the
    // canopy.
    int cx = w / 2, level = int(sample(Texture::Tree, x, y));
    if (x < cx - 2) level += 1;
    if (x >= cx + 2) level -= 1;
    // The trunk shows below row 39, and its rows above 44 are darkened one level as the canopy's
    // shadow.
    if (y < 44) level -= 1;
    return colour(Texture::Tree, level);
  }

  uint8_t fringe(int x, int y) const {
    // Roots, drips or icicles: bright where they hang from, dim to the tips, lit left.
    int length = reach(x, y, 0, 1, h) + y;
    // The tip row is 2, the top third 4 and the rest 3. The edge tests then light the left side
    // and shade the right.
    int level = y == length - 1 ? 2 : y * 3 < length ? 4 : 3;
    if (!solid(x - 1, y)) level += 1;
    if (!solid(x + 1, y)) level -= 1;
    return colour(Texture::Fringe, level);
  }

  uint8_t crate(int x, int y) const {
    // Boards in a frame with a brace from corner to corner.
    int level = int(sample(Texture::Crate, x, y)) - 1;
    bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
    // The brace runs from the bottom-left to the top-right corner, three pixels thick.
    bool brace = std::abs(x - (h - 1 - y)) <= 1;
    if (frame || brace) level = (x == 0 || y == 0) ? 5 : (x == w - 1 || y == h - 1) ? 1 : 4;
    // Nails use the fixed metal colour directly, the same in every set kind.
    if (frame && (x == 1 || x == w - 2) && (y == 1 || y == h - 2)) return SteelLight;  // nails
    return colour(Texture::Crate, level);
  }

  uint8_t log(int x, int y) const {
    // A felled trunk: rings at the cut ends, bark along the length, round by the light.
    if (x <= 1 || x >= w - 2) {
      // r is twice the distance from the middle row. Rings go 4 at the centre, then 3, then 5 at
      // the rim, and the outermost columns are 2.
      int r = std::abs(2 * y + 1 - h);
      return colour(Texture::Log, x == 0 || x == w - 1 ? 2 : (r <= 2 ? 4 : r <= 4 ? 3 : 5));
    }
    // Shading by band, from a lit top to a dark underside, with y * 8 / h picking one of the eight
    // bands and the bark tile's deviation added on top.
    static const int across[] = {4, 5, 4, 3, 3, 2, 2, 1};
    int level = across[std::min(7, y * 8 / h)] + int(sample(Texture::Log, y, x)) - 3;
    return colour(Texture::Log, level);
  }

  // The grass, moss or snow on a top edge, or 0 where there is none.
  uint8_t cap(int x, int y) const {
    if (!look.capped[size_t(mat)]) return 0;
    // depth counts the solid pixels straight above, at most capMax + 1 because of the reach limit.
    // A pixel deeper than capMax under solid material gets no cap.
    int depth = reach(x, y, 0, -1, look.capMax + 1) - 1;  // solid pixels above this one
    if (depth > look.capMax) return 0;
    // Capped stretches, so moss grows in patches.
    if (look.capCover < 8 &&
        int(hash(uint32_t((x + index * 5) / 7), uint32_t(index), 3) % 8) >= look.capCover)
      return 0;
    // The cap's depth varies per pair of columns between capMin and capMax. With reachDown 3:
    // depth 0 gets the top colour, 1 the body, 2 the lower fringe, and 3 or more no cap. Patches
    // come from groups of seven columns, kept when the hash is below capCover. The cave's 4 keeps
    // about half.
    int reachDown = look.capMin + int(hash(uint32_t(x / 2), uint32_t(index), 5) %
                                      uint32_t(look.capMax - look.capMin + 1));
    if (depth >= reachDown) return 0;
    if (depth == 0) return look.cap[0];
    if (depth == reachDown - 1) return look.cap[2];
    // Sparkle in snow, blades in grass.
    if (hash(uint32_t(x), uint32_t(y), uint32_t(index)) % 7 == 0)
      return look.cap[depth == 1 ? 0 : 2];
    return look.cap[1];
  }

  uint8_t paint(int x, int y) const {
    // A cap colour wins over the material. Materials without their own painter, and plank decks,
    // take the sampled tile, the lighting and the ramp at the end.
    if (uint8_t c = cap(x, y)) return c;
    switch (mat) {
      case Texture::Steel:
        return steel(x, y);
      case Texture::Crystal:
        return crystal(x, y);
      case Texture::Pillar:
        return pillar(x, y);
      case Texture::Tuft:
        return tuft(x, y);
      case Texture::Vine:
        return vine(x, y);
      case Texture::Tree:
        return tree(x, y);
      case Texture::Fringe:
        return fringe(x, y);
      case Texture::Crate:
        return crate(x, y);
      case Texture::Log:
        return log(x, y);
      case Texture::Planks:
        if (y >= 3) {
          // The posts under a bridge deck: round timber, lit on the left.
          int px = x % (d.info.width == 96 ? 24 : 16);
          return colour(Texture::Planks, px == 0 ? 4 : px == 1 ? 3 : 2);
        }
        break;
      default:
        break;
    }
    return colour(mat, lit(mat, x, y, sample(mat, x, y)));
  }
};

PieceImage paintPiece(const PieceDef& d, const Look& look, const SetArt& art, SetKind kind,
                      int index) {
  const int w = d.info.width, h = d.info.height;
  // The material comes from the look, so a kind's recast takes effect here. Pixels outside the
  // shape stay 0.
  PiecePainter painter{d, look.materialOf(d), look, art, kind, index, w, h};
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (d.shape(x, y, w, h)) c.set(x, y, painter.paint(x, y));
  PieceImage img;
  img.width = w;
  img.height = h;
  img.pixels = c.px;
  return img;
}

// ---- Objects ---------------------------------------------------------------

std::vector<std::vector<uint8_t>> frames(int w, int h, int count,
                                         const std::function<void(Canvas&, int)>& draw) {
  // Each frame is drawn on a fresh, all-zero canvas, so a draw callback starts blank and knows
  // only its frame number.
  std::vector<std::vector<uint8_t>> out;
  for (int f = 0; f < count; ++f) {
    Canvas c(w, h);
    draw(c, f);
    out.push_back(c.px);
  }
  return out;
}

// Trigger, sound and start fields keep ObjectImage's defaults unless the caller sets them.
ObjectImage object(int w, int h, std::vector<std::vector<uint8_t>> fr) {
  ObjectImage o;
  o.width = w;
  o.height = h;
  o.frames = std::move(fr);
  return o;
}

// The game's colour 7 is the set's first colour, so flames are red, yellow and pale.
void flame(Canvas& c, int x0, int bottom, int width, int height, int f, uint32_t seed) {
  for (int x = x0; x < x0 + width; ++x) {
    // Each column reaches height / 2 to height rows above bottom, picked per column, frame and
    // seed, so two torches flicker differently. The lower two thirds are Red, then Brown, with a
    // one-pixel Skin tip.
    int hgt = height / 2 + int(hash(uint32_t(x), uint32_t(f), seed) % uint32_t(height / 2 + 1));
    for (int k = 0; k < hgt; ++k)
      c.set(x, bottom - k, k < hgt * 2 / 3 ? Red : (k < hgt - 1 ? Brown : Skin));
  }
}

// The same clamped ramp lookup as PiecePainter::colour, for object drawing that has no painter.
uint8_t shade(const Look& look, Texture t, int level) {
  return look.ramp[size_t(t)][size_t(std::clamp(level, 1, 5) - 1)];
}

// What the set builds its doors and hatches of.
Texture builtOf(SetKind kind) { return kind == SetKind::Ice ? Texture::Bricks : Texture::Pillar; }
Texture hatchOf(SetKind kind) {
  return kind == SetKind::Meadow ? Texture::Planks
         : kind == SetKind::Cave ? Texture::Slab
                                 : Texture::Bricks;
}

// A row of cap (grass, moss, snow) along the top of an object, from x0 to x1.
void capRow(Canvas& c, const Look& look, int x0, int x1, int y) {
  // Puts the cap colour on row y and body or fringe colour on y + 1. When capCover is below 8,
  // runs of five columns are left bare by hash, so cave doors get patchy moss.
  for (int x = x0; x < x1; ++x) {
    if (look.capCover < 8 && hash(uint32_t(x / 5), 11) % 8 >= uint32_t(look.capCover)) continue;
    c.set(x, y, look.cap[0]);
    c.set(x, y + 1, look.cap[hash(uint32_t(x), 12) % 3 == 0 ? 2 : 1]);
  }
}

ObjectImage exitDoor(const SetStyle& s, const Look& look) {
  // A gateway of drums and an arch of stones, with two flickering torches and a glow
  // far inside; Wumpkins that reach its middle leave.
  const Texture mat = builtOf(s.kind);
  ObjectImage o = object(32, 32, frames(32, 32, 6, [&](Canvas& c, int f) {
                           // The gateway fills columns 4 to 27 and rows 6 to 31. Above row 16,
                           // pixels outside an ellipse are skipped, which rounds the top.
                           for (int y = 6; y < 32; ++y)
                             for (int x = 4; x < 28; ++x) {
                               double ox = (x + 0.5 - 16.0) / 12.0, oy = (y + 0.5 - 16.0) / 10.0;
                               if (y < 16 && ox * ox + oy * oy > 1.0) continue;  // round top
                               double ix = (x + 0.5 - 16.0) / 8.0, iy = (y + 0.5 - 16.0) / 6.0;
                               // The opening is 16 wide (columns 8 to 23): straight sides below
                               // row 16 and an inner ellipse above.
                               bool opening =
                                   x >= 8 && x < 24 && (y >= 16 || ix * ix + iy * iy <= 1.0);
                               if (opening) {
                                 // Darkness, with a light far away that breathes.
                                 int glow = std::abs(x * 2 - 31) + std::abs(y - 24) / 2;
                                 int pulse = (f < 3 ? f : 5 - f);
                                 c.set(x, y,
                                       glow < 2 + pulse   ? shade(look, mat, 4)
                                       : glow < 6 + pulse ? shade(look, mat, 2)
                                                          : uint8_t(SteelDark));
                                 continue;
                               }
                               int level = 3;
                               bool pier = x < 8 || x >= 24;
                               if (pier) {
                                 // u is the column within a four-wide pier: outer side lit, inner
                                 // side dark. Every eighth row is a dark joint.
                                 int u = (x < 8 ? x - 4 : x - 24);
                                 level = u == 0 ? 4 : u == 3 ? 1 : u == 1 ? 4 : 3;
                                 if (y % 8 == 7) level = 1;
                               } else {
                                 // The arch: wedge stones between joints that point at the middle.
                                 double a = std::atan2(y + 0.5 - 16.0, x + 0.5 - 16.0);
                                 // Stones alternate shade each time a * 5 rounds to the next
                                 // integer, so the joints point at the centre (16, 16).
                                 level = int(std::lround(a * 5)) % 2 == 0 ? 4 : 3;
                                 // An ellipse slightly larger than the opening's leaves a shaded
                                 // band along the arch's underside.
                                 if (ix * ix + iy * iy <= 1.35) level = 2;  // the shaded underside
                               }
                               // The bottom two rows are held at 2 or darker.
                               if (y >= 30) level = std::min(level, 2);
                               c.set(x, y, shade(look, mat, level));
                             }
                           capRow(c, look, 8, 24, 5);
                           // Torches on brackets.
                           flame(c, 1, 8, 3, 6, f, 1);
                           flame(c, 28, 8, 3, 6, f, 2);
                           c.rect(2, 9, 3, 20, shade(look, Texture::Planks, 2));
                           c.rect(29, 9, 30, 20, shade(look, Texture::Planks, 2));
                           c.rect(1, 9, 4, 10, Grey);
                           c.rect(28, 9, 31, 10, Grey);
                         }));
  o.triggerEffect = 1;
  o.triggerLeft = 3, o.triggerTop = 8, o.triggerWidth = 2, o.triggerHeight = 2;
  return o;
}

ObjectImage entrance(const SetStyle& s, const Look& look) {
  // A hatch; frame 1 is shut, frames 2..9 open it, frame 0 is open and where it rests.
  const Texture mat = hatchOf(s.kind);
  ObjectImage o = object(48, 24, frames(48, 24, 10, [&](Canvas& c, int f) {
                           for (int y = 0; y < 12; ++y)
                             for (int x = 4; x < 44; ++x) {
                               // Top rows bright, bottom two rows dark, edge columns lit on the
                               // left and shaded on the right. Every tenth column inside is a
                               // joint.
                               int level = (y == 0) ? 5 : (y == 1) ? 4 : (y >= 10) ? 1 : 3;
                               if (x == 4) level = std::max(level, 4);
                               if (x == 43) level = std::min(level, 2);
                               if ((x - 4) % 10 == 9 && y > 1 && y < 10)
                                 level = 2;  // boards, drums or blocks
                               // Hatches not made of planks also get a joint along row 6.
                               if (y == 6 && mat != Texture::Planks) level = 2;
                               if (hash(uint32_t(x), uint32_t(y), 21) % 11 == 0 && level == 3)
                                 level = 2;
                               c.set(x, y, shade(look, mat, level));
                             }
                           capRow(c, look, 4, 44, 0);
                           // Bolts that hold the frame.
                           for (int x = 8; x < 44; x += 10) c.set(x, 8, SteelLight);
                           c.rect(2, 12, 46, 14, SteelDark);
                           c.rect(3, 12, 45, 13, SteelMid);
                           // Frame 0 gives open 8, frame 1 gives 0, and frames 2 to 9 give 1 to 8.
                           // half = 20 - open * 20 / 8, so open 4 leaves leaves 10 pixels wide and
                           // open 8 leaves none.
                           int open = f == 0 ? 8 : f == 1 ? 0 : f - 1;  // 0 shut .. 8 wide open
                           int half = 20 - open * 20 / 8;               // width of each door leaf
                           c.rect(4, 14, 4 + half, 16, SteelMid);
                           c.rect(44 - half, 14, 44, 16, SteelMid);
                           c.rect(4, 14, 4 + half, 15, SteelLight);
                           c.rect(44 - half, 14, 44, 15, SteelLight);
                           // The leaves hang down as they open.
                           for (int k = 0; k < open; ++k) {
                             c.set(4 + half, 14 + k, SteelMid);
                             c.set(43 - half, 14 + k, SteelMid);
                           }
                         }));
  // Combined with animating only when triggered, the hatch shows shut until the game triggers it.
  o.startFrame = 1;
  o.animatesOnlyWhenTriggered = true;
  return o;
}

ObjectImage water() {
  ObjectImage o =
      object(32, 16, frames(32, 16, 8, [&](Canvas& c, int f) {
               for (int x = 0; x < 32; ++x) {
                 // The crest row is 0 to 3, from a sine with a period of 16 columns. It shifts 4
                 // columns a frame, so 8 frames move it 32 columns, two whole periods, and the
                 // loop has no jump.
                 int crest = int(std::lround(1.5 + 1.5 * std::sin((x + f * 4) * 3.14159 / 8)));
                 for (int y = crest; y < 16; ++y)
                   c.set(x, y, (y == crest) ? Skin : ((x * 3 + y * 5 + f) % 13 == 0 ? Grey : Blue));
               }
             }));
  o.triggerEffect = 5;
  o.triggerLeft = 0, o.triggerTop = 1, o.triggerWidth = 8, o.triggerHeight = 5;
  return o;
}

ObjectImage fire() {
  ObjectImage o = object(32, 24, frames(32, 24, 6, [&](Canvas& c, int f) {
                           flame(c, 0, 23, 32, 20, f, 9);
                           // Embers every third column shift one column on odd frames.
                           for (int x = 0; x < 32; x += 3) c.set(x + (f & 1), 23, Grey);
                         }));
  o.triggerEffect = 6;
  o.triggerLeft = 1, o.triggerTop = 3, o.triggerWidth = 6, o.triggerHeight = 5;
  return o;
}

ObjectImage oneWay(bool left) {
  // Chevrons that drift the way one may dig; the level draws them only over terrain.
  ObjectImage o = object(32, 32, frames(32, 32, 4, [&](Canvas& c, int f) {
                           for (int y = 0; y < 32; ++y)
                             for (int x = 0; x < 32; ++x) {
                               // u is the position within an 8-column repeat, shifted 2 columns a
                               // frame. Adding 64 keeps the sum positive before %, since x - 2f
                               // can reach -6. Four frames of 2 make one repeat, so the loop is
                               // seamless.
                               int u = (x + (left ? f * 2 : -f * 2) + 64) % 8;
                               int v = std::abs((y % 8) - 4);
                               // v is the distance from the middle of each 8-row band. Pixels
                               // where d equals v or v + 1 form two-pixel chevrons, mirrored
                               // between the two directions.
                               int d = left ? u : 7 - u;
                               // The two directions also differ in colour: Skin for left, Green
                               // for right.
                               if (d == v || d == v + 1) c.set(x, y, left ? Skin : Green);
                             }
                         }));
  o.triggerEffect = left ? 7 : 8;
  o.triggerLeft = 0, o.triggerTop = 1, o.triggerWidth = 8, o.triggerHeight = 8;
  return o;
}

ObjectImage crusher(const SetStyle& s, const Look& look) {
  // A weight on a chain that slams down when a Wumpkin steps under it.
  static const int drop[12] = {0, 6, 12, 18, 20, 20, 18, 15, 12, 8, 4, 2};
  ObjectImage o = object(32, 32, frames(32, 32, 12, [&](Canvas& c, int f) {
                           // The weight falls 20 rows in four frames, rests on frames 4 and 5,
                           // then rises over frames 6 to 11.
                           int top = drop[f];
                           // The chain zigzags between columns 15 and 16 down to the weight.
                           for (int y = 0; y < top + 2; ++y) c.set(15 + (y & 1), y, Grey);
                           c.rect(6, top + 2, 26, top + 12, SteelMid);
                           c.rect(6, top + 2, 26, top + 3, SteelLight);
                           c.rect(6, top + 2, 7, top + 12, SteelLight);
                           c.rect(6, top + 11, 26, top + 12, SteelDark);
                           c.rect(25, top + 3, 26, top + 12, SteelDark);
                           for (int x : {9, 22})
                             c.set(x, top + 5, SteelLight), c.set(x + 1, top + 6, SteelDark);
                           // Frames 4 to 6, while the weight is at or near the bottom.
                           if (f >= 4 && f <= 6)
                             c.rect(4, 30, 28, 32, Red);  // what is left of the victim
                           for (int x0 : {0, 28}) {
                             c.rect(x0, 30, x0 + 4, 32, shade(look, Texture::Slab, 2));
                             c.rect(x0, 30, x0 + 4, 31, shade(look, Texture::Slab, 4));
                           }
                         }));
  o.animatesOnlyWhenTriggered = true;
  o.triggerEffect = 4;
  o.triggerLeft = 3, o.triggerTop = 8, o.triggerWidth = 2, o.triggerHeight = 2;
  o.soundEffect = s.trapSound;
  return o;
}

ObjectImage smallTrap(const SetStyle& s) {
  // Iron jaws (or a spark coil in the caves) that close on one Wumpkin.
  ObjectImage o = object(
      16, 16, frames(16, 16, 8, [&](Canvas& c, int f) {
        c.rect(1, 14, 15, 16, SteelDark);
        // Frames 1 to 4 are shut; 0 and 5 to 7 are open. Other kinds draw coil bars with
        // hash-placed sparks while shut. Meadow draws open jaws as a V and a toothed line when
        // shut.
        bool shut = f >= 1 && f <= 4;
        if ((s.kind != SetKind::Meadow)) {
          for (int y = 4; y < 14; y += 2) c.rect(5, y, 11, y + 1, SteelMid);
          if (shut)
            for (int k = 0; k < 8; ++k)
              c.set(3 + int(hash(uint32_t(k), uint32_t(f)) % 10),
                    2 + int(hash(uint32_t(f), uint32_t(k)) % 12), k & 1 ? Skin : Blue);
        } else {
          for (int x = 2; x < 14; ++x) {
            int tooth = (x % 3 == 0) ? 1 : 0;
            if (shut)
              c.set(x, 10 - tooth, SteelLight), c.set(x, 11, SteelMid);
            else
              c.set(x < 8 ? 2 + (x - 2) / 3 : x, x < 8 ? 13 - (x - 2) : 13 - (14 - x), SteelMid);
          }
          if (shut) c.rect(5, 12, 11, 14, Red);
        }
      }));
  o.animatesOnlyWhenTriggered = true;
  o.triggerEffect = 4;
  o.triggerLeft = 1, o.triggerTop = 4, o.triggerWidth = 2, o.triggerHeight = 2;
  o.soundEffect = s.smallTrapSound;
  return o;
}

ObjectImage flag() {
  return object(16, 24, frames(16, 24, 4, [&](Canvas& c, int f) {
                  c.rect(2, 0, 3, 24, Grey);
                  for (int x = 3; x < 13; ++x) {
                    // Each column of the cloth is offset by a rounded sine of -1 to 1 rows, and
                    // the wave moves two columns a frame.
                    int wave = int(std::lround(std::sin((x + f * 2) * 0.8)));
                    for (int y = 1; y < 7; ++y) c.set(x, y + wave, (y == 3 || y == 4) ? Skin : Red);
                  }
                }));
}

ObjectImage flower() {
  return object(16, 16, frames(16, 16, 4, [&](Canvas& c, int f) {
                  // Over the four frames the head and upper stem sway 0, 1, 0, -1 columns.
                  int sway = (f == 1) ? 1 : (f == 3) ? -1 : 0;
                  for (int y = 6; y < 16; ++y) c.set(8 + (y < 10 ? sway : 0), y, Green);
                  c.set(6, 12, Green), c.set(10, 11, Green);
                  int cx = 8 + sway;
                  c.rect(cx - 2, 2, cx + 3, 6, Red);
                  c.set(cx, 4, Brown);
                  c.set(cx, 1, Red), c.set(cx - 3, 4, Red), c.set(cx + 3, 4, Red);
                }));
}

ObjectImage torch(const Look& look) {
  return object(16, 24, frames(16, 24, 4, [&](Canvas& c, int f) {
                  c.rect(7, 10, 9, 24, shade(look, Texture::Planks, 2));
                  c.rect(7, 10, 8, 24, shade(look, Texture::Planks, 4));
                  c.rect(5, 9, 11, 11, Grey);
                  // The flame sits on the holder at row 8 with seed 5, so it flickers
                  // independently of the door's torches.
                  flame(c, 5, 8, 6, 8, f, 5);
                }));
}

ObjectImage glowCrystal(const Look& look) {
  // A crystal with a band of light running up through it.
  return object(16, 24, frames(16, 24, 6, [&](Canvas& c, int f) {
                  for (int y = 0; y < 24; ++y)
                    for (int x = 0; x < 16; ++x)
                      if (std::abs(2 * x - 15) * 24 <= y * 14) {
                        int level = x < 7 ? 4 : x == 7 ? 5 : 2;
                        if ((y + 24 - f * 4) % 24 < 3) level = 5;
                        c.set(x, y, shade(look, Texture::Crystal, level));
                      }
                }));
}

}  // namespace

// Built once from pieceDefs in the same order, so indices agree with pieceSolid and the painted
// pieces.
const std::vector<PieceInfo>& pieceCatalogue() {
  static const std::vector<PieceInfo> list = [] {
    std::vector<PieceInfo> out;
    for (const PieceDef& d : pieceDefs()) out.push_back(d.info);
    return out;
  }();
  return list;
}

// Order, names and sizes agree with the images makeGraphicsSet builds. Levels store an object's
// position here as its type.
const std::vector<ObjectInfo>& objectCatalogue() {
  static const std::vector<ObjectInfo> list = {
      {"exit", 32, 32},        {"entrance", 48, 24},     {"water", 32, 16},   {"fire", 32, 24},
      {"oneway_left", 32, 32}, {"oneway_right", 32, 32}, {"crusher", 32, 32}, {"smalltrap", 16, 16},
      {"flag", 16, 24},        {"flower", 16, 16},       {"torch", 16, 24},   {"glow", 16, 24},
  };
  return list;
}

// Linear search for the first equal name. Unknown names give -1, which pack.cpp reports as an
// unknown piece.
int pieceIndex(const std::string& name) {
  const auto& list = pieceCatalogue();
  for (size_t i = 0; i < list.size(); ++i)
    if (name == list[i].name) return int(i);
  return -1;
}

int objectIndex(const std::string& name) {
  const auto& list = objectCatalogue();
  for (size_t i = 0; i < list.size(); ++i)
    if (name == list[i].name) return int(i);
  return -1;
}

// Returns false for an unknown piece number or a point outside the box, so callers may probe
// anywhere.
bool pieceSolid(size_t piece, int x, int y) {
  const auto& defs = pieceDefs();
  if (piece >= defs.size()) return false;
  const PieceDef& d = defs[piece];
  return x >= 0 && y >= 0 && x < d.info.width && y < d.info.height &&
         d.shape(x, y, d.info.width, d.info.height);
}

// A name's position in kSetKindNames is taken as its SetKind value, so that list must stay in the
// enum's order.
std::optional<SetKind> setKindNamed(const std::string& name) {
  for (size_t i = 0; i < kSetKindNames.size(); ++i)
    if (name == kSetKindNames[i]) return SetKind(i);
  return std::nullopt;
}

// The kind's own art file wins. Otherwise the tile comes from common, whose tiles loadSetArt has
// checked.
const Indexed& SetArt::tile(SetKind kind, const std::string& name) const {
  const ArtFile& own = byKind[size_t(kind)];
  return own.has(name) ? own.get(name) : common.get(name);
}

// Loads common.txt, then one file per kind named after kSetKindNames. The first failure stops
// loading, with the file's relative path put in front of the message.
std::optional<SetArt> loadSetArt(const std::string& sourceDir, std::string& error) {
  SetArt art;
  auto load = [&](const std::string& name, ArtFile& into) {
    auto file = loadArt(sourceDir + "/art/sets/" + name + ".txt", error);
    if (!file) {
      error = "art/sets/" + name + ".txt: " + error;
      return false;
    }
    into = std::move(*file);
    return true;
  };
  if (!load("common", art.common)) return std::nullopt;
  for (size_t i = 0; i < kSetKindNames.size(); ++i)
    if (!load(kSetKindNames[i], art.byKind[i])) return std::nullopt;
  // Every material needs a tile, and a tile of shade levels has no holes.
  for (size_t k = 0; k < kSetKindNames.size(); ++k)
    for (int t = 0; t < kMaterials; ++t) {
      const char* name = tileName(Texture(t));
      // Materials painted without a tile need none.
      if (!name) continue;
      const ArtFile& own = art.byKind[k];
      if (!own.has(name) && !art.common.has(name)) {
        error = std::string("no texture tile '") + name + "' for the " + kSetKindNames[k] + " sets";
        return std::nullopt;
      }
      const Indexed& tile = art.tile(SetKind(k), name);
      // Any zero pixel counts as a hole. Empty tiles are refused as well, which keeps sample's
      // modulo by width and height away from zero.
      if (tile.width == 0 || tile.height == 0 || tile.maxColour() > 5 ||
          std::count(tile.px.begin(), tile.px.end(), uint8_t(0)) != 0) {
        error = std::string("texture tile '") + name + "' must hold shade levels 1 to 5 only";
        return std::nullopt;
      }
    }
  return art;
}

GraphicsSetSpec makeGraphicsSet(const SetStyle& style, const SetArt& art) {
  GraphicsSetSpec set;
  set.colours = style.colours;
  const auto& defs = pieceDefs();
  const Look& look = lookOf(style.kind);
  for (size_t i = 0; i < defs.size(); ++i)
    set.pieces.push_back(paintPiece(defs[i], look, art, style.kind, int(i)));
  // Object type 1 must be the entrance: the game releases Wumpkins from type 1.
  set.objects = {
      exitDoor(style, look), entrance(style, look), water(),          fire(), oneWay(true),
      oneWay(false),         crusher(style, look),  smallTrap(style), flag(), flower(),
      torch(look),           glowCrystal(look)};
  return set;
}

// Draws an island in the background's own colours 1 to 7 on 0 (empty). pack.cpp's specialGround
// treats any nonzero pixel as ground.
SpecialBackgroundSpec makeSpecialBackground(const std::array<uint8_t, 24>& colours) {
  SpecialBackgroundSpec spec;
  spec.colours = colours;
  const int W = kSpecialWidth, H = kSpecialHeight;
  spec.pixels.assign(size_t(W) * H, 0);
  auto set = [&](int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < W && y < H) spec.pixels[size_t(y) * W + x] = c;
  };
  // The island: ground from row 128 down, thickest in the middle, with a rock tower
  // between columns 420 and 540 and a low cave under it.
  for (int x = 0; x < W; ++x) {
    double t = double(x) / W;
    // The surface wavers 6 rows around row 128 over one and a half waves. The bottom runs from row
    // 150 at the ends to 158 in the middle.
    int surface = 128 - int(6 * std::sin(t * 3.14159 * 3));
    int bottom = 150 + int(8 * std::sin(t * 3.14159));
    // Between columns 421 and 539, the surface rises to row 64 + |x - 480| / 3: row 64 at column
    // 480, row 83 at column 421.
    if (x > 420 && x < 540) surface = std::min(surface, 64 + int(std::abs(x - 480) / 3));
    for (int y = surface; y < std::min(bottom, H); ++y) {
      uint32_t r = hash(uint32_t(x), uint32_t(y), 99);
      // The top two rows are colour 4; the body is 2 with scattered 1 and 3.
      uint8_t c = (y - surface < 2) ? 4 : (r % 9 == 0) ? 1 : (r % 13 == 0) ? 3 : 2;
      set(x, y, c);
    }
    // Hanging crystals under the island.
    if (x % 37 < 6) {
      // In every 37 columns, the first six hang a crystal 4 to 13 rows long that shortens across
      // them. A length of 10 gives 10, 9, 7, 5, 4 and 2 rows. Every third row is colour 6, the
      // rest 5.
      int len = 4 + int(hash(uint32_t(x / 37), 5) % 10);
      for (int k = 0; k < len - (x % 37) * len / 6; ++k) set(x, bottom + k, k % 3 == 0 ? 6 : 5);
    }
  }
  // A glittering vein of crystal through the tower.
  for (int y = 70; y < 125; ++y) {
    // The vein wanders 8 columns either side of column 470 over rows 70 to 124, three pixels wide
    // in colours 5, 6 and 7.
    int x = 470 + int(8 * std::sin(y * 0.15));
    set(x, y, 5), set(x + 1, y, 6), set(x + 2, y, 7);
  }
  return spec;
}

}  // namespace demo
