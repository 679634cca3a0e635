#pragma once
// Our tunes, written as text patterns (data/demo/pack/music/track<n>.txt) and turned
// into four-channel modules.
#include <string>
#include <string_view>

#include "writers/mod_writer.h"

namespace demo {

// Throws std::runtime_error naming the line on a bad tune.
writers::ModSong parseTune(std::string_view text);

}  // namespace demo
