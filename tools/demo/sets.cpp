#include "demo/sets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace demo {
using namespace writers;  // the demo is made of the writers' formats

namespace {

// Colours of the pictures: 1..7 are the game's fixed colours, 8..15 the set's own.
enum : uint8_t {
  Blue = 1, Green = 2, Skin = 3, Brown = 4, Red = 5, Grey = 6, Orange = 7,
  Main = 8, Top = 9, Dark = 10, Light = 11, Accent = 12, SteelMid = 13, SteelLight = 14, SteelDark = 15,
};

uint32_t hash(uint32_t a, uint32_t b, uint32_t c = 0) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

struct Canvas {
  int w, h;
  std::vector<uint8_t> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_, 0) {}
  uint8_t at(int x, int y) const { return (x >= 0 && y >= 0 && x < w && y < h) ? px[size_t(y) * w + x] : 0; }
  void set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
  }
  void rect(int x0, int y0, int x1, int y1, uint8_t c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) set(x, y, c);
  }
};

using Shape = std::function<bool(int x, int y, int w, int h)>;

enum class Texture { Ground, Steel, Bricks, Planks, Crystal, Plant, Bark };

struct PieceDef {
  PieceInfo info;
  Shape shape;
  Texture texture;
};

bool ellipseTop(int x, int y, int w, int h) {
  double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (h - y - 0.5) / double(h);
  return dx * dx + dy * dy <= 1.0;
}

bool blob(int x, int y, int w, int h) {
  double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
  double wobble = 0.12 * std::sin(x * 0.9) + 0.1 * std::cos(y * 1.3);
  return dx * dx + dy * dy <= 1.0 + wobble;
}

const std::vector<PieceDef>& pieceDefs() {
  static const std::vector<PieceDef> defs = {
      {{"block", 32, 16}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"bigblock", 64, 32}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"slab", 64, 8}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"column", 16, 48}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"rampup", 32, 32}, [](int x, int y, int w, int h) { return y >= h - 1 - x * h / w; }, Texture::Ground},
      {{"rampdown", 32, 32}, [](int x, int y, int w, int h) { return y >= (x * h) / w; }, Texture::Ground},
      {{"mound", 48, 24}, ellipseTop, Texture::Ground},
      {{"hill", 96, 48}, ellipseTop, Texture::Ground},
      {{"ledge", 48, 4}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"cube", 16, 16}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"pillar", 16, 64}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"steel", 32, 16}, [](int, int, int, int) { return true; }, Texture::Steel},
      {{"steelcube", 16, 16}, [](int, int, int, int) { return true; }, Texture::Steel},
      {{"rock", 24, 16}, blob, Texture::Ground},
      {{"boulder", 40, 24}, blob, Texture::Ground},
      {{"grassledge", 64, 12},
       [](int x, int y, int, int) { return y < 6 || y < 6 + int(hash(uint32_t(x / 4), 7) % 6); },
       Texture::Ground},
      {{"arch", 64, 32},
       [](int x, int y, int w, int h) {
         double dx = (x + 0.5 - w / 2.0) / 22.0, dy = (h - y - 0.5) / 22.0;
         return dx * dx + dy * dy > 1.0;
       },
       Texture::Bricks},
      {{"bridge", 64, 8}, [](int x, int y, int, int) { return y < 3 || (x % 16 < 3); }, Texture::Planks},
      {{"stairs", 32, 32}, [](int x, int y, int, int) { return y >= 24 - (x / 8) * 8; }, Texture::Bricks},
      {{"floor", 128, 16}, [](int, int, int, int) { return true; }, Texture::Ground},
      {{"bricks", 32, 32}, [](int, int, int, int) { return true; }, Texture::Bricks},
      {{"crystal", 16, 24}, [](int x, int y, int w, int h) { return std::abs(2 * x + 1 - w) * h <= y * w; },
       Texture::Crystal},
      {{"wedge", 32, 16}, [](int x, int y, int w, int h) { return y * w >= (w - x) * h / 2; }, Texture::Ground},
      {{"ball", 32, 32},
       [](int x, int y, int w, int h) {
         double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
         return dx * dx + dy * dy <= (w / 2.0) * (w / 2.0);
       },
       Texture::Ground},
      {{"wall", 8, 48}, [](int, int, int, int) { return true; }, Texture::Bricks},
      {{"steelwall", 16, 48}, [](int, int, int, int) { return true; }, Texture::Steel},
      // Pieces 26 on: the shapes are what levels stand on; only their painting may change.
      {{"platform", 48, 8}, [](int, int, int, int) { return true; }, Texture::Bricks},
      {{"longplatform", 96, 8}, [](int, int, int, int) { return true; }, Texture::Bricks},
      {{"longbridge", 96, 8}, [](int x, int y, int, int) { return y < 3 || (x % 24 < 3); },
       Texture::Planks},
      {{"bush", 32, 16}, blob, Texture::Plant},
      {{"tree", 48, 64},
       [](int x, int y, int w, int) {
         double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - 20.0) / 20.0;
         return dx * dx + dy * dy <= 1.0 || (y >= 30 && std::abs(2 * x + 1 - w) <= 8);
       },
       Texture::Plant},
      {{"tuft", 16, 8}, ellipseTop, Texture::Plant},
      {{"vine", 8, 48},
       [](int x, int y, int, int) { return std::abs(x - 3 - int(2.5 * std::sin(y * 0.3))) <= 1; },
       Texture::Plant},
      {{"crystals", 32, 24},
       [](int x, int y, int, int) {
         auto spike = [&](int cx, int half, int top) {
           return y >= top && std::abs(2 * x + 1 - 2 * cx) * (24 - top) <= (y - top) * 2 * half;
         };
         return spike(8, 5, 8) || spike(16, 6, 0) || spike(25, 5, 10);
       },
       Texture::Crystal},
      {{"bigcrystal", 24, 48}, [](int x, int y, int w, int h) { return std::abs(2 * x + 1 - w) * h <= y * w; },
       Texture::Crystal},
      {{"tallpillar", 24, 80}, [](int, int, int, int) { return true; }, Texture::Bricks},
      {{"capital", 32, 8}, [](int x, int y, int w, int) { return y < 5 || (x >= 4 && x < w - 4); },
       Texture::Bricks},
      {{"steelbeam", 64, 8}, [](int, int, int, int) { return true; }, Texture::Steel},
      {{"steelslab", 64, 16}, [](int, int, int, int) { return true; }, Texture::Steel},
      {{"stalactite", 16, 32}, [](int x, int y, int w, int h) { return std::abs(2 * x + 1 - w) * h <= (h - y) * w; },
       Texture::Ground},
      {{"stalagmite", 16, 32}, [](int x, int y, int w, int h) { return std::abs(2 * x + 1 - w) * h <= y * w; },
       Texture::Ground},
      {{"cliff", 64, 64},
       [](int x, int y, int, int) { return x >= 6 + int(5 * std::sin(y * 0.2) + 3 * std::sin(y * 0.7)); },
       Texture::Ground},
      {{"ridge", 128, 32},
       [](int x, int y, int w, int h) { return ellipseTop(x, y + int(3 * std::sin(x * 0.1)), w, h); },
       Texture::Ground},
      {{"pebble", 16, 8}, blob, Texture::Ground},
  };
  return defs;
}

PieceImage paintPiece(const PieceDef& d, const SetStyle& style, int index) {
  const int w = d.info.width, h = d.info.height;
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!d.shape(x, y, w, h)) continue;
      uint32_t r = hash(uint32_t(x), uint32_t(y), uint32_t(index));
      uint8_t col = Main;
      switch (d.texture) {
        case Texture::Ground: {
          bool top = !d.shape(x, y - 1, w, h) || y == 0;
          bool top2 = y >= 1 && (!d.shape(x, y - 2, w, h) || y == 1);
          if (top || (top2 && (r & 1))) col = style.stone ? Light : Top;
          else col = (r % 7 == 0) ? Dark : (r % 11 == 0) ? Light : (r % 5 == 0 && style.stone) ? Accent : Main;
          break;
        }
        case Texture::Steel: {
          bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
          bool rivet = (x % 8 == 3 || x % 8 == 4) && (y % 8 == 3 || y % 8 == 4);
          col = edge ? SteelDark : rivet ? SteelLight : (x + y) % 9 == 0 ? SteelLight : SteelMid;
          if (x == 1 || y == 1) col = SteelLight;
          break;
        }
        case Texture::Bricks: {
          int row = y / 4, off = (row % 2) * 4;
          bool mortar = y % 4 == 3 || (x + off) % 8 == 7;
          col = mortar ? Dark : ((r & 7) == 0 ? Light : Main);
          break;
        }
        case Texture::Planks:
          col = (y == 2 || x % 16 == 2) ? Dark : Brown;
          break;
        case Texture::Plant: {
          bool top = !d.shape(x, y - 1, w, h) || y == 0;
          col = top ? Green : (r % 5 == 0) ? Dark : (r % 3 == 0) ? Green : Top;
          break;
        }
        case Texture::Bark:
          col = (x % 4 == 0) ? Dark : Brown;
          break;
        case Texture::Crystal:
          col = (x * 2 < w) ? Accent : Light;
          if ((r & 15) == 0) col = SteelLight;
          break;
      }
      c.set(x, y, col);
    }
  PieceImage img;
  img.width = w;
  img.height = h;
  img.pixels = c.px;
  return img;
}

// ---- Objects ---------------------------------------------------------------

std::vector<std::vector<uint8_t>> frames(int w, int h, int count, const std::function<void(Canvas&, int)>& draw) {
  std::vector<std::vector<uint8_t>> out;
  for (int f = 0; f < count; ++f) {
    Canvas c(w, h);
    draw(c, f);
    out.push_back(c.px);
  }
  return out;
}

ObjectImage object(int w, int h, std::vector<std::vector<uint8_t>> fr) {
  ObjectImage o;
  o.width = w;
  o.height = h;
  o.frames = std::move(fr);
  return o;
}

void flame(Canvas& c, int x0, int bottom, int width, int height, int f, uint32_t seed) {
  for (int x = x0; x < x0 + width; ++x) {
    int hgt = height / 2 + int(hash(uint32_t(x), uint32_t(f), seed) % uint32_t(height / 2 + 1));
    for (int k = 0; k < hgt; ++k) c.set(x, bottom - k, k < hgt / 2 ? Red : (k < hgt - 1 ? Orange : Skin));
  }
}

ObjectImage exitDoor(const SetStyle& s) {
  // A doorway with two flickering torches; Wumpkins that reach its middle leave.
  ObjectImage o = object(32, 32, frames(32, 32, 6, [&](Canvas& c, int f) {
    for (int y = 6; y < 32; ++y)
      for (int x = 4; x < 28; ++x) {
        bool inside = x >= 8 && x < 24 && y >= 10;
        double dx = (x - 15.5) / 8.0, dy = (y - 12.0) / 6.0;
        bool archInside = y < 12 && dx * dx + dy * dy < 1.0 && y >= 6;
        if (inside || archInside) continue;
        bool frameTop = y < 12 && !(dx * dx + dy * dy < 1.0) && (x - 15.5) * (x - 15.5) + (y - 12.0) * (y - 12.0) > 140;
        if (frameTop) continue;
        c.set(x, y, ((x + y) % 5 == 0) ? SteelLight : (s.stone ? SteelMid : Light));
      }
    // Darkness inside the door.
    c.rect(8, 12, 24, 32, SteelDark);
    for (int x = 9; x < 23; ++x) c.set(x, 11, SteelDark);
    flame(c, 1, 8, 3, 6, f, 1);
    flame(c, 28, 8, 3, 6, f, 2);
    c.rect(2, 9, 3, 20, Brown);
    c.rect(29, 9, 30, 20, Brown);
  }));
  o.triggerEffect = 1;
  o.triggerLeft = 3, o.triggerTop = 8, o.triggerWidth = 2, o.triggerHeight = 2;
  return o;
}

ObjectImage entrance(const SetStyle& s) {
  // A hatch; frame 1 is shut, frames 2..9 open it, frame 0 is open and where it rests.
  ObjectImage o = object(48, 24, frames(48, 24, 10, [&](Canvas& c, int f) {
    c.rect(4, 0, 44, 12, s.stone ? Dark : Brown);
    c.rect(4, 0, 44, 2, Main);
    for (int x = 6; x < 44; x += 8) c.rect(x, 2, x + 1, 12, s.stone ? Main : Dark);
    c.rect(2, 12, 46, 14, SteelDark);
    int open = f == 0 ? 8 : f == 1 ? 0 : f - 1;  // 0 shut .. 8 wide open
    int half = 20 - open * 20 / 8;               // width of each door leaf
    c.rect(4, 14, 4 + half, 16, SteelMid);
    c.rect(44 - half, 14, 44, 16, SteelMid);
    // The leaves hang down as they open.
    for (int k = 0; k < open; ++k) {
      c.set(4 + half, 14 + k, SteelMid);
      c.set(43 - half, 14 + k, SteelMid);
    }
  }));
  o.startFrame = 1;
  o.animatesOnlyWhenTriggered = true;
  return o;
}

ObjectImage water() {
  ObjectImage o = object(32, 16, frames(32, 16, 8, [&](Canvas& c, int f) {
    for (int x = 0; x < 32; ++x) {
      int crest = int(std::lround(1.5 + 1.5 * std::sin((x + f * 4) * 3.14159 / 8)));
      for (int y = crest; y < 16; ++y) c.set(x, y, (y == crest) ? Skin : ((x * 3 + y * 5 + f) % 13 == 0 ? Grey : Blue));
    }
  }));
  o.triggerEffect = 5;
  o.triggerLeft = 0, o.triggerTop = 1, o.triggerWidth = 8, o.triggerHeight = 5;
  return o;
}

ObjectImage fire() {
  ObjectImage o = object(32, 24, frames(32, 24, 6, [&](Canvas& c, int f) {
    flame(c, 0, 23, 32, 20, f, 9);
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
        int u = (x + (left ? f * 2 : -f * 2) + 64) % 8;
        int v = std::abs((y % 8) - 4);
        int d = left ? u : 7 - u;
        if (d == v || d == v + 1) c.set(x, y, left ? Skin : Green);
      }
  }));
  o.triggerEffect = left ? 7 : 8;
  o.triggerLeft = 0, o.triggerTop = 1, o.triggerWidth = 8, o.triggerHeight = 8;
  return o;
}

ObjectImage crusher(const SetStyle& s) {
  // A weight on a chain that slams down when a Wumpkin steps under it.
  static const int drop[12] = {0, 6, 12, 18, 20, 20, 18, 15, 12, 8, 4, 2};
  ObjectImage o = object(32, 32, frames(32, 32, 12, [&](Canvas& c, int f) {
    int top = drop[f];
    for (int y = 0; y < top + 2; ++y) c.set(15 + (y & 1), y, Grey);
    c.rect(6, top + 2, 26, top + 12, SteelMid);
    c.rect(6, top + 2, 26, top + 3, SteelLight);
    c.rect(6, top + 11, 26, top + 12, SteelDark);
    if (f >= 4 && f <= 6) c.rect(4, 30, 28, 32, Red);  // what is left of the victim
    c.rect(0, 30, 4, 32, s.stone ? Dark : Brown);
    c.rect(28, 30, 32, 32, s.stone ? Dark : Brown);
  }));
  o.animatesOnlyWhenTriggered = true;
  o.triggerEffect = 4;
  o.triggerLeft = 3, o.triggerTop = 8, o.triggerWidth = 2, o.triggerHeight = 2;
  o.soundEffect = s.trapSound;
  return o;
}

ObjectImage smallTrap(const SetStyle& s) {
  // Iron jaws (or a spark coil in the caves) that close on one Wumpkin.
  ObjectImage o = object(16, 16, frames(16, 16, 8, [&](Canvas& c, int f) {
    c.rect(1, 14, 15, 16, SteelDark);
    bool shut = f >= 1 && f <= 4;
    if (s.stone) {
      for (int y = 4; y < 14; y += 2) c.rect(5, y, 11, y + 1, SteelMid);
      if (shut)
        for (int k = 0; k < 8; ++k) c.set(3 + int(hash(uint32_t(k), uint32_t(f)) % 10), 2 + int(hash(uint32_t(f), uint32_t(k)) % 12), k & 1 ? Skin : Blue);
    } else {
      for (int x = 2; x < 14; ++x) {
        int tooth = (x % 3 == 0) ? 1 : 0;
        if (shut) c.set(x, 10 - tooth, SteelLight), c.set(x, 11, SteelMid);
        else c.set(x < 8 ? 2 + (x - 2) / 3 : x, x < 8 ? 13 - (x - 2) : 13 - (14 - x), SteelMid);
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
      int wave = int(std::lround(std::sin((x + f * 2) * 0.8)));
      for (int y = 1; y < 7; ++y) c.set(x, y + wave, (y < 4) ? Red : Orange);
    }
  }));
}

ObjectImage flower() {
  return object(16, 16, frames(16, 16, 4, [&](Canvas& c, int f) {
    int sway = (f == 1) ? 1 : (f == 3) ? -1 : 0;
    for (int y = 6; y < 16; ++y) c.set(8 + (y < 10 ? sway : 0), y, Green);
    c.set(6, 12, Green), c.set(10, 11, Green);
    int cx = 8 + sway;
    c.rect(cx - 2, 2, cx + 3, 6, Red);
    c.set(cx, 4, Orange);
    c.set(cx, 1, Red), c.set(cx - 3, 4, Red), c.set(cx + 3, 4, Red);
  }));
}

ObjectImage torch() {
  return object(16, 24, frames(16, 24, 4, [&](Canvas& c, int f) {
    c.rect(7, 10, 9, 24, Brown);
    c.rect(5, 9, 11, 11, Grey);
    flame(c, 5, 8, 6, 8, f, 5);
  }));
}

ObjectImage glowCrystal() {
  return object(16, 24, frames(16, 24, 6, [&](Canvas& c, int f) {
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 16; ++x)
        if (std::abs(2 * x - 15) * 24 <= y * 14) c.set(x, y, ((y + f * 2) % 12 < 3) ? Skin : (x < 8 ? Accent : Light));
  }));
}

}  // namespace

const std::vector<PieceInfo>& pieceCatalogue() {
  static const std::vector<PieceInfo> list = [] {
    std::vector<PieceInfo> out;
    for (const PieceDef& d : pieceDefs()) out.push_back(d.info);
    return out;
  }();
  return list;
}

const std::vector<ObjectInfo>& objectCatalogue() {
  static const std::vector<ObjectInfo> list = {
      {"exit", 32, 32},     {"entrance", 48, 24}, {"water", 32, 16},  {"fire", 32, 24},
      {"oneway_left", 32, 32}, {"oneway_right", 32, 32}, {"crusher", 32, 32}, {"smalltrap", 16, 16},
      {"flag", 16, 24},     {"flower", 16, 16},   {"torch", 16, 24},  {"glow", 16, 24},
  };
  return list;
}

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

GraphicsSetSpec makeGraphicsSet(const SetStyle& style) {
  GraphicsSetSpec set;
  set.colours = style.colours;
  const auto& defs = pieceDefs();
  for (size_t i = 0; i < defs.size(); ++i) set.pieces.push_back(paintPiece(defs[i], style, int(i)));
  // Object type 1 must be the entrance: the game releases Wumpkins from type 1.
  set.objects = {exitDoor(style), entrance(style), water(),          fire(),
                 oneWay(true),    oneWay(false),   crusher(style),   smallTrap(style),
                 flag(),          flower(),        torch(),          glowCrystal()};
  return set;
}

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
    int surface = 128 - int(6 * std::sin(t * 3.14159 * 3));
    int bottom = 150 + int(8 * std::sin(t * 3.14159));
    if (x > 420 && x < 540) surface = std::min(surface, 64 + int(std::abs(x - 480) / 3));
    for (int y = surface; y < std::min(bottom, H); ++y) {
      uint32_t r = hash(uint32_t(x), uint32_t(y), 99);
      uint8_t c = (y - surface < 2) ? 4 : (r % 9 == 0) ? 1 : (r % 13 == 0) ? 3 : 2;
      set(x, y, c);
    }
    // Hanging crystals under the island.
    if (x % 37 < 6) {
      int len = 4 + int(hash(uint32_t(x / 37), 5) % 10);
      for (int k = 0; k < len - (x % 37) * len / 6; ++k) set(x, bottom + k, k % 3 == 0 ? 6 : 5);
    }
  }
  // A glittering vein of crystal through the tower.
  for (int y = 70; y < 125; ++y) {
    int x = 470 + int(8 * std::sin(y * 0.15));
    set(x, y, 5), set(x + 1, y, 6), set(x + 2, y, 7);
  }
  return spec;
}

}  // namespace demo
