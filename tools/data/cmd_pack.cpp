// wumpkins-data pack: one compressed section per input file, in order.
#include <cstdio>

#include "commands.h"
#include "platform/files.h"
#include "writers/archive_writer.h"
#include "writers/file_out.h"

// Every input is read and packed before anything is written. An unreadable, oversized or
// incompressible input returns 1 without calling writeBytes. Sections follow the order of the
// arguments.
int cmdPack(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: wumpkins-data pack OUTFILE FILE...\n");
    return 2;
  }
  std::vector<std::vector<uint8_t>> sections;
  for (size_t i = 1; i < args.size(); ++i) {
    const auto data = platform::readFile(args[i]);
    if (!data) {
      std::fprintf(stderr, "%s: cannot read the file\n", args[i].c_str());
      return 1;
    }
    // Inputs above 65535 bytes are refused before packing.
    if (data->size() > 0xFFFF) {
      std::fprintf(stderr, "%s: %zu bytes; a section holds at most 65535\n", args[i].c_str(), data->size());
      return 1;
    }
    sections.push_back(writers::packSection(*data));
    // packSection returns an empty result for an input whose packed form does not fit; this is
    // what the message reports.
    if (sections.back().empty()) {
      std::fprintf(stderr, "%s: does not compress below the 65535-byte section limit\n", args[i].c_str());
      return 1;
    }
  }
  if (!writers::writeBytes(args[0], writers::writeArchive(sections))) {
    std::fprintf(stderr, "%s: cannot write\n", args[0].c_str());
    return 1;
  }
  return 0;
}
