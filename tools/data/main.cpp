// wumpkins-data: looks inside and makes the game's data files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"

namespace {

// Pairs a command name with its handler and the line shown for it in the usage text.
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
  const char* usage;
};

// The order here is the order in which the usage lists the commands.
const Command kCommands[] = {
    {"unpack", cmdUnpack, "unpack ARCHIVE OUTDIR"},
    {"pack", cmdPack, "pack OUTFILE FILE..."},
    {"info", cmdInfo, "info ARCHIVE"},
    {"image", cmdImage,
     "image ARCHIVE SECTION OFFSET WIDTH HEIGHT FRAMES PLANES OUT.png [--stride N] "
     "[--palette level|interface]"},
    {"level", cmdLevel,
     "level LEVELFILE SECTION [--odd-table INDEX] [--music TRACK] --out DIR"},
    {"play", cmdPlay,
     "play LEVELFILE SECTION --main MAINDAT [--odd-table INDEX] [--actions ACTIONS.json] "
     "[--max-ticks N] [--fatal-fall H] [--pick D] [--no-priority] [--frames DIR --every K] "
     "--trace OUT.jsonl"},
    {"session", cmdSession,
     "session GAMEDIR --input EVENTS.json --frames N --trace OUT.jsonl "
     "[--shots DIR --shot-every K]"},
    {"demo", cmdDemo, "demo OUTDIR [--sheets DIR]"},
    {"record", cmdRecord, "record GAMEDIR --source DIR --out DIR"},
};

void usage() {
  std::fprintf(stderr, "usage: wumpkins-data COMMAND ARGS...\n");
  for (const Command& c : kCommands) std::fprintf(stderr, "  wumpkins-data %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
  // With no command at all, the usage is printed and the exit code is 2, the same code used for
  // bad arguments.
  if (argc < 2) {
    usage();
    return 2;
  }
  for (const Command& c : kCommands) {
    // The handler gets only the arguments after the command name, and its return value becomes the
    // process exit code.
    if (std::strcmp(argv[1], c.name) == 0) return c.run(std::vector<std::string>(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "wumpkins-data: unknown command '%s'\n", argv[1]);
  usage();
  return 2;
}
