// Placeholder until the command is built.
#include <cstdio>

#include "commands.h"

int cmdImage(const std::vector<std::string>&) {
  std::fprintf(stderr, "wumpkins-data image: not available yet\n");
  return 2;
}
