// Section unpacking against the bit-at-a-time unpacker it replaced, memcpy and zlib's
// inflate on the same data, and the packer's compression beside zlib level 6.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "archive/dat_archive.h"
#include "support/reference_unpack.h"
#include "writers/archive_writer.h"
#include "writers/planar_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One generated data set in three forms: the raw bytes, the same bytes packed by the archive
// writer, and the same bytes compressed by zlib at level 6. The ratio counters compare the size of
// each packed form against the raw size.
struct Input {
  Bytes data;
  Bytes section;  // ours, header included
  Bytes zlib;     // level 6
};

// Words are drawn from the 12-entry table with the shared generator until n bytes are reached. The
// inner loop also stops partway through a word, so the result is exactly n bytes long.
Bytes makeText(size_t n, std::mt19937& rng) {
  static const char* words[] = {"the ", "wumpkin ", "digs ", "down ", "and ", "bashes ", "through ",
                                "steel ", "never", ", ", ". ", "floats\n"};
  Bytes d;
  while (d.size() < n)
    for (const char* w = words[rng() % 12]; *w && d.size() < n; ++w) d.push_back(uint8_t(*w));
  return d;
}

// A 4-plane 320 x 200 picture: flat rectangles over a lightly textured ground.
Bytes makeImage(std::mt19937& rng) {
  std::vector<uint8_t> px(320 * 200);
  // About one pixel in 16 gets a value from 1 to 3; every other pixel is 0.
  for (auto& p : px) p = uint8_t(rng() % 16 == 0 ? 1 + rng() % 3 : 0);
  for (int r = 0; r < 40; ++r) {
    // There are 40 rectangles. Each starts at x 0..299 and y 0..179 and is 8..87 wide and 4..43
    // high. The std::min bounds clip them, so that, for example, x0 = 290 with w = 80 stops at
    // column 319.
    const int x0 = int(rng() % 300), y0 = int(rng() % 180), w = 8 + int(rng() % 80), h = 4 + int(rng() % 40);
    const uint8_t c = uint8_t(rng() % 16);
    for (int y = y0; y < std::min(200, y0 + h); ++y)
      for (int x = x0; x < std::min(320, x0 + w); ++x) px[size_t(y * 320 + x)] = c;
  }
  // The pixels are encoded as a single frame with 4 planes.
  return writers::encodePlanar({px}, 320, 200, 4);
}

Bytes makeRuns(size_t n, std::mt19937& rng) {
  Bytes d;
  while (d.size() < n) d.insert(d.end(), std::min<size_t>(n - d.size(), 1 + rng() % 300), uint8_t(rng() % 8));
  return d;
}

Bytes makeRandom(size_t n, std::mt19937& rng) {
  Bytes d(n);
  for (auto& b : d) b = uint8_t(rng());
  return d;
}

Input& input(int kind) {
  // The inputs are built once, on first use, from a fixed seed, so every benchmark and every run
  // sees the same bytes. The braced list is evaluated left to right and all four makers share one
  // generator, so reordering them would change every data set.
  static std::vector<Input> inputs = [] {
    std::mt19937 rng(42);
    std::vector<Input> v;
    for (Bytes d : {makeText(40000, rng), makeImage(rng), makeRuns(60000, rng), makeRandom(30000, rng)}) {
      Input in;
      in.data = d;
      in.section = writers::packSection(d);
      // compressBound gives a worst-case buffer size. compress2 then overwrites len with the bytes
      // actually written, and the vector is shrunk to that size.
      uLongf len = compressBound(uLong(d.size()));
      in.zlib.resize(len);
      compress2(in.zlib.data(), &len, d.data(), uLong(d.size()), 6);
      in.zlib.resize(len);
      v.push_back(std::move(in));
    }
    return v;
  }();
  // kind must be 0..3, in the same order as kNames; DenseRange(0, 3) supplies exactly these
  // values.
  return inputs[size_t(kind)];
}

const char* kNames[] = {"text", "image", "runs", "random"};

void setCounters(benchmark::State& state, const Input& in) {
  // Throughput is counted in raw bytes for every benchmark, packing and deflating included, so all
  // rows share one scale.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.data.size()));
  state.SetLabel(kNames[state.range(0)]);
  // The ratio is packed size over raw size; 0.25 means the packed form is a quarter of the raw
  // bytes.
  state.counters["ours_ratio"] = double(in.section.size()) / double(in.data.size());
  state.counters["zlib6_ratio"] = double(in.zlib.size()) / double(in.data.size());
}

void BM_UnpackSection(benchmark::State& state) {
  const Input& in = input(int(state.range(0)));
  // The payload starts after a 10-byte header, and the header's first byte is passed as a separate
  // argument.
  const std::span<const uint8_t> packed(in.section.data() + 10, in.section.size() - 10);
  Bytes out(in.data.size());
  for (auto _ : state) {
    auto sum = archive::unpackSection(in.section[0], packed, out);
    benchmark::DoNotOptimize(sum);
    // ClobberMemory, together with DoNotOptimize on the returned value, stops the writes into out
    // from being dropped as unused.
    benchmark::ClobberMemory();
  }
  // The check runs after timing ends, so the comparison is not measured. out holds the result of
  // the last iteration.
  if (out != in.data) state.SkipWithError("round trip failed");
  setCounters(state, in);
}

void BM_UnpackSectionBitByBit(benchmark::State& state) {
  const Input& in = input(int(state.range(0)));
  // The setup matches the one above, so the two benchmarks differ only in which unpacker runs.
  const std::span<const uint8_t> packed(in.section.data() + 10, in.section.size() - 10);
  Bytes out(in.data.size());
  for (auto _ : state) {
    auto sum = reference::unpackSection(in.section[0], packed, out);
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
  if (out != in.data) state.SkipWithError("round trip failed");
  setCounters(state, in);
}

void BM_FetchSection(benchmark::State& state) {
  const Input& in = input(int(state.range(0)));
  // The archive is made once, outside the loop, so only fetchSection(0) is timed.
  auto dat = archive::DatArchive::fromBytes(in.section);
  for (auto _ : state) {
    auto s = dat.fetchSection(0);
    benchmark::DoNotOptimize(s);
  }
  setCounters(state, in);
}

void BM_Memcpy(benchmark::State& state) {
  const Input& in = input(int(state.range(0)));
  Bytes out(in.data.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data.data(), in.data.size());
    benchmark::ClobberMemory();
  }
  setCounters(state, in);
}

void BM_ZlibInflate(benchmark::State& state) {
  const Input& in = input(int(state.range(0)));
  Bytes out(in.data.size());
  for (auto _ : state) {
    // len must be reset every iteration, because uncompress overwrites it with the number of bytes
    // produced.
    uLongf len = uLongf(out.size());
    uncompress(out.data(), &len, in.zlib.data(), uLong(in.zlib.size()));
    benchmark::ClobberMemory();
  }
  if (out != in.data) state.SkipWithError("zlib round trip failed");
  setCounters(state, in);
}

void BM_PackSection(benchmark::State& state) {
  const Input& in = input(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(writers::packSection(in.data));
  setCounters(state, in);
}

void BM_ZlibDeflate6(benchmark::State& state) {
  const Input& in = input(int(state.range(0)));
  Bytes out(compressBound(uLong(in.data.size())));
  for (auto _ : state) {
    uLongf len = uLongf(out.size());
    compress2(out.data(), &len, in.data.data(), uLong(in.data.size()), 6);
    benchmark::ClobberMemory();
  }
  setCounters(state, in);
}

}  // namespace

// Each benchmark runs once per input kind 0..3.
BENCHMARK(BM_UnpackSection)->DenseRange(0, 3);
BENCHMARK(BM_UnpackSectionBitByBit)->DenseRange(0, 3);
BENCHMARK(BM_FetchSection)->DenseRange(0, 3);
BENCHMARK(BM_Memcpy)->DenseRange(0, 3);
BENCHMARK(BM_ZlibInflate)->DenseRange(0, 3);
BENCHMARK(BM_PackSection)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflate6)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
