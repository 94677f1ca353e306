// The single operations a frame or the start-up cannot go below, on the shipped assets: one
// full-screen copy and blend, one picture decoded at the screen's scale and resized to the board,
// the thumbnail and the preview, the splash decoded, a music track decoded. Wall and processor
// time of the whole process (resizing and sound decoding use several threads). Then our
// resampler beside pixman's and libswscale's on the same pixels: their difference from a precise
// reference, printed first, and their times.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "resample_compare.h"

#include "formats/pack.h"
#include "media/decode.h"
#include "media/raster.h"
#include "media/sound_data.h"
#include "puzzle/geometry.h"

namespace {

// Asset loading, decoding and layout sums are done before each timed loop wherever they are not
// themselves the thing measured. The screen sizes, the resize cases and the resizers sit in fixed
// tables, and the benchmark arguments are indexes into them, so the order of a table and the
// ranges registered at the end must change together. The resize cases and the resizers are built
// once and used twice: first for the quality table, then for the timings, so both speak of the
// same pixels. An asset that cannot be loaded for set-up ends the process.
struct Size {
  int w, h;
};
// Index 0 is 1920x1080 and index 1 is 3840x2160; DenseRange(0, 1) below covers just these two.
constexpr Size kSizes[] = {{1920, 1080}, {3840, 2160}};

// Opens the pack anew on each call and returns a copy of the entry, so it belongs outside timed
// loops. It exits on failure, which lets callers use the result unchecked.
std::vector<std::uint8_t> Entry(const std::string& name) {
  auto pack = formats::PackReader::Open(std::string(FROSTKELD_DATA_DIR) + "/Frostkeld.data");
  if (!pack) {
    std::fprintf(stderr, "floors: no pack: %s\n", pack.Reason().c_str());
    std::exit(1);
  }
  auto bytes = pack->Read(name);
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
  // The cast comes first so that the product is formed in size_t and not in int.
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
  // The source alpha is 0x80, 128 of 255, neither opaque nor clear, so both source and destination
  // count in the result.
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
  // Kept across iterations, so the label can report the size the decoder really produced for the
  // requested one.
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
  // Decoded once before the loop, so the figures hold the resizes alone.
  if (!media::DecodeJpeg(Entry("image01.jpg"), decoded, s.w, s.h)) std::exit(1);
  const int icon = puzzle::IconHeightFor(s.w, s.h);
  // The order matters: the icon height feeds the board, and the board's tile size feeds the
  // picture grid.
  const puzzle::BoardGeometry board = puzzle::ComputeBoard(s.w, s.h, 3, icon, puzzle::kClassicGrid);
  const puzzle::PictureGrid grid = puzzle::ComputePictureGrid(s.w, s.h, icon, board.TileSize);
  for (auto _ : state) {
    benchmark::DoNotOptimize(media::Resample(decoded, grid.ThumbWidth, grid.ThumbHeight, true).argb.data());
    benchmark::DoNotOptimize(media::Resample(decoded, grid.PreviewWidth, grid.PreviewHeight, true).argb.data());
    // The board picture spans 16 by 9 tiles, so a tile size of 100 asks for 1600x900. Each
    // temporary result lives to the end of its statement, long enough for the pointer to be taken.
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

// The resizes the game makes, on the pixels it makes them from.
struct ResizeCase {
  std::string name;
  // Each case holds its own copy of the pixels, so it outlives the local images it was made from.
  media::Pixels source;
  int width, height;
};

// Four cases for each screen size, then two single ones: 0 to 3 are board, preview, thumbnail and
// shadow at 1920x1080, 4 to 7 the same at 3840x2160, 8 the whole picture and 9 the menu
// background. Index 6 is therefore the 3840x2160 thumbnail. A new case needs a wider range in the
// Resize registration.
const std::vector<ResizeCase>& ResizeCases() {
  static const std::vector<ResizeCase> cases = [] {
    std::vector<ResizeCase> all;
    const auto picture = Entry("image01.jpg");
    media::Pixels whole, shadow, back;
    if (!media::DecodeJpeg(picture, whole) || !media::DecodePng(Entry("shadow.png"), shadow) ||
        !media::DecodeJpeg(Entry("menuback_16x10.jpg"), back, 2560, 1600))
      std::exit(1);
    for (const Size s : kSizes) {
      const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
      const int icon = puzzle::IconHeightFor(s.w, s.h);
      const puzzle::BoardGeometry board = puzzle::ComputeBoard(s.w, s.h, 3, icon, puzzle::kClassicGrid);
      const puzzle::PictureGrid grid = puzzle::ComputePictureGrid(s.w, s.h, icon, board.TileSize);
      // The thumbnail starts from a decode aimed at its own size, while the board and the preview
      // share the one aimed at the screen.
      media::Pixels screen, thumb;
      if (!media::DecodeJpeg(picture, screen, s.w, s.h) ||
          !media::DecodeJpeg(picture, thumb, grid.ThumbWidth, grid.ThumbHeight))
        std::exit(1);
      all.push_back({"board " + size, screen, 16 * board.TileSize, 9 * board.TileSize});
      all.push_back({"preview " + size, screen, grid.PreviewWidth, grid.PreviewHeight});
      all.push_back({"thumbnail " + size, thumb, grid.ThumbWidth, grid.ThumbHeight});
      all.push_back({"shadow " + size, shadow, s.w, s.h});
    }
    all.push_back({"whole picture to 1920x1080", whole, 1920, 1080});
    all.push_back({"menu background 16:10 2560x1600", back, 2560, 1600});
    return all;
  }();
  return cases;
}

using Resizer = std::function<media::Pixels(const media::Pixels&, int, int, int)>;
// One call shape for all resizers, so the timing and the quality table need not know which one
// they run.
struct Named {
  const char* name;
  Resizer resize;
};
// Ours splits its work over the cores it may use, so n threads means the first n of them.
const std::vector<Named>& Resizers() {
  static const std::vector<Named> all = {
      {"ours", [](const media::Pixels& p, int w, int h, int threads) {
         cpu_set_t saved, some;
         // Pid 0 means the calling thread. Its mask is saved because the narrowing below must not
         // outlast this one resize.
         sched_getaffinity(0, sizeof saved, &saved);
         CPU_ZERO(&some);
         // Takes the lowest permitted cores until enough are found: with 2, 3 and 5 permitted and
         // two threads asked for, it picks 2 and 3. With fewer permitted than asked for, it takes
         // them all.
         for (int c = 0, n = 0; c < CPU_SETSIZE && n < threads; ++c)
           if (CPU_ISSET(c, &saved)) {
             CPU_SET(c, &some);
             ++n;
           }
         // Set before the resize, since threads started from here inherit the mask.
         sched_setaffinity(0, sizeof some, &some);
         media::Pixels out = media::Resample(p, w, h, true);
         // Put back before returning, or the later resizers and benchmarks would stay confined to
         // these cores.
         sched_setaffinity(0, sizeof saved, &saved);
         return out;
       }},
      {"pixman", bench::WithPixman},
      {"swscale", bench::WithSwscale},
  };
  return all;
}

// range(0): the resizer, range(1): the case, range(2): threads.
void Resize(benchmark::State& state) {
  const Named& r = Resizers()[static_cast<std::size_t>(state.range(0))];
  const ResizeCase& c = ResizeCases()[static_cast<std::size_t>(state.range(1))];
  // Setting and restoring the core mask falls inside the timed part for our resampler.
  for (auto _ : state) benchmark::DoNotOptimize(r.resize(c.source, c.width, c.height, static_cast<int>(state.range(2))).argb.data());
  state.SetLabel(std::string(r.name) + ", " + c.name + " (" + std::to_string(c.source.width) + "x" +
                 std::to_string(c.source.height) + " to " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                 "), " + std::to_string(state.range(2)) + " thread(s)");
}

void QualityTable() {
  std::printf("| resize | resizer | max difference | mean difference | pixels more than 1 off |\n|---|---|---|---|---|\n");
  for (const ResizeCase& c : ResizeCases()) {
    // Made once for each case and shared by the resizers, so they are judged against identical
    // pixels.
    const media::Pixels reference = bench::Reference(c.source, c.width, c.height);
    for (const Named& r : Resizers()) {
      const bench::Difference d = bench::Compare(r.resize(c.source, c.width, c.height, 2), reference);
      // The last figure is a share from 0 to 1, hence the factor 100: 0.0123 prints as 1.23 %.
      std::printf("| %s | %s | %d | %.3f | %.2f %% |\n", c.name.c_str(), r.name, d.max, d.mean, 100 * d.offByMoreThanOne);
    }
  }
  std::printf("\n(differences in 1/255 of a channel from area averaging or bilinear in double precision, alpha "
              "weighted)\n\n");
  // Sends the table out before the long benchmark runs, even when stdout is a pipe and fully
  // buffered.
  std::fflush(stdout);
}

}  // namespace

BENCHMARK(FullScreenCopy)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(FullScreenBlend)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(PictureDecode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
// Work done on other threads would be missing from the main thread's processor time, so the whole
// process is measured, and wall time decides how many iterations to run.
BENCHMARK(PictureResizes)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(SplashDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(MusicDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// Three resizers by ten cases by two thread counts make 60 runs.
BENCHMARK(Resize)
    ->ArgsProduct({{0, 1, 2}, benchmark::CreateDenseRange(0, 9, 1), {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Comes after Initialize, which takes the library's own flags first. The table does not depend
  // on the benchmark filter.
  QualityTable();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
