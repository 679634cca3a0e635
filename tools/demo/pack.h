#pragma once
// The demo level pack: graphics sets, special background, odd table, levels, level
// list and tunes, from data/demo/pack.
#include <string>

namespace demo {

// Writes the pack directory (and its music) under programDir.
bool writePack(const std::string& sourceDir, const std::string& programDir, std::string& error);

// The name of the pack directory under the program directory.
inline constexpr const char* kPackDirName = "demo";

}  // namespace demo
