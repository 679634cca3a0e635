// Placeholder until the command is built.
#include <cstdio>

#include "commands.h"

int cmdLevel(const std::vector<std::string>&) {
  std::fprintf(stderr, "wumpkins-data level: not available yet\n");
  return 2;
}
