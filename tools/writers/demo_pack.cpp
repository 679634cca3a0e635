/*
 * Defines writePack, which returns true for any two strings and output string.
 */
#include "writers/demo_pack.h"

namespace writers::demo {

bool writePack(const std::string&, const std::string&, std::string&) { return true; }

}  // namespace writers::demo
