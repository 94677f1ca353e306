// The single operations a frame or the start-up cannot go below, on the shipped assets: one
// full-screen copy and blend, one picture decoded at the screen's scale and resized to the board,
// the thumbnail and the preview, the splash decoded, a music track decoded. Wall and processor
// time of the whole process (resizing and sound decoding use several threads).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "formats/pack.h"
#include "media/decode.h"
#include "media/raster.h"
#include "media/sound_data.h"
#include "puzzle/geometry.h"

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1920, 1080}, {3840, 2160}};

std::vector<std::uint8_t> Entry(const std::string& name) {
  auto pack = formats::PackReader::Open(std::string(FROSTKELD_DATA_DIR) + "/Frostkeld.data");
  auto bytes = pack ? pack->Read(name) : std::nullopt;
  if (!bytes) {
    std::fprintf(stderr, "floors: no %s in the pack\n", name.c_str());
    std::exit(1);
  }
  return *bytes;
}

media::Pixels Solid(int w, int h, std::uint32_t argb) {
  media::Pixels p;
  p.width = w;
  p.height = h;
  p.argb.assign(static_cast<std::size_t>(w) * h, argb);
  return p;
}

void FullScreenCopy(benchmark::State& state) {
  const Size s = kSizes[state.range(0)];
  media::Pixels frame = Solid(s.w, s.h, 0xFF000000u), src = Solid(s.w, s.h, 0xFF336699u);
  for (auto _ : state) {
    media::CopyPixels(frame, src, 0, 0, {0, 0, s.w, s.h});
    benchmark::DoNotOptimize(frame.argb.data());
  }
  state.SetLabel(std::to_string(s.w) + "x" + std::to_string(s.h));
}

void FullScreenBlend(benchmark::State& state) {
  const Size s = kSizes[state.range(0)];
  media::Pixels frame = Solid(s.w, s.h, 0xFF000000u), src = Solid(s.w, s.h, 0x80336699u);
  for (auto _ : state) {
    media::BlendPixels(frame, src, 0, 0, {0, 0, s.w, s.h});
    benchmark::DoNotOptimize(frame.argb.data());
  }
  state.SetLabel(std::to_string(s.w) + "x" + std::to_string(s.h));
}

void PictureDecode(benchmark::State& state) {
  const Size s = kSizes[state.range(0)];
  const auto jpeg = Entry("image01.jpg");
  media::Pixels p;
  for (auto _ : state) {
    if (!media::DecodeJpeg(jpeg, p, s.w, s.h)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(p.argb.data());
  }
  state.SetLabel("to cover " + std::to_string(s.w) + "x" + std::to_string(s.h) + ", decoded " +
                 std::to_string(p.width) + "x" + std::to_string(p.height));
}

// The three resizes the start-up makes of every picture, from the pixels decoded for the screen.
void PictureResizes(benchmark::State& state) {
  const Size s = kSizes[state.range(0)];
  media::Pixels decoded;
  if (!media::DecodeJpeg(Entry("image01.jpg"), decoded, s.w, s.h)) std::exit(1);
  const int icon = puzzle::IconHeightFor(s.w);
  const puzzle::BoardGeometry board = puzzle::ComputeBoard(s.w, s.h, 3, icon);
  const puzzle::PictureGrid grid = puzzle::ComputePictureGrid(s.w, s.h, icon, board.TileSize);
  for (auto _ : state) {
    benchmark::DoNotOptimize(media::Resample(decoded, grid.ThumbWidth, grid.ThumbHeight, true).argb.data());
    benchmark::DoNotOptimize(media::Resample(decoded, grid.PreviewWidth, grid.PreviewHeight, true).argb.data());
    benchmark::DoNotOptimize(media::Resample(decoded, 16 * board.TileSize, 9 * board.TileSize, true).argb.data());
  }
  state.SetLabel(std::to_string(decoded.width) + "x" + std::to_string(decoded.height) + " to " +
                 std::to_string(grid.ThumbWidth) + "x" + std::to_string(grid.ThumbHeight) + ", " +
                 std::to_string(grid.PreviewWidth) + "x" + std::to_string(grid.PreviewHeight) + ", " +
                 std::to_string(16 * board.TileSize) + "x" + std::to_string(9 * board.TileSize));
}

void SplashDecode(benchmark::State& state) {
  const auto png = Entry("dusk_16x9.png");
  media::Pixels p;
  for (auto _ : state) {
    if (!media::DecodePng(png, p)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(p.argb.data());
  }
  state.SetLabel(std::to_string(p.width) + "x" + std::to_string(p.height));
}

void MusicDecode(benchmark::State& state) {
  const char* names[] = {"music_menu.ogg", "music_ingame.ogg", "music_complete.ogg"};
  const auto ogg = Entry(names[state.range(0)]);
  media::Pcm pcm;
  for (auto _ : state) {
    if (!media::DecodeOgg(ogg, pcm)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(pcm.stereo.data());
  }
  state.SetLabel(std::string(names[state.range(0)]) + ", " +
                 std::to_string(pcm.Frames() / media::kMixRate) + " s");
}

}  // namespace

BENCHMARK(FullScreenCopy)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(FullScreenBlend)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(PictureDecode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(PictureResizes)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(SplashDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(MusicDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_MAIN();
