#pragma once
// Scratch directories for tests, benchmarks and fuzzers. CTest runs tests side by
// side, so nothing that writes files may use a fixed name: every directory here is
// made by mkdtemp under the system's temporary directory, a name no other test or
// process has, and a Dir removes its directory and everything in it when it goes.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace scratch {

// Creates a new empty directory named after `label` (letters, digits, '_' and '-'
// only) and returns it. Throws when none can be made: a test must not go on to
// write somewhere else.
inline std::filesystem::path makeDir(const std::string& label) {
  std::string tmpl = (std::filesystem::temp_directory_path() / ("wk_" + label + "_XXXXXX")).string();
  if (!mkdtemp(tmpl.data()))
    throw std::filesystem::filesystem_error("cannot make a scratch directory", tmpl,
                                            std::error_code(errno, std::generic_category()));
  return tmpl;
}

class Dir {
 public:
  explicit Dir(const std::string& label) : root_(makeDir(label)) {}
  ~Dir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;

  // Empties the directory, for a test that goes through several cases in one.
  void clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(root_))
      std::filesystem::remove_all(entry.path());
  }

  const std::filesystem::path& root() const { return root_; }
  // With its trailing separator, as the game keeps directories.
  std::string path() const { return root_.string() + "/"; }
  std::string operator/(const std::string& name) const { return path() + name; }

 private:
  std::filesystem::path root_;
};

}  // namespace scratch
