// Placeholder until the command is built.
#include <cstdio>

#include "commands.h"

int cmdDemo(const std::vector<std::string>&) {
  std::fprintf(stderr, "wumpkins-data demo: not available yet\n");
  return 2;
}
