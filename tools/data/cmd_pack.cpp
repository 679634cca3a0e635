// Placeholder until the command is built.
#include <cstdio>

#include "commands.h"

int cmdPack(const std::vector<std::string>&) {
  std::fprintf(stderr, "wumpkins-data pack: not available yet\n");
  return 2;
}
