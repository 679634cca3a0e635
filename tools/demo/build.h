#pragma once
// The demo's images in memory, and their hand-over to the main.dat and GUI.DAT writers.
#include <string>
#include <vector>

#include "demo/creatures.h"
#include "demo/gui.h"
#include "writers/gui_dat_writer.h"
#include "writers/main_dat_writer.h"

namespace demo {

struct DemoImages {
  std::vector<CreatureStrip> creatures;
  std::vector<Indexed> countdownDigits;
  std::vector<Indexed> skillDigits;
  GuiArt gui;
};

// Reads the art sources under sourceDir/art; throws std::runtime_error on a bad source.
DemoImages makeDemoImages(const std::string& sourceDir);
writers::MainDatImages mainDatImages(const DemoImages& images);
writers::GuiDatImages guiDatImages(const DemoImages& images);

}  // namespace demo
