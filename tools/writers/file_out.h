#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

// Writes bytes to path, creating missing parent directories. False on failure.
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace writers
