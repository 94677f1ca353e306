// Block codec throughput in MB/s of uncompressed data, for whole 1 MiB blocks (the pack
// writer's largest), beside a plain decoder that reads one control bit at a time.
#include <benchmark/benchmark.h>

#include <cstring>

#include "codec_data.h"
#include "formats/brieflz.h"

namespace {

constexpr std::size_t BlockSize = 1 << 20;

// The straightforward bounds-checked decoder the fast one is measured against.
std::ptrdiff_t PlainDecode(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst,
                           std::size_t n) {
  if (n == 0) return 0;
  std::size_t in = 0, out = 0;
  unsigned tag = 0, bits = 0;
  auto bit = [&](int& b) {
    if (bits == 0) {
      if (srcSize - in < 2) return false;
      tag = src[in] | src[in + 1] << 8;
      in += 2;
      bits = 16;
    }
    b = (tag >> 15) & 1;
    tag <<= 1;
    --bits;
    return true;
  };
  auto gamma = [&](std::size_t& v) {
    v = 1;
    int b, more;
    do {
      if (!bit(b) || !bit(more)) return false;
      v = v * 2 + static_cast<unsigned>(b);
    } while (more);
    return true;
  };
  if (srcSize == 0) return -1;
  dst[out++] = src[in++];
  while (out < n) {
    int b;
    if (!bit(b)) return -1;
    if (!b) {
      if (in >= srcSize) return -1;
      dst[out++] = src[in++];
      continue;
    }
    std::size_t g1, g2;
    if (!gamma(g1) || !gamma(g2) || in >= srcSize) return -1;
    std::size_t len = g1 + 2, dist = (g2 - 2) * 256 + src[in++] + 1;
    if (dist > out || len > n - out) return -1;
    for (std::size_t i = 0; i < len; ++i, ++out) dst[out] = dst[out - dist];
  }
  return static_cast<std::ptrdiff_t>(in);
}

const std::vector<bench::Sample>& Samples() {
  static const std::vector<bench::Sample> samples = bench::MakeSamples(BlockSize);
  return samples;
}

std::vector<std::uint8_t> Encoded(const bench::Sample& s) {
  return formats::EncodeBlock(s.bytes);
}

void Label(benchmark::State& state, const bench::Sample& s, std::size_t encodedSize) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
  state.SetLabel(s.name + ", ratio " +
                 std::to_string(static_cast<double>(encodedSize) / static_cast<double>(s.bytes.size()))
                     .substr(0, 5));
}

void Decode(benchmark::State& state) {
  const bench::Sample& s = Samples()[static_cast<std::size_t>(state.range(0))];
  std::vector<std::uint8_t> encoded = Encoded(s);
  std::vector<std::uint8_t> out(s.bytes.size());
  for (auto _ : state) {
    std::ptrdiff_t used = formats::DecodeBlock(encoded, out);
    benchmark::DoNotOptimize(used);
    benchmark::ClobberMemory();
  }
  if (out != s.bytes) state.SkipWithError("decoded bytes differ");
  Label(state, s, encoded.size());
}

void PlainDecodeBench(benchmark::State& state) {
  const bench::Sample& s = Samples()[static_cast<std::size_t>(state.range(0))];
  std::vector<std::uint8_t> encoded = Encoded(s);
  std::vector<std::uint8_t> out(s.bytes.size());
  for (auto _ : state) {
    std::ptrdiff_t used = PlainDecode(encoded.data(), encoded.size(), out.data(), out.size());
    benchmark::DoNotOptimize(used);
    benchmark::ClobberMemory();
  }
  if (out != s.bytes) state.SkipWithError("decoded bytes differ");
  Label(state, s, encoded.size());
}

void Encode(benchmark::State& state) {
  const bench::Sample& s = Samples()[static_cast<std::size_t>(state.range(0))];
  formats::BlockEncoder encoder;
  std::vector<std::uint8_t> out(formats::MaxEncodedSize(s.bytes.size()));
  std::size_t size = 0;
  for (auto _ : state) {
    size = encoder.Encode(s.bytes, out);
    benchmark::DoNotOptimize(size);
  }
  Label(state, s, size);
}

// Arguments index the samples: 0 text, 1 JPEG, 2 raw image, 3 runs.
BENCHMARK(Decode)->DenseRange(0, 3);
BENCHMARK(PlainDecodeBench)->Name("PlainDecode")->DenseRange(0, 3);
BENCHMARK(Encode)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
