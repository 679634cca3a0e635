// Placeholder until the level view is drawn.
#include "frames.h"

bool writeLevelFrame(level::Level&, const std::string&, unsigned) { return false; }
