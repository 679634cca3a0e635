// Placeholder until the command is built.
#include <cstdio>

#include "commands.h"

int cmdUnpack(const std::vector<std::string>&) {
  std::fprintf(stderr, "wumpkins-data unpack: not available yet\n");
  return 2;
}
