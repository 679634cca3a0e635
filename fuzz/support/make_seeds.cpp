// Makes the seed corpus of every fuzz target from a demo program directory:
//   make_seeds DEMODIR OUTDIR
// writes OUTDIR/<target>/<name> files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/dat_archive.h"
#include "platform/files.h"
#include "support/fuzz_support.h"
#include "writers/file_out.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> fileOrEmpty(const fs::path& p) {
  auto bytes = platform::readFile(p.string());
  return bytes ? *bytes : std::vector<uint8_t>();
}

void seed(const fs::path& out, const std::string& target, const std::string& name,
          const std::vector<uint8_t>& bytes) {
  writers::writeBytes((out / target / name).string(), bytes);
}

bool hasExtension(const fs::path& p, const char* ext) {
  std::string e = p.extension().string();
  for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
  return e == ext;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds DEMODIR OUTDIR\n");
    return 2;
  }
  const fs::path demo = argv[1], out = argv[2];
  int n = 0;
  for (const auto& e : fs::recursive_directory_iterator(demo)) {
    if (!e.is_regular_file()) continue;
    const fs::path p = e.path();
    const std::string name = p.filename().string() + "-" + std::to_string(n++);
    const std::vector<uint8_t> bytes = fileOrEmpty(p);
    if (hasExtension(p, ".wav")) seed(out, "effects", name, bytes);
    if (hasExtension(p, ".mod")) seed(out, "module", name, bytes);
    if (p.filename() == "levels.ini") {
      seed(out, "level_pack", name,
           fuzz::joinParts({bytes, fileOrEmpty(p.parent_path() / "levels.sav")}));
    }
    if (!hasExtension(p, ".dat") || p.filename().string().rfind("GROUND", 0) == 0 ||
        p.filename() == "ODDTABLE.DAT")
      continue;
    seed(out, "archive", name, bytes);
    const std::string upper = p.filename().string();
    if (upper.rfind("VGASPEC", 0) == 0) {
      auto archive = archive::DatArchive::fromBytes(bytes);
      if (auto section = archive.fetchSection(0); section && section->size() > 40)
        seed(out, "rle", name, std::vector<uint8_t>(section->begin() + 40, section->end()));
    }
    if (upper.rfind("VGA", 0) != 0 && upper != "main.dat" && upper != "GUI.DAT") {
      // A level file: joined with the pack's set 0, special background and odd table.
      const fs::path dir = p.parent_path();
      for (uint8_t control : {uint8_t(0), uint8_t(1), uint8_t(4 | 8)})
        seed(out, "level_build", name + "-" + std::to_string(control),
             fuzz::joinParts({bytes, fileOrEmpty(dir / "GROUND0O.DAT"), fileOrEmpty(dir / "VGAGR0.DAT"),
                              fileOrEmpty(dir / "VGASPEC0.DAT"), fileOrEmpty(dir / "ODDTABLE.DAT"),
                              {control}}));
    }
  }
  // Settings: the default file, and one cut short.
  std::vector<uint8_t> config(144, 0);
  config[0] = 0x26;
  seed(out, "settings", "full", config);
  seed(out, "settings", "short", std::vector<uint8_t>(config.begin(), config.begin() + 113));
  std::printf("%d files seeded\n", n);
  return 0;
}
