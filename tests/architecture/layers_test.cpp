// The folders of src/ form one-way layers: a folder includes only folders below it.
// Data flows up through return values, never by reaching up (docs/ARCHITECTURE.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder and the folders it may include (besides itself).
const std::map<std::string, std::set<std::string>> kMayUse = {
    {"platform", {}},
    {"archive", {"platform"}},
    {"audio", {"platform"}},
    {"gfx", {"platform", "archive", "audio"}},
    {"level", {"platform", "archive", "audio", "gfx"}},
    {"sim", {"platform", "archive", "audio", "gfx", "level"}},
    {"packs", {"platform", "archive", "audio", "gfx", "level"}},
    {"screens", {"platform", "archive", "audio", "gfx", "level", "sim", "packs"}},
    {"shell", {"platform", "archive", "audio", "gfx", "level", "sim", "packs", "screens"}},
};

// A file's path and full text, so the check can run on files read from disk and on literal cases
// alike.
struct SourceFile {
  std::string path;  // relative to src/, with '/'
  std::string text;
};

// Every broken rule, one line each: an include of a folder that may not be used, an
// SDL header outside platform/sdl, or a folder the layers do not know.
std::vector<std::string> violations(const std::vector<SourceFile>& files) {
  // Group 1 holds the opening delimiter and group 2 the included path; spaces are allowed before
  // and after the '#', so "  #  include" is matched too.
  static const std::regex include(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re");
  std::vector<std::string> found;
  for (const SourceFile& f : files) {
    // The text before the first slash; for a file directly in src/, find gives npos and the whole
    // name becomes the folder, which then counts as unknown.
    const std::string folder = f.path.substr(0, f.path.find('/'));
    const auto rule = kMayUse.find(folder);
    if (rule == kMayUse.end()) {
      found.push_back(f.path + ": folder '" + folder + "' has no place in the layers");
      continue;
    }
    // rfind at position 0 is a prefix test.
    const bool sdlFolder = f.path.rfind("platform/sdl/", 0) == 0;
    std::istringstream lines(f.text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[2];
      const std::string where = f.path + ":" + std::to_string(number) + ": ";
      // Angle-bracket includes are checked only for an SDL prefix; every other system header
      // passes.
      if (m[1] == "<") {
        if (!sdlFolder && target.rfind("SDL", 0) == 0)
          found.push_back(where + "SDL is included only in platform/sdl");
        continue;
      }
      const size_t slash = target.find('/');
      // A quoted path without a slash, such as "wumpkin.h", names no folder and is not checked.
      if (slash == std::string::npos) continue;
      const std::string used = target.substr(0, slash);
      // Includes within the file's own folder pass, as do includes of a folder the table does not
      // know; only known foreign folders are checked against the rule.
      if (used == folder || !kMayUse.count(used)) continue;
      if (!rule->second.count(used)) found.push_back(where + folder + " may not include " + target);
    }
  }
  return found;
}

std::vector<SourceFile> sourceTree() {
  // The tree is read from the src folder under the WK_SOURCE_DIR path, which the build must
  // define.
  const fs::path src = fs::path(WK_SOURCE_DIR) / "src";
  std::vector<SourceFile> files;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    // Read in binary so the text arrives unchanged; getline later splits it on '\n'.
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // generic_string gives '/' separators on every platform, which the folder split relies on.
    files.push_back({fs::relative(e.path(), src).generic_string(), text.str()});
  }
  return files;
}

TEST(Layers, TheSourceTreeKeepsItsLayers) {
  const std::vector<SourceFile> files = sourceTree();
  // A wrong or empty source path would otherwise find no files and pass with no violations.
  ASSERT_GT(files.size(), 40u);
  for (const std::string& v : violations(files)) ADD_FAILURE() << v;
}

TEST(Layers, TheCheckFindsEveryKindOfBrokenRule) {
  struct Case {
    SourceFile file;
    size_t expected;
  };
  // Each case gives one file and how many violations it must yield; shell/main.cpp including
  // platform/sdl passes because only the top folder, platform, is checked.
  const Case cases[] = {
      {{"gfx/a.cpp", "#include \"gfx/b.h\"\n#include \"archive/dat_archive.h\"\n"}, 0},
      {{"gfx/a.cpp", "#include \"screens/scroll_bar.h\"\n"}, 1},
      {{"sim/a.cpp", "  #  include \"packs/packs.h\"\n"}, 1},
      {{"packs/a.cpp", "#include \"sim/sim.h\"\n"}, 1},
      {{"screens/a.cpp", "#include \"shell/shell.h\"\n#include \"sim/sim.h\"\n"}, 1},
      {{"platform/a.cpp", "#include \"level/level.h\"\n"}, 1},
      {{"shell/main.cpp", "#include \"platform/sdl/sdl_main.h\"\n"}, 0},
      {{"shell/a.cpp", "#include <SDL.h>\n"}, 1},
      {{"platform/sdl/a.cpp", "#include <SDL.h>\n"}, 0},
      {{"newthing/a.cpp", "\n"}, 1},
      {{"level/a.cpp", "#include <vector>\n#include \"wumpkin.h\"\n"}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(violations({c.file}).size(), c.expected) << c.file.path << "\n" << c.file.text;
}

}  // namespace
