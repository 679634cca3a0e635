#pragma once
// PNG contact sheets of every demo image, for people to look at.
#include <string>

#include "demo/build.h"

namespace demo {

// programDir holds the written demo (the levels are built from it).
bool writeSheets(const DemoImages& images, const std::string& programDir, const std::string& sheetsDir,
                 std::string& error);

}  // namespace demo
