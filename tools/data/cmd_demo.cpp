// wumpkins-data demo OUTDIR [--sheets DIR] [--source DIR]
#include <cstdio>

#include "commands.h"
#include "demo/demo.h"

// The source directory starts as the demo's own and --source replaces it. The first argument not
// beginning with "--" becomes OUTDIR. A second such argument, a flag given last with no value, or
// any other flag prints the usage and returns 2.
int cmdDemo(const std::vector<std::string>& args) {
  demo::DemoOptions options;
  options.sourceDir = demo::defaultDemoSourceDir();
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "--sheets" || args[i] == "--source") && i + 1 < args.size()) {
      (args[i] == "--sheets" ? options.sheetsDir : options.sourceDir) = args[i + 1];
      ++i;
    } else if (options.outDir.empty() && args[i].rfind("--", 0) != 0) {
      options.outDir = args[i];
    } else {
      std::fprintf(stderr, "usage: wumpkins-data demo OUTDIR [--sheets DIR] [--source DIR]\n");
      return 2;
    }
  }
  if (options.outDir.empty()) {
    std::fprintf(stderr, "usage: wumpkins-data demo OUTDIR [--sheets DIR] [--source DIR]\n");
    return 2;
  }
  std::string error;
  // Status 1 is kept for a failed write and comes with writeDemo's reason; status 2 means the
  // arguments were wrong.
  if (!demo::writeDemo(options, error)) {
    std::fprintf(stderr, "wumpkins-data demo: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
