// The game's executable: the program on the real machine.
#include "platform/sdl/sdl_main.h"
#include "shell/shell.h"

int main() { return platform::runOnSdl(shell::programEntry); }
