// Block codec throughput in MB/s of uncompressed data, for whole 1 MiB blocks (the pack
// writer's largest), beside a plain decoder that reads one control bit at a time.
#include <benchmark/benchmark.h>

#include <cstring>

#include "codec_data.h"
#include "formats/brieflz.h"
#include "support/plain_block_decoder.h"

namespace {

// Every benchmark picks a sample by its index argument from one shared set, runs the codec into a
// buffer allocated before the timed loop, and hands the sizes to a common labelling step. The two
// decoders get the same encoded bytes, and their output is compared with the original after
// timing, so a fast but wrong decoder shows as an error instead of a figure.
constexpr std::size_t BlockSize = 1 << 20;

// The set is built on the first call and kept until exit, so the references the benchmarks hold
// stay valid and later runs skip the generation.
const std::vector<bench::Sample>& Samples() {
  static const std::vector<bench::Sample> samples = bench::MakeSamples(BlockSize);
  return samples;
}

std::vector<std::uint8_t> Encoded(const bench::Sample& s) {
  return formats::EncodeBlock(s.bytes);
}

void Label(benchmark::State& state, const bench::Sample& s, std::size_t encodedSize) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
  // to_string gives six decimals and substr cuts without rounding: 0.437900 is shown as 0.437.
  state.SetLabel(s.name + ", ratio " +
                 std::to_string(static_cast<double>(encodedSize) / static_cast<double>(s.bytes.size()))
                     .substr(0, 5));
}

void Decode(benchmark::State& state) {
  const bench::Sample& s = Samples()[static_cast<std::size_t>(state.range(0))];
  std::vector<std::uint8_t> encoded = Encoded(s);
  std::vector<std::uint8_t> out(s.bytes.size());
  for (auto _ : state) {
    formats::Result<std::size_t> used = formats::DecodeBlock(encoded, out);
    benchmark::DoNotOptimize(used);
    // Makes the compiler treat the bytes in out as read, so their stores cannot be dropped from
    // the loop.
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
    std::ptrdiff_t used = testing_support::PlainDecodeBlock(encoded, out, 0, out.size());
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
  // Declared outside the loop because the label needs the last encoded size for the ratio.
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
