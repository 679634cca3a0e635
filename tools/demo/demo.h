#pragma once
// The demo program directory: our own creature art, interface pictures and fonts,
// synthesised sound effects, tunes and a level pack, all made from the readable
// sources in data/demo/ by the writers of this library.
#include <string>

namespace demo {

struct DemoOptions {
  std::string sourceDir;  // data/demo of the repository
  std::string outDir;     // the program directory to write
  std::string sheetsDir;  // contact sheets (PNG) of every image; empty: none
};

// data/demo of the source tree this library was built from.
std::string defaultDemoSourceDir();

// Writes the whole directory. False with a message in error on failure.
bool writeDemo(const DemoOptions& options, std::string& error);

}  // namespace demo
