// Makes the seed corpus of every fuzz target from a demo program directory:
//   make_seeds DEMODIR OUTDIR
// writes OUTDIR/<target>/<name> files.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/dat_archive.h"
#include "level/level_record.h"
#include "platform/files.h"
#include "screens/input.h"
#include "screens/settings.h"
#include "shell/shell.h"
#include "support/fuzz_support.h"
#include "support/scratch.h"
#include "writers/file_out.h"
#include "writers/levels_sav_writer.h"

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
      // A level file: each section joined with the set and special background it names
      // and the pack's odd table; a few of them also take an odd-table record.
      const fs::path dir = p.parent_path();
      auto archive = archive::DatArchive::fromBytes(bytes);
      for (unsigned section = 0; section < 256; ++section) {
        auto record = archive.fetchSection(section);
        if (!record) break;
        const level::LevelRecord r = level::parseLevelRecord(*record);
        const std::string set = std::to_string(r.graphicsSet);
        const std::string special = std::to_string(r.specialBackground ? r.specialBackground - 1 : 0);
        const uint8_t odd = section % 4 == 1 ? 0 : 0xFF;
        seed(out, "level_build", name + "-" + std::to_string(section),
             fuzz::joinParts({bytes, fileOrEmpty(dir / ("GROUND" + set + "O.DAT")),
                              fileOrEmpty(dir / ("VGAGR" + set + ".DAT")),
                              r.specialBackground ? fileOrEmpty(dir / ("VGASPEC" + special + ".DAT"))
                                                  : std::vector<uint8_t>(),
                              fileOrEmpty(dir / "ODDTABLE.DAT"), {uint8_t(section), odd}}));
      }
    }
  }
  // A pack with progress: the demo's list with a levels.sav made by our writer.
  for (const auto& e : fs::recursive_directory_iterator(demo)) {
    if (e.path().filename() != "levels.ini") continue;
    seed(out, "level_pack", "with-progress",
         fuzz::joinParts({fileOrEmpty(e.path()),
                          writers::levelsSavBytes({{100, 30}, {55, 120}, {0, 0}, {100, 7}})}));
    break;
  }
  // Settings: the file the game writes with its defaults, and one cut short.
  const scratch::Dir settingsDir("seeds");
  shell::resetProcessState();
  if (screens::saveSettings(settingsDir.path())) {
    const std::vector<uint8_t> config = fileOrEmpty(settingsDir / "config.sav");
    seed(out, "settings", "defaults", config);
    seed(out, "settings", "keys-only",
         std::vector<uint8_t>(config.begin(), config.begin() + std::min<size_t>(config.size(), 112)));
  }
  // Sessions: open the first level and play it with the panel and the keys.
  {
    auto event = [](std::vector<uint8_t>& in, int step, int kind, int a, int b, int c) {
      in.insert(in.end(), {uint8_t(step), uint8_t(kind), uint8_t(a), uint8_t(b), uint8_t(c), 0});
    };
    auto tap = [&](std::vector<uint8_t>& in, int step, int x, int y) {
      event(in, step, 2, x % 256, x / 256, y);
      event(in, 0, 4, x % 256, x / 256, y);
    };
    auto key = [&](std::vector<uint8_t>& in, int step, int action) {
      event(in, step, 0, fuzz::sessionActionKey(action) - 0x30, 0, 0);
      event(in, 1, 1, fuzz::sessionActionKey(action) - 0x30, 0, 0);
    };
    std::vector<uint8_t> play = {uint8_t(1200 % 256), uint8_t(1200 / 256)};
    tap(play, 1, 260, 140);  // PLAY on the menu
    tap(play, 2, 200, 100);  // leave the preview
    tap(play, 7, 175, 170);  // Builder
    tap(play, 7, 100, 120);  // on the level
    key(play, 5, screens::FastForward);
    key(play, 7, screens::Store);
    tap(play, 7, 310, 170);  // nuke, twice
    tap(play, 2, 310, 170);
    key(play, 7, screens::ExitAction);
    key(play, 4, screens::Reload);
    seed(out, "session", "play", play);

    // The menu: groups, rows, the record column, the thumb dragged, the wheel; then a
    // level through its preview, played fast to its results and left by NEXT.
    std::vector<uint8_t> menu = {uint8_t(600 % 256), uint8_t(600 / 256)};
    tap(menu, 2, 20, 95);    // next group
    tap(menu, 2, 20, 110);   // previous group
    tap(menu, 2, 95, 28);    // next pack (none: the list is reset)
    tap(menu, 2, 50, 151);   // second row
    tap(menu, 2, 160, 125);  // best times
    event(menu, 2, 2, 210, 0, 150);  // the thumb, held and dragged down
    event(menu, 1, 3, 210, 0, 224);
    event(menu, 1, 4, 210, 0, 224);
    event(menu, 2, 6, 0, 0, 0);  // wheel up four, then down four
    event(menu, 1, 6, 8, 0, 0);
    tap(menu, 2, 260, 140);  // PLAY
    tap(menu, 3, 200, 100);  // and again on the preview
    tap(menu, 3, 285, 170);  // fast forward
    key(menu, 7, screens::NavRight);
    seed(out, "session", "menu", menu);

    // The options: the key list scrolled, a row bound to a key and another unbound, the
    // sliders dragged, switches flipped, accepted; opened again, a capture cancelled by
    // a tap, then cancelled.
    std::vector<uint8_t> options = {uint8_t(200 % 256), uint8_t(200 / 256)};
    tap(options, 2, 260, 175);         // OPTIONS
    event(options, 2, 2, 140, 0, 50);  // the key list's thumb, dragged down
    event(options, 1, 3, 140, 0, 230);
    event(options, 1, 4, 140, 0, 230);
    tap(options, 2, 50, 100);  // a row
    tap(options, 1, 50, 140);  // bind it ...
    key(options, 2, screens::Select);  // ... to a key
    tap(options, 2, 100, 140);         // unbind it
    event(options, 2, 2, 95, 0, 170);  // effect volume, held and dragged
    event(options, 1, 3, 0, 0, 170);
    event(options, 1, 4, 0, 0, 170);
    event(options, 2, 2, 230, 0, 112);  // fall height
    event(options, 1, 3, 255, 0, 112);
    event(options, 1, 4, 255, 0, 112);
    tap(options, 2, 230, 138);  // show all levels
    tap(options, 1, 230, 150);  // require order
    tap(options, 1, 230, 125);  // turn the display
    tap(options, 2, 80, 220);   // accept
    tap(options, 3, 260, 175);  // OPTIONS again
    tap(options, 2, 50, 140);   // bind, then a tap cancels
    tap(options, 2, 200, 20);
    tap(options, 2, 250, 220);  // cancel
    seed(out, "session", "options", options);
  }
  std::printf("%d files seeded\n", n);
  return 0;
}
