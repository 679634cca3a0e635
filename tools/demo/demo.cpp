/*
 * Builds the demo program directory from the readable sources. It loads four art files and turns
 * them into creature strips, digit sets and interface art. It then repacks those images into the
 * frame and glyph structures that the main.dat and GUI.DAT writers take. writeDemo runs the steps
 * in a fixed order: images, main.dat, GUI.DAT, sounds, pack, then optional contact sheets. It
 * stops at the first failure and turns any thrown exception into the error message.
 */
#include "demo/demo.h"

#include <filesystem>
#include <stdexcept>

#include "demo/art.h"
#include "demo/build.h"
#include "demo/pack.h"
#include "demo/sheets.h"
#include "demo/sound.h"

namespace demo {

using namespace writers;  // the demo is made of the writers' formats
namespace fs = std::filesystem;

// The result follows the path the compiler recorded for this file, so a relative __FILE__ gives a
// relative directory.
std::string defaultDemoSourceDir() {
  // This file lies in tools/demo of the source tree; the sources are in data/demo.
  fs::path here = fs::path(__FILE__).parent_path();
  return (here / ".." / ".." / "data" / "demo").lexically_normal().string();
}

// Width and height come from the first frame only; an empty list leaves them as IndexedFrames sets
// them and adds no frames.
IndexedFrames toFrames(const std::vector<Indexed>& frames) {
  IndexedFrames out;
  if (!frames.empty()) {
    out.width = frames[0].width;
    out.height = frames[0].height;
  }
  for (const Indexed& f : frames) out.frames.push_back(f.px);
  return out;
}

std::vector<std::vector<uint8_t>> toGlyphs(const std::vector<Indexed>& glyphs) {
  std::vector<std::vector<uint8_t>> out;
  for (const Indexed& g : glyphs) out.push_back(g.px);
  return out;
}

DemoImages makeDemoImages(const std::string& sourceDir) {
  std::string error;
  // Every load shares one error string and throws its message on failure, which writeDemo catches
  // and reports.
  auto load = [&](const std::string& name) {
    auto art = loadArt(sourceDir + "/art/" + name, error);
    if (!art) throw std::runtime_error(error);
    return *art;
  };
  ArtFile creature = load("creature.txt");
  ArtFile font = load("font.txt");
  ArtFile digits = load("digits.txt");
  ArtFile icons = load("icons.txt");
  GlyphSet glyphs = glyphsFrom(font);

  DemoImages images;
  images.creatures = makeCreatureStrips(creature);
  images.countdownDigits = makeCountdownDigits(glyphs);
  images.skillDigits = makeSkillDigits(digits);
  // The mascot is frame 0 of the strip with slot 23; if no strip has that slot, the default
  // Indexed is passed on.
  Indexed mascot;
  for (const CreatureStrip& s : images.creatures)
    if (s.slot == 23) mascot = s.frames[0];
  images.gui = makeGuiArt(glyphs, icons, mascot);
  return images;
}

MainDatImages mainDatImages(const DemoImages& images) {
  MainDatImages m;
  // Each strip is stored at its slot number, so a later strip with the same slot replaces an
  // earlier one.
  for (const CreatureStrip& s : images.creatures) m.creatures[size_t(s.slot)] = toFrames(s.frames);
  m.countdownDigits = toFrames(images.countdownDigits);
  m.skillDigits = toFrames(images.skillDigits);
  m.statusGlyphs = toGlyphs(images.gui.statusGlyphs);
  return m;
}

GuiDatImages guiDatImages(const DemoImages& images) {
  const GuiArt& g = images.gui;
  GuiDatImages out;
  // Single pictures are wrapped in one-element lists to become one-frame IndexedFrames.
  out.menuBackground = toFrames({g.menuBackground});
  out.keyBindingBackground = toFrames({g.keyBindingBackground});
  out.backgroundTile = toFrames({g.backgroundTile});
  out.panel = toFrames({g.panel});
  out.marker = toFrames(g.marker);
  out.largeGlyphs = toGlyphs(g.largeGlyphs);
  out.smallGlyphs = toGlyphs(g.smallGlyphs);
  out.mediumGlyphs = toGlyphs(g.mediumGlyphs);
  return out;
}

bool writeDemo(const DemoOptions& options, std::string& error) {
  try {
    // The trailing slash lets each file name be appended directly.
    const std::string out = options.outDir + "/";
    DemoImages images = makeDemoImages(options.sourceDir);
    if (!writeMainDat(out + "main.dat", mainDatImages(images))) {
      error = "cannot write " + out + "main.dat (an image has the wrong size?)";
      return false;
    }
    if (!writeGuiDat(out + "GUI.DAT", guiDatImages(images))) {
      error = "cannot write " + out + "GUI.DAT (an image has the wrong size?)";
      return false;
    }
    if (!writeSounds(options.sourceDir, out + "sounds", error)) return false;
    if (!writePack(options.sourceDir, out, error)) return false;
    // Contact sheets are written only when a sheets directory is given.
    if (!options.sheetsDir.empty() && !writeSheets(images, out, options.sheetsDir, error))
      return false;
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace demo
