// Placeholder until the command is built.
#include <cstdio>

#include "commands.h"

int cmdInfo(const std::vector<std::string>&) {
  std::fprintf(stderr, "wumpkins-data info: not available yet\n");
  return 2;
}
