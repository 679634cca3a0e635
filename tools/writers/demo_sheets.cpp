/*
 * Defines writeSheets, which returns true for any images and strings it receives.
 */
#include "writers/demo_sheets.h"

namespace writers::demo {

bool writeSheets(const DemoImages&, const std::string&, const std::string&, std::string&) { return true; }

}  // namespace writers::demo
