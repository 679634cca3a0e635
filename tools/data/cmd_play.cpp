// Placeholder until the command is built.
#include <cstdio>

#include "commands.h"

int cmdPlay(const std::vector<std::string>&) {
  std::fprintf(stderr, "wumpkins-data play: not available yet\n");
  return 2;
}
