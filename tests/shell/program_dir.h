#pragma once
// A temporary program directory for the shell's tests: optionally a level pack,
// "main.dat" and "GUI.DAT", all made by our writers. Removed with the object.
#include <filesystem>
#include <string>

#include "support/scratch.h"
#include "writers/file_out.h"
#include "writers/gui_dat_writer.h"
#include "writers/levels_ini_writer.h"
#include "writers/main_dat_writer.h"

namespace testdir {

struct ProgramDir : scratch::Dir {
  ProgramDir() : scratch::Dir("shell") {}

  bool addPack(const std::string& sub = "pack", const std::string& title = "TEST PACK") {
    writers::LevelsIni ini;
    ini.title = title;
    ini.groups.push_back({"Easy", {{"First", "level000.dat", 0u, 1u, std::nullopt}}});
    return writers::writeLevelsIni(path() + sub + "/levels.ini", ini);
  }
  // Made once per test program: packing the archives is the slow part.
  static const std::vector<uint8_t>& mainDat() {
    static const std::vector<uint8_t> bytes = writers::mainDatBytes(writers::blankMainDatImages(1));
    return bytes;
  }
  // The menu background in colour number 5, so a test can find it on screen.
  static const std::vector<uint8_t>& guiDat() {
    static const std::vector<uint8_t> bytes = [] {
      writers::GuiDatImages images = writers::blankGuiDatImages(1);
      images.menuBackground = writers::blankGuiDatImages(5).menuBackground;
      return writers::guiDatBytes(images);
    }();
    return bytes;
  }
  bool addMainDat(const std::string& name = "main.dat") {
    return writers::writeBytes(path() + name, mainDat());
  }
  bool addGuiDat(const std::string& name = "GUI.DAT") {
    return writers::writeBytes(path() + name, guiDat());
  }
  bool addEverything() { return addPack() && addMainDat() && addGuiDat(); }
};

}  // namespace testdir
