// wumpkins-data info: sizes and checksum of every section of an archive.
#include <cstdio>

#include "archive/dat_archive.h"
#include "commands.h"
#include "platform/files.h"

// The whole file is read, then its sections are walked back to back from offset 0, printing one
// table row each. `out` is reused as readSection's unpacking buffer for every section.
int cmdInfo(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: wumpkins-data info ARCHIVE\n");
    return 2;
  }
  const std::string& path = args[0];
  const auto file = platform::readFile(path);
  if (!file) {
    std::fprintf(stderr, "%s: cannot read the file\n", path.c_str());
    return 1;
  }
  std::vector<uint8_t> out;
  size_t offset = 0;
  int status = 0;
  std::printf("section  offset  packed  unpacked  checksum  verifies\n");
  for (unsigned n = 0;; ++n) {
    const archive::SectionReport r = archive::readSection(*file, offset, out);
    using archive::SectionError;
    if (r.error == SectionError::EndOfArchive) break;
    // The next section's offset comes from this header's size, so a bad header ends the walk at
    // once with status 1.
    if (r.error == SectionError::TruncatedHeader || r.error == SectionError::SizeBelowHeader) {
      // Nothing after this header can be found.
      std::fprintf(stderr, "%s: section %u at offset %zu: %s\n", path.c_str(), n, offset,
                   archive::describe(r.error));
      return 1;
    }
    std::printf("%7u  %6zu  %6u  %8u      0x%02X  ", n, offset, unsigned(r.sectionSize) - 10,
                unsigned(r.unpackedSize), unsigned(r.storedChecksum));
    if (r.error == SectionError::None) {
      std::printf("yes\n");
    } else if (r.error == SectionError::ChecksumMismatch) {
      std::printf("no (computed 0x%02X)\n", unsigned(r.computedChecksum));
    } else {
      std::printf("no (%s)\n", archive::describe(r.error));
    }
    // Any other error marks the row "no" and sets the exit status to 1, but later sections are
    // still listed. After TruncatedData, though, the walk stops.
    if (r.error != SectionError::None) {
      std::fprintf(stderr, "%s: section %u: %s\n", path.c_str(), n, archive::describe(r.error));
      status = 1;
    }
    if (r.error == SectionError::TruncatedData) break;
    offset += r.sectionSize;
  }
  return status;
}
