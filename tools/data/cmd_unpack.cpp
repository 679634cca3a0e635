// wumpkins-data unpack: every section of an archive into OUTDIR/<n>.bin.
#include <cstdio>
#include <filesystem>

#include "archive/dat_archive.h"
#include "commands.h"
#include "platform/files.h"
#include "writers/file_out.h"

int cmdUnpack(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: wumpkins-data unpack ARCHIVE OUTDIR\n");
    return 2;
  }
  const std::string& path = args[0];
  const std::string& outDir = args[1];
  const auto file = platform::readFile(path);
  if (!file) {
    std::fprintf(stderr, "%s: cannot read the file\n", path.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  std::vector<uint8_t> out;
  size_t offset = 0;
  // n numbers the output files 0.bin, 1.bin and so on. The loop ends only at the end of the
  // archive or at the first bad section.
  for (unsigned n = 0;; ++n) {
    // The same buffer is handed to readSection for every section.
    const archive::SectionReport r = archive::readSection(*file, offset, out);
    if (r.error == archive::SectionError::EndOfArchive) break;
    if (r.error != archive::SectionError::None) {
      std::fprintf(stderr, "%s: section %u at offset %zu: %s\n", path.c_str(), n, offset,
                   archive::describe(r.error));
      return 1;
    }
    const std::string name = outDir + "/" + std::to_string(n) + ".bin";
    if (!writers::writeBytes(name, out)) {
      std::fprintf(stderr, "%s: cannot write\n", name.c_str());
      return 1;
    }
    // The next section starts right after this one. The offset in the error message is therefore
    // the start of the failing section.
    offset += r.sectionSize;
  }
  return 0;
}
