#pragma once
// Files as the game sees them. Paths are UTF-8 with '/' separators (a '\\' in a
// path from a data file counts as a separator too). Opening resolves every path
// component case-insensitively when the exact name does not exist, because DOS
// data often comes in capitals ("main.dat" must find MAIN.DAT).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The existing path that names the same file, matching components without regard
// to case where needed; nullopt when no such file or directory exists.
std::optional<std::string> resolvePath(const std::string& path);

// The whole file, or nullopt when it cannot be opened or read. Files above
// maxBytes are refused so that a damaged or hostile file cannot exhaust memory.
std::optional<std::vector<uint8_t>> readFile(const std::string& path, size_t maxBytes = 64u << 20);

// Writes the file through a temporary file in the same directory and renames it
// over the old one, so a failed or interrupted write leaves the previous file intact.
bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);

struct DirEntry {
  std::string name;
  bool isDirectory = false;
};
// The entries of a directory (never "." or ".."), in the order the system reports them.
std::vector<DirEntry> listDirectory(const std::string& dir);

// Fault injection for tests: the next write fails after this many bytes (-1 = never).
struct FileFaults {
  long failWriteAfterBytes = -1;
};
FileFaults& fileFaults();

}  // namespace platform
