/*
 * Paints the creature's animation strips and the digit images for the demo data from its art
 * sources. Most animations pose a puppet with drawPuppet: the named legs and head images, a torso
 * block and two sleeve lines ending in a hand. Props and scattered particles are added on top, and
 * the particles are placed by a fixed hash, so every build gives the same pixels.
 * makeCreatureStrips assigns each animation to slot numbers, adds a mirrored copy for the facing
 * that needs one, and takes each slot's plane count from gfx::kCreatureImages. It then folds any
 * colour that the plane count cannot hold.
 */
#include "demo/creatures.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "gfx/main_data.h"

namespace demo {

namespace {

// The colour numbers used in the creature images; all of them are below 8.
enum Colour : uint8_t { Clear = 0, Blue = 1, Green = 2, Skin = 3, Brown = 4, Red = 5, Grey = 6, Orange = 7 };

// A small deterministic hash for the scattered pixels (debris, sparks, crumbling).
uint32_t hash(uint32_t a, uint32_t b, uint32_t c = 0) {
  // Particle code uses only the low bits or a small modulo of this value. The same arguments
  // always give the same result, which keeps frames stable between builds.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// A Bresenham line with both ends included. Only the end point gets endColour, which puts a
// skin-coloured hand at the end of a sleeve.
void line(Indexed& img, int x0, int y0, int x1, int y1, uint8_t c, uint8_t endColour) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    img.set(x0, y0, (x0 == x1 && y0 == y1) ? endColour : c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// One pose of the puppet. Hands are given relative to the feet point; a sleeve is
// drawn from the shoulder to the hand.
struct Pose {
  // The legs and head are image names in the art file. ArtFile::get throws when a name is missing.
  const char* legs = "legs_stand";
  const char* head = "head";
  int dx = 0, dy = 0;    // the body's offset from the feet point
  int fx = 2, fy = -3;   // front hand
  int bx = -2, by = -3;  // back hand
  int torso = 3;         // rows of the torso
};

void drawPuppet(Indexed& img, const ArtFile& a, int feetX, int feetY, const Pose& p) {
  // For example, with the feet at (8, 9), no offset and torso 3, the shoulder is row 4. The legs
  // are pasted from row 7, the torso fills rows 4 to 6 in columns 7 to 9, and the head's top is at
  // row 0.
  int X = feetX + p.dx, F = feetY + p.dy;
  int shoulder = F - 2 - p.torso;
  // The back sleeve is drawn first so that the legs, torso and head cover it. The front sleeve is
  // drawn last so that it lies over the body.
  line(img, X - 1, shoulder, X + p.bx, F + p.by, Blue, Skin);
  img.paste(a.get(p.legs), X - 2, F - 2);
  img.fillRect(X - 1, shoulder, X + 2, F - 2, Blue);
  img.paste(a.get(p.head), X - 2, shoulder - 4);
  line(img, X + 1, shoulder, X + p.fx, F + p.fy, Blue, Skin);
}

Indexed frame(int w, int h) { return Indexed(w, h); }

using FrameFn = std::function<Indexed(int f)>;

// Calls fn with each frame index from 0 to count - 1, in order.
std::vector<Indexed> strip(int count, const FrameFn& fn) {
  std::vector<Indexed> out;
  for (int f = 0; f < count; ++f) out.push_back(fn(f));
  return out;
}

const char* walkLegs(int f) {
  static const char* legs[] = {"legs_0", "legs_1", "legs_2", "legs_3"};
  // f & 3 cycles through the four leg images, so the eight walking frames run through the cycle
  // twice.
  return legs[f & 3];
}

// Sinks an image: moves it down by `by` rows and clears everything below row `floor`.
Indexed sunk(const Indexed& src, int by, int floor) {
  // Paste keeps colour 0 transparent. Rows pushed past the bottom are dropped by set's clipping,
  // and everything below floor is then cleared.
  Indexed out(src.width, src.height);
  out.paste(src, 0, by);
  for (int y = floor + 1; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.set(x, y, Clear);
  return out;
}

// Removes a growing share of the pixels (0..256 of 256), the same pixels every time.
void crumble(Indexed& img, int share, uint32_t seed) {
  // A pixel is cleared when the low byte of its hash is below share. Share 0 clears nothing and
  // 256 clears everything. With one seed, the cleared set only grows as share rises, so the
  // crumbling never refills pixels.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (int(hash(uint32_t(x), uint32_t(y), seed) & 255) < share) img.set(x, y, Clear);
}

std::vector<Indexed> walking(const ArtFile& a) {
  return strip(8, [&](int f) {
    Indexed img = frame(16, 10);
    Pose p;
    p.legs = walkLegs(f);
    // Within each cycle of four, the first two frames swing the front hand forward.
    bool forward = (f & 3) < 2;
    p.fx = forward ? 3 : 1;
    p.fy = forward ? -4 : -3;
    p.bx = forward ? -1 : -3;
    p.by = forward ? -3 : -4;
    drawPuppet(img, a, 8, 9, p);
    return img;
  });
}

std::vector<Indexed> jumping(const ArtFile& a) {
  return strip(1, [&](int) {
    Indexed img = frame(16, 10);
    Pose p;
    p.legs = "legs_3";
    p.fx = 3, p.fy = -6, p.bx = -3, p.by = -5;
    drawPuppet(img, a, 8, 9, p);
    return img;
  });
}

std::vector<Indexed> building(const ArtFile& a) {
  return strip(16, [&](int f) {
    Indexed img = frame(16, 13);
    Pose p;
    // The image is 13 rows tall, with the feet on its last row.
    const int F = 12;
    if (f < 6) {  // takes a brick from the bag on its back
      p.bx = -3, p.by = -4;
      p.fx = f < 3 ? 0 : 2, p.fy = f < 3 ? -4 : -5;
    } else if (f < 11) {  // bends down and lays it
      p.legs = "legs_kneel";
      p.head = "head_down";
      p.dy = 1;
      p.torso = 2;
      p.fx = 4, p.fy = f < 9 ? -2 : 0;
    } else {  // stands up again, ready to step onto the new brick
      p.fx = 2, p.fy = -3 - (f - 11) / 2;
    }
    drawPuppet(img, a, 8, F, p);
    // A bag of bricks on the back.
    img.fillRect(5, F - 6, 7, F - 3, Brown);
    // In frames 3 to 8, a 3-by-1 crop of the brick sits at the front hand, placed from the hand's
    // offset and the body's dy.
    if (f >= 3 && f < 9) img.paste(a.get("brick").cropped(0, 0, 3, 1), 8 + p.fx - 1, F + p.dy + p.fy - 1);
    // In frames 9 and 10, the whole brick lies on the feet row, in front of the body.
    if (f >= 9 && f < 11) img.paste(a.get("brick"), 9, F);
    return img;
  });
}

std::vector<Indexed> shrugging(const ArtFile& a) {
  return strip(8, [&](int f) {
    Indexed img = frame(16, 10);
    int lift = f < 4 ? f : 7 - f;  // 0,1,2,3,3,2,1,0
    Pose p;
    p.fx = 3, p.fy = -3 - lift, p.bx = -3, p.by = -3 - lift;
    p.head = lift >= 2 ? "head_surprised" : "head";
    drawPuppet(img, a, 8, 9, p);
    return img;
  });
}

std::vector<Indexed> bashing(const ArtFile& a) {
  return strip(32, [&](int f) {
    Indexed img = frame(16, 10);
    // The 32 frames run the 16 phases twice. The rubble hash uses f, not phase, so the two halves
    // scatter differently.
    int phase = f & 15;
    Pose p;
    p.legs = "legs_3";
    if (phase < 5) {  // winds up
      p.fx = -1, p.fy = -5 - (phase > 2 ? 1 : 0);
      p.bx = 2, p.by = -4;
    } else if (phase < 10) {  // punches into the wall
      p.dx = 1;
      p.fx = 4, p.fy = -5;
      p.bx = -2, p.by = -4;
    } else {  // rubble flies and the Wumpkin steps after it
      p.legs = walkLegs(phase);
      p.fx = 2, p.fy = -4, p.bx = -2, p.by = -3;
    }
    drawPuppet(img, a, 8, 9, p);
    if (phase >= 7 && phase < 14) {
      for (int i = 0; i < 4; ++i) {
        // The rubble drifts right one column every two phases from column 13. For example, at
        // phase 9 it lands in columns 14 to 16, and column 16 is clipped away.
        int x = 13 + (phase - 7) / 2 + int(hash(f, i) % 3);
        int y = 3 + int(hash(i, f) % 5);
        img.set(x, y, (i & 1) ? Brown : Grey);
      }
    }
    return img;
  });
}

std::vector<Indexed> mining(const ArtFile& a) {
  return strip(24, [&](int f) {
    Indexed img = frame(16, 13);
    const int F = 12;
    Pose p;
    p.legs = "legs_3";
    Indexed pick = a.get("pick");
    int px, py;
    if (f < 12) {  // raises the pick over its head
      // h climbs to 6 and then holds, so both hands rise from row offset -6 to -9.
      int h = f < 6 ? f : 6;
      p.fx = 1, p.fy = -6 - h / 2;
      p.bx = 0, p.by = -6 - h / 2;
      px = 8 + p.fx - 3, py = F + p.fy - 3;
    } else if (f < 18) {  // swings it down in front
      p.head = "head_down";
      p.fx = 4, p.fy = -2;
      p.bx = 3, p.by = -3;
      // Mirroring, flipping vertically and mirroring again leaves only the vertical flip, so the
      // pick hangs upside down, facing the same way.
      pick = pick.mirrored();
      Indexed flipped(pick.width, pick.height);
      for (int y = 0; y < pick.height; ++y)
        for (int x = 0; x < pick.width; ++x) flipped.set(x, pick.height - 1 - y, pick.at(x, y));
      pick = flipped.mirrored();
      px = 8 + p.fx, py = F + p.fy - 1;
    } else {  // pulls it back out
      p.fx = 3, p.fy = -4, p.bx = 1, p.by = -4;
      px = 8 + p.fx - 1, py = F + p.fy - 4;
    }
    drawPuppet(img, a, 8, F, p);
    img.paste(pick, px, py);
    if (f >= 13 && f < 17)
      for (int i = 0; i < 3; ++i) img.set(12 + int(hash(f, i) % 4), F - int(hash(i, f) % 3), Brown);
    return img;
  });
}

std::vector<Indexed> digging(const ArtFile& a) {
  return strip(16, [&](int f) {
    Indexed img = frame(16, 14);
    const int F = 10;  // the image reaches three rows below the feet
    int phase = f & 7;
    // Frames 0 to 7 dig toward the right and frames 8 to 15 toward the left.
    bool right = f < 8;
    Pose p;
    p.legs = "legs_spread";
    p.head = "head_down";
    p.torso = 2;
    p.dy = 1;
    // reach runs 0, 1, 2, 3, 3, 2, 1, 0 over the eight phases.
    int reach = phase < 4 ? phase : 7 - phase;
    p.fx = right ? 2 + reach / 2 : -1, p.fy = reach;
    p.bx = right ? 1 : -2 - reach / 2, p.by = reach;
    drawPuppet(img, a, 8, F, p);
    // The edges of the hole and the earth thrown out of it.
    for (int y = F + 1; y < 14; ++y) {
      img.set(4, y, Brown);
      img.set(12, y, Brown);
    }
    if (phase >= 3 && phase < 7) {
      int up = phase - 3;
      for (int i = 0; i < 3; ++i) {
        // Each phase throws the earth one column further out and one row higher, on the digging
        // side.
        int x = right ? 12 + up + i : 3 - up - i;
        img.set(x, F - 3 - up - int(hash(f, i) % 2), Brown);
      }
    }
    return img;
  });
}

std::vector<Indexed> blocking(const ArtFile& a) {
  return strip(16, [&](int f) {
    Indexed img = frame(16, 10);
    Pose p;
    p.legs = "legs_spread";
    // The arms go up and down by one row every four frames.
    int wave = (f / 4) & 1;
    p.fx = 4, p.fy = -5 - wave, p.bx = -4, p.by = -5 - wave;
    // The surprised head shows on frames 7 and 15 only.
    p.head = (f & 7) == 7 ? "head_surprised" : "head";
    drawPuppet(img, a, 8, 9, p);
    return img;
  });
}

std::vector<Indexed> climbing(const ArtFile& a) {
  return strip(8, [&](int f) {
    Indexed img = frame(16, 12);
    Pose p;
    // The first two of every four frames reach up with the legs_1 image.
    bool up = (f & 3) < 2;
    p.legs = up ? "legs_1" : "legs_3";
    p.dx = -1;
    p.fx = 1, p.fy = up ? -11 : -9;
    p.bx = 1, p.by = up ? -8 : -10;
    drawPuppet(img, a, 8, 11, p);
    return img;
  });
}

std::vector<Indexed> hoisting(const ArtFile& a) {
  return strip(8, [&](int f) {
    Indexed img = frame(16, 12);
    Pose p;
    if (f < 5) {  // pulls itself up over the edge
      p.legs = "legs_1";
      p.fx = 3, p.fy = -9 + f, p.bx = 2, p.by = -9 + f;
    } else {  // kneels on the top, then gets up
      p.legs = f < 7 ? "legs_kneel" : "legs_stand";
      p.dy = f < 7 ? 1 : 0;
      p.fx = 3, p.fy = -3, p.bx = -2, p.by = -3;
    }
    drawPuppet(img, a, 8, 11, p);
    return img;
  });
}

std::vector<Indexed> umbrella(const ArtFile& a, bool opening) {
  return strip(4, [&](int f) {
    Indexed img = frame(16, 16);
    const int F = 15;
    Pose p;
    p.legs = (f & 1) ? "legs_1" : "legs_3";
    p.fx = 1, p.fy = -10;
    // The back hand is held higher while opening than while floating.
    p.bx = opening ? -3 : -2, p.by = opening ? -8 : -4;
    // While floating, frames 1 and 3 sway the body one column right and left.
    int sway = opening ? 0 : (f == 1 ? 1 : f == 3 ? -1 : 0);
    p.dx = sway;
    drawPuppet(img, a, 8, F, p);
    // Opening shows umbrella_0 to umbrella_3 in turn, while floating always shows the open
    // umbrella_3. Each is pasted at column 6, on the top row.
    std::string name = "umbrella_" + std::to_string(opening ? f : 3);
    img.paste(a.get(name), 8 + 1 - 3, 0);
    return img;
  });
}

std::vector<Indexed> falling(const ArtFile& a) {
  return strip(4, [&](int f) {
    Indexed img = frame(16, 10);
    Pose p;
    p.legs = (f & 1) ? "legs_1" : "legs_3";
    p.head = "head_surprised";
    bool high = f < 2;
    p.fx = high ? 2 : 3, p.fy = high ? -8 : -7;
    p.bx = high ? -3 : -2, p.by = high ? -7 : -8;
    drawPuppet(img, a, 8, 9, p);
    return img;
  });
}

std::vector<Indexed> splatting() {
  return strip(16, [&](int f) {
    Indexed img = frame(16, 10);
    const int F = 9;
    // The puddle widens by 2 per frame up to 13 and flattens to at least 1 row. For example, at f
    // = 2: w = 9, h = 3 and left = 4, so the base row covers columns 4 to 12.
    int w = std::min(13, 5 + 2 * f);
    int h = std::max(1, 4 - f / 2);
    int left = 8 - w / 2;
    img.fillRect(left, F, left + w, F + 1, Blue);
    if (h >= 2) img.fillRect(left + 1, F - 1, left + w - 1, F, Skin);
    if (h >= 3) img.fillRect(left + 2, F - 2, left + w - 2, F - 1, Blue);
    // The green strip is kept within columns 6 to 10.
    img.fillRect(std::max(left + 2, 6), F - h, std::min(left + w - 2, 11), F - h + 1, Green);
    // From frame 6 the share grows by 24 per frame, from 0 up to 216 of 256 at frame 15, so a few
    // pixels remain at the end.
    if (f >= 6) crumble(img, (f - 6) * 24, 7);
    return img;
  });
}

std::vector<Indexed> exiting(const ArtFile& a) {
  return strip(8, [&](int f) {
    Indexed img = frame(16, 13);
    const int F = 12;
    Pose p;
    int lift = std::min(f, 3);
    p.fx = 3, p.fy = -6 - lift, p.bx = -3, p.by = -6 - lift;
    p.head = "head_surprised";
    drawPuppet(img, a, 8, F, p);
    // From frame 4 the figure sinks 3, 6, 9 and then 12 rows, and nothing is drawn below the feet
    // row.
    if (f >= 4) img = sunk(img, (f - 3) * 3, F);
    return img;
  });
}

std::vector<Indexed> drowning(const ArtFile& a) {
  return strip(16, [&](int f) {
    Indexed img = frame(16, 10);
    Pose p;
    p.head = "head_surprised";
    bool wave = (f / 2) & 1;
    p.fx = wave ? 3 : 2, p.fy = -8, p.bx = wave ? -2 : -3, p.by = -8;
    drawPuppet(img, a, 8, 9, p);
    // Sinks f * 9 / 16 rows, from 0 at frame 0 to 8 at frame 15 (135 / 16). Everything below row 8
    // is cleared, and the ripples are then drawn on row 9.
    img = sunk(img, f * 9 / 16, 8);
    // Ripples where the body meets the water.
    int x0 = 4 + (f & 1);
    for (int x = x0; x < 13; x += 2) img.set(x, 9, Blue);
    return img;
  });
}

std::vector<Indexed> frying(const ArtFile& a) {
  return strip(14, [&](int f) {
    Indexed img = frame(16, 14);
    const int F = 13;
    Pose p;
    p.head = "head_surprised";
    p.fx = 3, p.fy = -8, p.bx = -3, p.by = -8;
    drawPuppet(img, a, 8, F, p);
    if (f >= 6) {  // burnt black-grey, then falling to ash
      // From frame 6 every inked pixel turns grey. From frame 9 the figure also sinks by 2 more
      // rows per frame.
      for (uint8_t& c : img.px)
        if (c) c = Grey;
      if (f >= 9) img = sunk(img, (f - 8) * 2, F);
    }
    // Three flames burn until frame 10, then one. Each flame cycles through the three flame images
    // and rises 0 to 5 rows.
    int flames = f < 10 ? 3 : 1;
    for (int i = 0; i < flames; ++i) {
      std::string name = "flame_" + std::to_string((f + i) % 3);
      int rise = (f * 2 + i * 3) % 6;
      img.paste(a.get(name), 3 + i * 4, F - 3 - rise);
    }
    return img;
  });
}

std::vector<Indexed> ohNo(const ArtFile& a) {
  return strip(16, [&](int f) {
    Indexed img = frame(16, 10);
    Pose p;
    p.head = "head_surprised";
    // The body steps one column sideways and switches legs every two frames.
    p.dx = ((f / 2) & 1) ? 1 : 0;
    p.fx = 2, p.fy = -8, p.bx = -2, p.by = -8;
    p.legs = ((f / 2) & 1) ? "legs_1" : "legs_3";
    drawPuppet(img, a, 8, 9, p);
    return img;
  });
}

std::vector<Indexed> explosion() {
  Indexed img(32, 32);
  // A single 32-by-32 frame centred at (16, 20). Vertical distance is stretched by 1.2, which
  // squashes the core and ring vertically.
  const double cx = 16, cy = 20;
  // A bright core and fragments flung out in every direction.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      double d = std::hypot(x - cx, (y - cy) * 1.2);
      // The ring between radius 3 and 5 keeps the pixels whose hash is not a multiple of 4,
      // roughly three in four.
      if (d < 3) img.set(x, y, Orange);
      else if (d < 5 && (hash(x, y) & 3) != 0) img.set(x, y, Red);
    }
  static const uint8_t colours[] = {Blue, Green, Skin, Red, Orange, Grey, Brown};
  for (int i = 0; i < 44; ++i) {
    // Steps of 137.5 degrees spread the 44 fragments around the centre without lining them up. The
    // radius runs from 6 to 15, and points that land outside the image are clipped.
    double angle = (i * 137.5) * 3.14159265 / 180.0;
    double r = 6 + double(hash(i, 1) % 10);
    int x = int(cx + std::cos(angle) * r);
    int y = int(cy + std::sin(angle) * r * 0.9);
    uint8_t c = colours[hash(i, 2) % 7];
    img.set(x, y, c);
    if (hash(i, 3) & 1) img.set(x + 1, y, c);
  }
  return {img};
}

// An empty frame list gives width 16 and height 0. The plane count comes from the
// gfx::kCreatureImages entry with the same slot, and the last match wins.
CreatureStrip make(int slot, const char* name, std::vector<Indexed> frames) {
  CreatureStrip s;
  s.slot = slot;
  s.name = name;
  s.width = frames.empty() ? 16 : frames[0].width;
  s.height = frames.empty() ? 0 : frames[0].height;
  for (const gfx::CreatureImageSpec& spec : gfx::kCreatureImages)
    if (spec.slot == slot) s.planes = spec.planes;
  s.frames = std::move(frames);
  return s;
}

// With a 16-wide frame, column x goes to column 16 - x, so column 8 stays in place. Column 0 has
// no partner inside the image and is dropped.
std::vector<Indexed> mirror(const std::vector<Indexed>& frames) {
  // Mirrored about the feet column (8), so the feet stay in place.
  std::vector<Indexed> out;
  for (const Indexed& f : frames) {
    Indexed m(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
      for (int x = 1; x < f.width; ++x) m.set(f.width - x, y, f.at(x, y));
    out.push_back(m);
  }
  return out;
}

}  // namespace

std::vector<CreatureStrip> makeCreatureStrips(const ArtFile& a) {
  std::vector<CreatureStrip> s;
  // The frames as painted go to slot left + 1 and the mirrored copy goes to slot left. For
  // example, walking fills slot 1 with the painted frames and slot 0 with the mirrored ones.
  auto pair = [&](int left, const char* name, std::vector<Indexed> right) {
    s.push_back(make(left + 1, name, right));
    s.push_back(make(left, name, mirror(right)));
  };
  pair(0, "walking", walking(a));
  pair(2, "jumping", jumping(a));
  // Digging and the other single-slot animations are stored once, without a mirrored copy.
  s.push_back(make(13, "digging", digging(a)));
  pair(16, "climbing", climbing(a));
  s.push_back(make(31, "drowning", drowning(a)));
  pair(18, "hoisting", hoisting(a));
  pair(4, "building", building(a));
  pair(8, "bashing", bashing(a));
  pair(10, "mining", mining(a));
  pair(24, "falling", falling(a));
  // The umbrella pairs interleave: right opening, right floating, left opening, left floating.
  auto openR = umbrella(a, true), floatR = umbrella(a, false);
  s.push_back(make(21, "opening umbrella", openR));
  s.push_back(make(23, "floating", floatR));
  s.push_back(make(20, "opening umbrella", mirror(openR)));
  s.push_back(make(22, "floating", mirror(floatR)));
  s.push_back(make(27, "splatting", splatting()));
  s.push_back(make(29, "exiting", exiting(a)));
  s.push_back(make(33, "frying", frying(a)));
  s.push_back(make(15, "blocking", blocking(a)));
  pair(6, "shrugging", shrugging(a));
  s.push_back(make(35, "oh no", ohNo(a)));
  s.push_back(make(37, "explosion", explosion()));
  // Two-plane images may only use colours 0..3: fold anything else onto the blue.
  for (CreatureStrip& st : s)
    for (Indexed& f : st.frames)
      for (uint8_t& c : f.px)
        if (c >= (1 << st.planes)) c = Blue;
  return s;
}

// Six digits from 5 down to 0, each drawn in the plain style in an 8-by-8 cell, starting at column
// 2.
std::vector<Indexed> makeCountdownDigits(const GlyphSet& glyphs) {
  std::vector<Indexed> out;
  TextStyle style;
  for (int d = 5; d >= 0; --d) out.push_back(renderGlyph(glyphs, char('0' + d), 8, 8, 2, 0, style));
  return out;
}

// Two images per digit, units first and then tens, so digit d is at indices 2d and 2d + 1. The
// units glyph ends at column 6 and the tens glyph at column 2, both one row down, and the tens
// image for 0 stays blank.
std::vector<Indexed> makeSkillDigits(const ArtFile& digits) {
  std::vector<Indexed> out;
  for (int d = 0; d < 10; ++d) {
    const Indexed& g = digits.get("digit " + std::to_string(d));
    Indexed units(8, 8), tens(8, 8);
    units.paste(g, 7 - g.width, 1);
    if (d != 0) tens.paste(g, 3 - g.width, 1);  // no leading zero
    out.push_back(units);
    out.push_back(tens);
  }
  return out;
}

}  // namespace demo
