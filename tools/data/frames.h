#pragma once
#include <string>

#include "level/level.h"

// Writes dir + the call number in six digits + ".png": the whole level drawn by
// drawLevelView at scroll positions 0, 320, 640, 960 and 1280, joined into one
// 1600 by 160 picture. False when the file cannot be written.
bool writeLevelFrame(level::Level& level, const std::string& dir, unsigned callNumber);
