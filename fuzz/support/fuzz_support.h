#pragma once
// Shared pieces of the fuzz targets: splitting one input into several files, a
// scratch directory, and a window that swallows what the game posts.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fuzz {

// Splits an input made by joinParts back into `count` parts. Each part but the last
// is prefixed by its length (4 bytes, little-endian); the last takes the rest. Missing
// parts are empty, so any input splits.
std::vector<std::span<const uint8_t>> splitParts(const uint8_t* data, size_t size, size_t count);
std::vector<uint8_t> joinParts(const std::vector<std::vector<uint8_t>>& parts);

// A directory of this process's own, ending in '/'.
const std::string& scratchDir();
void writeScratch(const std::string& relativePath, std::span<const uint8_t> bytes);

// A window that does nothing and forgets every posted message.
class NullWindow : public platform::Window {
 public:
  std::string programDirectory() override { return scratchDir(); }
  bool claimSingleInstance(const std::string&, const std::string&) override { return true; }
  bool create(const std::string&, const std::string&, platform::WindowProc) override { return true; }
  void show() override {}
  void destroy() override {}
  void hideTaskBar() override {}
  void clientSize(int& w, int& h) override { w = 320, h = 240; }
  bool changeDisplayOrientation(int) override { return true; }
  void restoreDisplayOrientation() override {}
  void openInput() override {}
  void closeInput() override {}
  void suspendInput() override {}
  void resumeInput() override {}
  void setTimer(uint32_t) override {}
  void killTimer() override {}
  void postMessage(const platform::Message& m) override { posted.push_back(m); }
  void postQuit(int) override {}
  bool getMessage(platform::Message&) override { return false; }
  void dispatch(const platform::Message&) override {}
  void present(const platform::Surface&) override {}
  void messageBox(const std::string&, const std::string&) override {}
  std::vector<platform::Message> posted;
};

}  // namespace fuzz
