// The graphics sets: every kind paints every piece in exactly the catalogue's shape
// (levels are designed against the shapes and must play the same in every set), with
// real shading, and the texture tiles are checked when they are read.
#include "demo/sets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/scratch.h"

namespace {

// The tests read the demo's data straight from the source tree, so they check the same files the
// demo is built from.
const std::string kSource = std::string(WK_SOURCE_DIR) + "/data/demo";

TEST(DemoSets, EveryKindPaintsEveryPieceInExactlyItsCatalogueShape) {
  std::string error;
  const auto art = demo::loadSetArt(kSource, error);
  ASSERT_TRUE(art) << error;
  const auto& catalogue = demo::pieceCatalogue();
  // Kinds are walked by index: the test relies on SetKind(k) being a valid kind for every k below
  // the number of names in kSetKindNames.
  for (size_t k = 0; k < demo::kSetKindNames.size(); ++k) {
    demo::SetStyle style;
    style.kind = demo::SetKind(k);
    const auto set = demo::makeGraphicsSet(style, *art);
    // ASSERT rather than EXPECT, because the loop below indexes set.pieces by the catalogue's
    // indices and would run past the end on a mismatch.
    ASSERT_EQ(set.pieces.size(), catalogue.size());
    for (size_t i = 0; i < catalogue.size(); ++i) {
      const auto& piece = set.pieces[i];
      const std::string what = std::string(demo::kSetKindNames[k]) + " piece " + catalogue[i].name;
      ASSERT_EQ(piece.width, catalogue[i].width) << what;
      ASSERT_EQ(piece.height, catalogue[i].height) << what;
      EXPECT_EQ(piece.width % 8, 0) << what << ": the format stores rows of whole bytes";
      int wrong = 0, solid = 0;
      std::set<uint8_t> colours;
      for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width; ++x) {
          // Pixels are one byte each, row-major, with 0 meaning empty and any other value a
          // colour.
          const uint8_t c = piece.pixels[size_t(y) * size_t(piece.width) + size_t(x)];
          // Counts both ways a piece can differ from its shape: a painted pixel where the shape is
          // empty, and an empty pixel where it is solid.
          wrong += (c != 0) != demo::pieceSolid(i, x, y);
          solid += c != 0;
          if (c) colours.insert(c);
        }
      EXPECT_EQ(wrong, 0) << what << " differs from its shape";
      // Anything bigger than a pebble is shaded, not painted flat.
      if (solid >= 64) {
        // Colour 0 is never inserted, so this asks for at least three distinct non-zero shades.
        EXPECT_GE(colours.size(), 3u) << what;
      }
    }
  }
}

// Names must round-trip: looking up the k-th name gives back kind k, and a name that is not in the
// list gives an empty result.
TEST(DemoSets, KindsAreNamedAndLookDifferent) {
  for (size_t k = 0; k < demo::kSetKindNames.size(); ++k)
    EXPECT_EQ(demo::setKindNamed(demo::kSetKindNames[k]), demo::SetKind(k));
  EXPECT_FALSE(demo::setKindNamed("stone"));
  std::string error;
  const auto art = demo::loadSetArt(kSource, error);
  ASSERT_TRUE(art) << error;
  std::set<std::string> floors;
  for (size_t k = 0; k < demo::kSetKindNames.size(); ++k) {
    demo::SetStyle style;
    style.kind = demo::SetKind(k);
    const auto set = demo::makeGraphicsSet(style, *art);
    // The floor's bytes are copied into a string so that the set compares them by content; two
    // kinds with identical floors would collapse into one entry and make the count below fall
    // short.
    const auto& floor = set.pieces[size_t(demo::pieceIndex("floor"))].pixels;
    floors.insert(std::string(floor.begin(), floor.end()));
  }
  EXPECT_EQ(floors.size(), demo::kSetKindNames.size());
}

TEST(DemoSets, TextureTilesMustHoldShadeLevelsWithoutHoles) {
  scratch::Dir dir("demo_sets");
  const auto sets = dir.root() / "art" / "sets";
  std::filesystem::create_directories(sets);
  // Every file starts with this legend; the '9' entry means the "level above 5" case fails because
  // of its level, not because of an unknown character.
  const std::string header = "legend - 3\nlegend + 4\nlegend 9 9\n";
  // A 2 x 2 ground tile alternating the two legend levels; the blank line ends the image.
  const std::string good = "image ground\n-+\n+-\n\n";
  auto write = [&](const std::string& name, const std::string& body) {
    std::ofstream(sets / (name + ".txt")) << header << body;
  };
  // A full set of tiles in common.txt, so that each case spoils just one thing.
  const std::string common = good +
                             "image rock\n-\n\nimage bricks\n-\n\nimage slab\n-\n\n"
                             "image planks\n-\n\nimage leaves\n-\n\nimage bark\n-\n\n"
                             "image steel\n-\n\nimage pillar\n-\n\n";
  // Each case gives the body of common.txt and of ice.txt (empty means ice.txt is not written) and
  // whether loading must succeed.
  struct Case {
    const char* what;
    std::string common, ice;
    bool ok;
  };
  // "a missing material" uses the good ground tile as all of common.txt, so rock, bricks and the
  // other materials are absent.
  const Case cases[] = {
      {"complete", common, good, true},
      {"a kind without its file", common, "", false},
      {"a missing material", good, good, false},
      {"a short row leaves a hole", common, "image ground\n-+\n+\n\n", false},
      {"a level above 5", common, "image ground\n-9\n\n", false},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty directory; the sets directory is created again because
    // clearing removes it.
    dir.clear();
    std::filesystem::create_directories(sets);
    write("common", c.common);
    write("meadow", good);
    write("cave", good);
    // Leaving out ice.txt while meadow and cave keep theirs is what makes the "kind without its
    // file" case fail.
    if (!c.ice.empty()) write("ice", c.ice);
    std::string error;
    EXPECT_EQ(bool(demo::loadSetArt(dir.root().string(), error)), c.ok) << c.what << ": " << error;
  }
}

}  // namespace
