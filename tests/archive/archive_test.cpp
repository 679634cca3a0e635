/*
 * Tests the DAT archive reader and its unpackers against the writers' packers, hand-made bit
 * streams and damaged input. Sections come from section(), which lays out the 10-byte header by
 * hand, or from writers::packSection and writeArchive, and fetch() opens the bytes as an archive
 * and copies one section out. makeData supplies seeded data of several shapes, and codeHistogram
 * re-reads a packed stream to count the codes chosen. The RLE decoder is tested on its own, and
 * the word-at-a-time unpacker is checked byte for byte against the reference bit-by-bit one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive/dat_archive.h"
#include "support/reference_unpack.h"
#include "support/scratch.h"
#include "writers/archive_writer.h"
#include "writers/file_out.h"
#include "writers/planar_writer.h"

using archive::DatArchive;
using Bytes = std::vector<uint8_t>;

namespace {

// Byte 0 is the number of stream bits in the last packed byte, byte 1 the checksum, bytes 4-5 the
// unpacked size and bytes 8-9 the whole section size including the 10 header bytes, both
// big-endian; the rest stay zero. For three packed bytes the size is 13, stored as 0x00 0x0D, and
// a size above 16 bits keeps only its low 16 bits.
Bytes section(uint8_t bits, uint8_t checksum, uint16_t unpacked, const Bytes& packed) {
  const size_t size = packed.size() + 10;
  Bytes s = {bits, checksum, 0, 0, uint8_t(unpacked >> 8), uint8_t(unpacked), 0, 0,
             uint8_t(size >> 8), uint8_t(size)};
  // Grown by resize and copy: GCC 12 misreads an insert at the end here as out of bounds.
  s.resize(size);
  std::copy(packed.begin(), packed.end(), s.begin() + 10);
  return s;
}

// A fresh archive is opened for each call, so nothing carries over between fetches; nullopt when
// the section cannot be fetched.
std::optional<Bytes> fetch(const Bytes& file, unsigned n) {
  auto a = DatArchive::fromBytes(file);
  auto s = a.fetchSection(n);
  if (!s) return std::nullopt;
  return Bytes(s->begin(), s->end());
}

enum class Kind { Random, Runs, Repeats, Text, Planar };

// The same rng state gives the same bytes, and the calls advance the shared rng, so each case in a
// loop depends on the cases before it.
Bytes makeData(Kind kind, size_t n, std::mt19937& rng) {
  Bytes d(n);
  switch (kind) {
    case Kind::Random:
      for (auto& b : d) b = uint8_t(rng());
      break;
    case Kind::Runs:
      for (size_t i = 0; i < n;) {
        const size_t len = 1 + rng() % 400;
        const uint8_t v = uint8_t(rng() % 4);
        for (size_t k = 0; k < len && i < n; ++k) d[i++] = v;
      }
      break;
    case Kind::Repeats: {
      // A random block repeated at a distance within the 4096-byte window, with sparse changes.
      const size_t period = 1 + rng() % std::clamp<size_t>(n / 4, 1, 4000);
      for (size_t i = 0; i < n; ++i) d[i] = i < period ? uint8_t(rng()) : d[i - period];
      for (size_t i = 0; i < n / 64; ++i) d[rng() % n] = uint8_t(rng());
      break;
    }
    case Kind::Text: {
      static const char* words[] = {"wump", "kin ", "dig ", "bash", "er ", "floater ", "a", "\n"};
      // Both loops advance i: the inner one copies a word and the outer ++i steps over the byte
      // set after it, a space two times in three and 'x' otherwise.
      for (size_t i = 0; i < n; ++i) {
        const char* w = words[rng() % 8];
        for (; *w && i < n; ++w) d[i++] = uint8_t(*w);
        if (i < n) d[i] = uint8_t(rng() % 3 ? ' ' : 'x');
      }
      break;
    }
    case Kind::Planar: {
      // Flat rectangles over a sparsely dotted ground, 320 pixels wide in 4 planes.
      const int height = int(n / 160 + 1);
      std::vector<uint8_t> px(size_t(320 * height));
      for (auto& p : px) p = uint8_t(rng() % 16 == 0 ? rng() % 16 : 0);
      // About a quarter as many rectangles as rows, 8 to 87 pixels wide and 1 to 20 high, clipped
      // at the right and bottom edges.
      for (int r = 0; r < height / 4 + 1; ++r) {
        const int x0 = int(rng() % 320), y0 = int(rng() % unsigned(height));
        const int w = 8 + int(rng() % 80), h = 1 + int(rng() % 20);
        const uint8_t c = uint8_t(rng() % 16);
        for (int y = y0; y < std::min(height, y0 + h); ++y)
          for (int x = x0; x < std::min(320, x0 + w); ++x) px[size_t(y * 320 + x)] = c;
      }
      d = writers::encodePlanar({px}, 320, height, 4);
      d.resize(n);
      break;
    }
  }
  return d;
}

// Counts the codes of a packed stream: 0 short literal, 1 two-byte reference,
// 2 three-byte, 3 four-byte, 4 long reference, 5 long literal.
std::array<int, 6> codeHistogram(const Bytes& sec) {
  std::array<int, 6> h{};
  const Bytes packed(sec.begin() + 10, sec.end());
  // Reading starts at the last packed byte, of which only the lowest sec[0] bits count, and moves
  // to earlier bytes eight bits at a time.
  size_t pos = packed.size() - 1;
  unsigned cur = packed[pos], left = sec[0];
  // Each bit comes off the low end of the current byte and is shifted in at the bottom of v, so
  // the first bit read becomes the most significant.
  auto bits = [&](int n) {
    unsigned v = 0;
    while (n--) {
      if (left == 0) {
        cur = packed[--pos];
        left = 8;
      }
      v = v << 1 | (cur & 1);
      cur >>= 1;
      --left;
    }
    return v;
  };
  // Counts the unpacked size from bytes 4-5 down by what each code produces; it is only given
  // sound streams from packSection.
  size_t remaining = size_t(sec[4]) << 8 | sec[5];
  while (remaining > 0) {
    if (bits(1) == 0) {
      if (bits(1) == 0) {
        const unsigned k = bits(3) + 1;
        bits(8 * k);
        ++h[0];
        remaining -= k;
      } else {
        bits(8);
        ++h[1];
        remaining -= 2;
      }
    } else {
      // After prefix 1: 00 copies three bytes with a 9-bit offset, 01 four bytes with a 10-bit
      // offset, 10 an 8-bit length plus one with a 12-bit offset, and 11 is a literal of an 8-bit
      // count plus 9, that is 9 to 264 bytes.
      switch (bits(2)) {
        case 0: bits(9); ++h[2]; remaining -= 3; break;
        case 1: bits(10); ++h[3]; remaining -= 4; break;
        case 2: { const unsigned k = bits(8) + 1; bits(12); ++h[4]; remaining -= k; break; }
        default: {
          const unsigned k = bits(8) + 9;
          for (unsigned i = 0; i < k; ++i) bits(8);
          ++h[5];
          remaining -= k;
          break;
        }
      }
    }
  }
  return h;
}

}  // namespace

// Hand-made streams pin the bit order independently of the writer.
TEST(Unpack, HandMadeStreams) {
  struct Case {
    const char* what;
    uint8_t bits;
    Bytes packed;
    Bytes expected;
  };
  const Case cases[] = {
      // Literal 0x41; only the lowest bit of the last byte belongs to the stream.
      {"one bit in first byte", 1, {0x08, 0x20, 0xFE}, {0x41}},
      {"eight bits in first byte", 8, {0x10, 0x40}, {0x41}},
      // Literal 'Z' then a two-byte reference with offset 0: a run of one value.
      {"offset 0 repeats the byte after", 7, {0x00, 0x96, 0x40}, {'Z', 'Z', 'Z'}},
  };
  // In the first case the reader takes bit 0 of 0xFE, then 0x20 from its low bit up, then 0x08:
  // prefix 00, count 000 for one literal, and the eight bits 01000001, which is 0x41.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The checksum is the XOR of the packed bytes, 0x08 ^ 0x20 ^ 0xFE = 0xD6 in the first case, so
    // each case tests only the stream bits.
    uint8_t sum = 0;
    for (uint8_t b : c.packed) sum ^= b;
    auto out = fetch(section(c.bits, sum, uint16_t(c.expected.size()), c.packed), 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, c.expected);
  }
}

TEST(Unpack, RoundTripsThroughThePacker) {
  std::mt19937 rng(1234);
  // Sizes sit on the codes' limits: 8 and 9 between short and long literals, 256/257 and 264/265
  // at the longest reference and long literal, 4095 to 4097 at the window, 65535 at the 16-bit
  // limit.
  std::vector<size_t> sizes = {1, 2, 3, 4, 5, 8, 9, 10, 255, 256, 257, 263, 264, 265, 4095, 4096, 4097,
                               2048, 30000, 65185, 65535};
  for (int i = 0; i < 12; ++i) sizes.push_back(1 + rng() % 65535);
  for (Kind kind : {Kind::Random, Kind::Runs, Kind::Repeats, Kind::Text}) {
    for (size_t n : sizes) {
      SCOPED_TRACE("kind " + std::to_string(int(kind)) + " size " + std::to_string(n));
      const Bytes data = makeData(kind, n, rng);
      const Bytes sec = writers::packSection(data);
      if (sec.empty()) {
        // Only data that cannot be squeezed under the 16-bit section size is refused.
        EXPECT_EQ(kind, Kind::Random);
        // 65185 is the largest size that fits as long literals alone: 247 codes of 11 code bits
        // plus 8 bits a byte round up to 65525 bytes, and the 10-byte header makes 65535.
        EXPECT_GT(n, 65185u);
        continue;
      }
      ASSERT_LE(sec.size(), 0xFFFFu);
      EXPECT_EQ(size_t(sec[8]) << 8 | sec[9], sec.size());
      EXPECT_EQ(size_t(sec[4]) << 8 | sec[5], n);
      auto out = fetch(sec, 0);
      ASSERT_TRUE(out);
      EXPECT_EQ(*out, data);
      if (kind != Kind::Random) {
        EXPECT_LT(sec.size(), n / 2 + 64);
      }
    }
  }
}

TEST(Unpack, PackerUsesEveryCode) {
  std::mt19937 rng(7);
  Bytes data = makeData(Kind::Text, 20000, rng);
  const Bytes noise = makeData(Kind::Random, 3000, rng);
  // Text, a random block at offset 5000 and runs at the end give every one of the six codes
  // something to fit.
  data.insert(data.begin() + 5000, noise.begin(), noise.end());
  const Bytes runs = makeData(Kind::Runs, 3000, rng);
  data.insert(data.end(), runs.begin(), runs.end());
  const Bytes sec = writers::packSection(data);
  ASSERT_FALSE(sec.empty());
  const auto h = codeHistogram(sec);
  for (int c = 0; c < 6; ++c) EXPECT_GT(h[size_t(c)], 0) << "code " << c;
  EXPECT_EQ(fetch(sec, 0), data);
}

TEST(Unpack, EmptyAndOversizedData) {
  // 11 bytes: the 10-byte header and a single packed byte, which unpacks to nothing.
  const Bytes empty = writers::packSection({});
  ASSERT_EQ(empty.size(), 11u);
  auto out = fetch(empty, 0);
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->empty());
  // 65536 does not fit the 16-bit unpacked size, so the packer refuses it.
  EXPECT_TRUE(writers::packSection(Bytes(65536, 0)).empty());
}

TEST(Archive, WalksSectionsInAnyOrder) {
  std::vector<Bytes> contents = {Bytes(2048, 0x11), Bytes{1, 2, 3}, Bytes(700, 0x7E)};
  std::vector<Bytes> sections;
  for (const Bytes& c : contents) sections.push_back(writers::packSection(c));
  // Sizes are big-endian: 2048 is 0x08 0x00.
  EXPECT_EQ(sections[0][4], 0x08);
  EXPECT_EQ(sections[0][5], 0x00);
  auto a = DatArchive::fromBytes(writers::writeArchive(sections));
  // Out of order and repeated, so a fetch must not depend on which section was fetched before.
  for (unsigned n : {2u, 0u, 1u, 0u, 2u}) {
    auto s = a.fetchSection(n);
    ASSERT_TRUE(s);
    EXPECT_EQ(Bytes(s->begin(), s->end()), contents[n]);
  }
  EXPECT_FALSE(a.fetchSection(3));
  EXPECT_FALSE(a.fetchSection(1000));
  // A failed fetch leaves the archive usable.
  EXPECT_TRUE(a.fetchSection(1));
}

TEST(Archive, OpensFilesWithoutRegardToCase) {
  const scratch::Dir tmp("archive");
  const std::string dir = tmp.root().string();
  // Written in capitals, opened in lower case; a single packed section is a whole archive.
  ASSERT_TRUE(writers::writeBytes(dir + "/MAIN.DAT", writers::packSection(Bytes{9, 8, 7})));
  DatArchive a(dir + "/main.dat");
  ASSERT_TRUE(a.isOpen());
  auto s = a.fetchSection(0);
  ASSERT_TRUE(s);
  EXPECT_EQ(Bytes(s->begin(), s->end()), (Bytes{9, 8, 7}));
  DatArchive missing(dir + "/nothing.dat");
  EXPECT_FALSE(missing.isOpen());
  EXPECT_FALSE(missing.fetchSection(0));
}

TEST(Archive, DamagedSectionsFailToFetch) {
  std::mt19937 rng(99);
  const Bytes good = writers::packSection(makeData(Kind::Text, 3000, rng));
  const Bytes two = writers::packSection(Bytes{'A', 'B'});
  // Both helpers take the section by value and return a changed copy, so every case starts from
  // the intact bytes.
  auto patched = [](Bytes b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
  };
  auto sized = [](Bytes b, uint16_t unpacked) {
    b[4] = uint8_t(unpacked >> 8);
    b[5] = uint8_t(unpacked);
    return b;
  };
  struct Case {
    const char* what;
    Bytes file;
    unsigned n;
  };
  // Every case must fail. Size 9 is one short of the header; fetching section 1 walks past section
  // 0, whose size 0 would never advance; five zero bytes are half a header; a high size byte of
  // 0xFF ends section 0 past the file. In the reference case the two bits of 0x02 read low bit
  // first are 0 then 1, a two-byte reference, and 0x00 its offset, with nothing yet written; its
  // checksum 0x02 is correct, so only the stream is at fault.
  const Case cases[] = {
      {"checksum differs", patched(good, 1, uint8_t(good[1] ^ 1)), 0},
      {"section size below the header", patched(patched(good, 8, 0), 9, 9), 0},
      {"section size zero while walking", writers::writeArchive({patched(patched(two, 8, 0), 9, 0), good}), 1},
      {"file ends inside the packed bytes", Bytes(good.begin(), good.end() - 1), 0},
      {"file ends inside the header", Bytes(good.begin(), good.begin() + 9), 0},
      {"next header cut short", writers::writeArchive({good, Bytes(5, 0)}), 1},
      {"section size points past the end", writers::writeArchive({patched(good, 8, 0xFF), good}), 1},
      // The stream codes two literals; an output of one byte makes the code cross its start.
      {"code crosses the start of the output", sized(two, 1), 0},
      // More output than the stream holds: reading runs off the first packed byte.
      {"read before the first packed byte", sized(good, 3001), 0},
      // A two-byte reference as the very first code copies from past the end.
      {"reference past the end", section(2, 0x02, 2, {0x00, 0x02}), 0},
      {"no packed bytes", section(8, 0, 4, {}), 0},
      {"no packed bytes, nothing to unpack", section(8, 0, 0, {}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(fetch(c.file, c.n));
  }
  EXPECT_TRUE(fetch(good, 0));
}

// Whatever the damage, a fetch either fails or gives exactly the header's size; the
// sanitizer build shows any stray read or write.
TEST(Archive, RandomDamageNeverEscapesTheBuffers) {
  std::mt19937 rng(5);
  const Bytes file = writers::writeArchive({writers::packSection(makeData(Kind::Text, 5000, rng)),
                                            writers::packSection(makeData(Kind::Repeats, 3000, rng))});
  // Each copy has 1 to 4 bytes overwritten and, one time in four, is cut to a shorter length.
  for (int i = 0; i < 3000; ++i) {
    Bytes damaged = file;
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) damaged[rng() % damaged.size()] = uint8_t(rng());
    if (rng() % 4 == 0) damaged.resize(rng() % damaged.size());
    auto a = DatArchive::fromBytes(damaged);
    for (unsigned n = 0; n < 2; ++n) {
      auto s = a.fetchSection(n);
      if (!s) continue;
      size_t pos = 0;
      // Finds section n as the archive walks, adding each earlier section's size from bytes 8-9,
      // then reads its unpacked size from bytes 4-5.
      for (unsigned k = 0; k < n; ++k) pos += size_t(damaged[pos + 8]) << 8 | damaged[pos + 9];
      EXPECT_EQ(s->size(), size_t(damaged[pos + 4]) << 8 | damaged[pos + 5]);
    }
  }
}

TEST(Rle, DecodesBlocksAndStopsAtTheirLimits) {
  struct Case {
    const char* what;
    Bytes src;
    size_t pos;
    size_t dstSize;
    std::optional<size_t> next;
    Bytes expected;
  };
  // In these cases 0x02 copies 3 literal bytes and 0x03 copies 4, 0xFE repeats the next byte 3
  // times and 0x81 128 times, and 0x80 ends the block; next is the position just past the end
  // mark, or nullopt on failure.
  const Case cases[] = {
      {"literal, run and end mark", {0x02, 0x41, 0x42, 0x43, 0xFE, 0x58, 0x80}, 0, 6, 7,
       {0x41, 0x42, 0x43, 0x58, 0x58, 0x58}},
      {"starts at the given position", {0x99, 0x81, 0x07, 0x80, 0x55}, 1, 128, 4, Bytes(128, 0x07)},
      {"empty block", {0x80}, 0, 0, 1, {}},
      {"no end mark", {0x00, 0x41}, 0, 8, std::nullopt, {}},
      {"literal runs past the source", {0x05, 0x41, 0x42}, 0, 8, std::nullopt, {}},
      {"run without its value", {0xFE}, 0, 8, std::nullopt, {}},
      {"literal would overflow the destination", {0x03, 1, 2, 3, 4, 0x80}, 0, 3, std::nullopt, {}},
      {"run would overflow the destination", {0x81, 9, 0x80}, 0, 127, std::nullopt, {}},
      {"position past the source", {0x80}, 5, 8, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The destination starts as 0xEE, and only its first expected.size() bytes are compared, only
    // when decoding succeeds.
    Bytes dst(c.dstSize, 0xEE);
    auto next = archive::unpackRle(c.src, c.pos, dst);
    EXPECT_EQ(next, c.next);
    if (c.next) {
      EXPECT_EQ(Bytes(dst.begin(), dst.begin() + c.expected.size()), c.expected);
    }
  }
}

TEST(Rle, EncoderRoundTrips) {
  std::mt19937 rng(3);
  for (Kind kind : {Kind::Random, Kind::Runs, Kind::Text}) {
    for (size_t n : {0u, 1u, 2u, 3u, 127u, 128u, 129u, 14400u}) {
      const Bytes data = makeData(kind, n, rng);
      Bytes block = writers::encodeRle(data);
      block.push_back(0x33);  // whatever follows the block is not read
      Bytes dst(n);
      auto next = archive::unpackRle(block, 0, dst);
      ASSERT_TRUE(next);
      // The decoder stops on the encoder's end mark, at the index of the appended byte.
      EXPECT_EQ(*next, block.size() - 1);
      EXPECT_EQ(dst, data);
    }
  }
}

// The word-at-a-time unpacker against the bit-by-bit one it replaced, on sound and
// damaged streams: the same result and the same bytes in the output, even where a
// damaged stream fails half-way.
TEST(Unpack, MatchesTheBitByBitUnpacker) {
  struct Stream {
    uint8_t bits;
    Bytes packed;
    size_t outSize;
  };
  using Damage = Stream (*)(Stream, std::mt19937&);
  struct Case {
    const char* what;
    Damage damage;
  };
  // Each damage returns a changed copy of the sound stream. The stream is read from its end, so
  // cutting the front removes the bytes read last and cutting the end those read first; a cut end
  // may leave no bytes at all.
  const Case cases[] = {
      {"intact", [](Stream s, std::mt19937&) { return s; }},
      {"front cut off", [](Stream s, std::mt19937& rng) {
         s.packed.erase(s.packed.begin(), s.packed.begin() + long(rng() % s.packed.size()));
         return s;
       }},
      {"end cut off", [](Stream s, std::mt19937& rng) {
         s.packed.resize(rng() % s.packed.size());
         return s;
       }},
      {"bits flipped", [](Stream s, std::mt19937& rng) {
         for (int i = 1 + int(rng() % 3); i > 0; --i)
           s.packed[rng() % s.packed.size()] ^= uint8_t(1u << rng() % 8);
         return s;
       }},
      {"bits in first byte changed", [](Stream s, std::mt19937& rng) {
         static const uint8_t values[] = {0, 1, 3, 7, 8, 9, 15, 64, 65, 200, 255};
         s.bits = values[rng() % std::size(values)];
         return s;
       }},
      {"unpacked size short", [](Stream s, std::mt19937& rng) {
         s.outSize = rng() % s.outSize;
         return s;
       }},
      {"unpacked size long", [](Stream s, std::mt19937& rng) {
         s.outSize = std::min<size_t>(s.outSize + 1 + rng() % 300, 0xFFFF);
         return s;
       }},
      // Random bytes under a random header: mostly streams that go astray at once.
      {"noise", [](Stream, std::mt19937& rng) {
         Stream s{uint8_t(rng()), Bytes(rng() % 64), rng() % 400};
         for (auto& b : s.packed) b = uint8_t(rng());
         return s;
       }},
  };
  std::mt19937 rng(18);
  int failures = 0, total = 0;
  for (Kind kind : {Kind::Text, Kind::Planar, Kind::Runs, Kind::Repeats, Kind::Random}) {
    for (size_t n : {size_t(1), size_t(9), size_t(300), size_t(4100), size_t(30000),
                     size_t(rng() % 65535)}) {
      const Bytes sec = writers::packSection(makeData(kind, n, rng));
      if (sec.empty()) continue;  // random data too large to fit
      // The header is split off: its bit count, the packed bytes and the input size.
      const Stream sound{sec[0], Bytes(sec.begin() + 10, sec.end()), n};
      for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
          const Stream s = c.damage(sound, rng);
          SCOPED_TRACE(std::string(c.what) + ", kind " + std::to_string(int(kind)) + ", size " +
                       std::to_string(n) + ", round " + std::to_string(round));
          // Both outputs start as the same 0xA5 fill, so bytes written before a failure and bytes
          // never written must match too.
          Bytes fast(s.outSize, 0xA5), slow(s.outSize, 0xA5);
          const auto fastSum = archive::unpackSection(s.bits, s.packed, fast);
          const auto slowSum = reference::unpackSection(s.bits, s.packed, slow);
          ASSERT_EQ(fastSum, slowSum);
          ASSERT_EQ(fast, slow);
          failures += !slowSum;
          ++total;
        }
      }
    }
  }
  // Both outcomes are well represented.
  EXPECT_GT(failures, total / 4);
  EXPECT_GT(total - failures, total / 4);
}
