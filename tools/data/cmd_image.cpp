// wumpkins-data image: a planar image from an archive section as a PNG strip of its frames.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "archive/dat_archive.h"
#include "commands.h"
#include "gfx/bitmap.h"
#include "gfx/main_data.h"
#include "gfx/palette.h"
#include "platform/bytes.h"
#include "writers/png_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: wumpkins-data image ARCHIVE SECTION OFFSET WIDTH HEIGHT FRAMES PLANES OUT.png "
    "[--stride N] [--palette level|interface]\n";

// Only plain digit strings get through, so a sign, a space or an empty string is refused before
// strtol runs. errno catches values past long's range, and `max` is an inclusive bound: "65536"
// for OFFSET (max 65535) gives nullopt.
std::optional<long> parseCount(const std::string& s, long max) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  errno = 0;
  const long v = std::strtol(s.c_str(), nullptr, 10);
  if (errno || v > max) return std::nullopt;
  return v;
}

}  // namespace

int cmdImage(const std::vector<std::string>& args) {
  if (args.size() < 8) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string& path = args[0];
  const std::string& outPath = args[7];
  const char* names[] = {"SECTION", "OFFSET", "WIDTH", "HEIGHT", "FRAMES", "PLANES"};
  // These are the inclusive maxima for the six numbers, in the same order as `names`. The error
  // message shows each as the range from 0 to its limit.
  const long limits[] = {1L << 20, 65535, 16384, 16384, 16384, 32};
  long v[6];
  for (int i = 0; i < 6; ++i) {
    const auto n = parseCount(args[size_t(i) + 1], limits[i]);
    if (!n) {
      std::fprintf(stderr, "wumpkins-data image: %s must be a number from 0 to %ld, not '%s'\n", names[i],
                   limits[i], args[size_t(i) + 1].c_str());
      return 2;
    }
    v[i] = *n;
  }
  const long width = v[2], height = v[3], frames = v[4], planes = v[5];
  // parseCount lets zero through, so zero width, height and frames are refused here. The frames
  // sit side by side in one strip, so their total width is bounded: width 320 with 51 frames is
  // 16320 and passes, while 52 frames is 16640 and is refused.
  if (width == 0 || width % 8 != 0 || height == 0 || frames == 0 || width * frames > 16384) {
    std::fprintf(stderr,
                 "wumpkins-data image: WIDTH must be a multiple of 8, HEIGHT and FRAMES positive, "
                 "and WIDTH x FRAMES at most 16384\n");
    return 2;
  }
  long stride = 0;
  bool interfacePalette = false;
  // Flags come only after the eight positionals and each takes the next argument. A flag given
  // last without its value falls to the unexpected-argument error. A stride left at 0 is passed to
  // buildBitmap as 0.
  for (size_t i = 8; i < args.size(); ++i) {
    if (args[i] == "--stride" && i + 1 < args.size()) {
      const auto n = parseCount(args[++i], 1L << 24);
      if (!n) {
        std::fprintf(stderr, "wumpkins-data image: bad --stride '%s'\n", args[i].c_str());
        return 2;
      }
      stride = *n;
    } else if (args[i] == "--palette" && i + 1 < args.size()) {
      const std::string& p = args[++i];
      if (p != "level" && p != "interface") {
        std::fprintf(stderr, "wumpkins-data image: --palette is level or interface, not '%s'\n", p.c_str());
        return 2;
      }
      interfacePalette = p == "interface";
    } else {
      std::fprintf(stderr, "wumpkins-data image: unexpected argument '%s'\n%s", args[i].c_str(), kUsage);
      return 2;
    }
  }

  archive::DatArchive dat(path);
  if (!dat.isOpen()) {
    std::fprintf(stderr, "%s: cannot read the file\n", path.c_str());
    return 1;
  }
  const auto section = dat.fetchSection(unsigned(v[0]));
  if (!section) {
    std::fprintf(stderr, "%s: section %ld is missing or damaged\n", path.c_str(), v[0]);
    return 1;
  }
  // An offset equal to the section size is refused too, so at least one byte follows it.
  if (size_t(v[1]) >= section->size()) {
    std::fprintf(stderr, "%s: offset %ld lies past the end of section %ld (%zu bytes)\n", path.c_str(), v[1],
                 v[0], section->size());
    return 1;
  }
  // The interface palette as the small digit images use it: colour 0 transparent.
  gfx::Palette16 interface = gfx::kInterfacePalette;
  interface[0] = 0x0000;
  // The palettes are reset before the build. For --palette interface, the local palette is made
  // current only while buildBitmap runs. It is cleared right after, because the current-palette
  // pointer would otherwise point at this local.
  gfx::resetPalettes();
  if (interfacePalette) gfx::setCurrentPalette(&interface);
  auto bmp = gfx::buildBitmap(platform::tail(*section, size_t(v[1])), int(width), int(height), int(frames),
                              int(planes), int(stride));
  gfx::setCurrentPalette(nullptr);
  // The strip is width × frames pixels wide and height pixels tall, which is the size the error
  // message reports.
  if (!bmp || !bmp->surface) {
    std::fprintf(stderr, "%s: cannot make a %ld x %ld image\n", outPath.c_str(), width * frames, height);
    return 1;
  }
  if (!writers::writeSurfacePng(outPath, *bmp->surface)) {
    std::fprintf(stderr, "%s: cannot write\n", outPath.c_str());
    return 1;
  }
  return 0;
}
