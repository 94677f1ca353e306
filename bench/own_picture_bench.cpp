// Adding a player's photo: a 12-megapixel JPEG (4000 x 3000, made here with the game's own
// encoder) read and decoded, cut to 16:9, scaled to 3840 x 2160, and kept with its thumbnail.
// Run pinned to two cores: taskset -c 0,1 build/bench/bench_own_picture
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "files/atomic_file.h"
#include "media/own_picture.h"
#include "media/picture_store.h"
#include "puzzle/crop_frame.h"

namespace {

namespace fs = std::filesystem;

// A photo-like picture: broad gradients with grain, so it compresses as a photo does.
media::Pixels Photo(int w, int h) {
  media::Pixels p;
  p.width = w;
  p.height = h;
  p.argb.resize(static_cast<std::size_t>(w) * h);
  std::minstd_rand grain(7);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int n = static_cast<int>(grain() % 24);
      const auto c = [&](int v) { return static_cast<std::uint32_t>(std::clamp(v + n, 0, 255)); };
      p.argb[static_cast<std::size_t>(y) * w + x] =
          0xFF000000u | c(x * 200 / w + 20) << 16 | c(y * 180 / h + 30) << 8 | c((x + y) * 120 / (w + h) + 60);
    }
  return p;
}

struct Fixture {
  fs::path folder = fs::temp_directory_path() / ("frostkeld-bench-own-" + std::to_string(::getpid()));
  std::string photo = (folder / "photo.jpg").string();
  std::string save = (folder / "save").string() + "/";
  Fixture() {
    fs::create_directories(save);
    const std::vector<std::uint8_t> bytes = media::EncodeJpeg(Photo(4000, 3000), 90);
    files::WriteFileAtomically(photo, bytes);
  }
  ~Fixture() { fs::remove_all(folder); }
};

Fixture& Files() {
  static Fixture f;
  return f;
}

media::Rect StartFrame(const media::PendingPicture& p) {
  const puzzle::Rect f = puzzle::StartCropFrame(p.pixels.width, p.pixels.height);
  return {f.left, f.top, f.right - f.left, f.bottom - f.top};
}

void Forget(const std::string& save, const std::string& id) { media::RemoveStoredPicture(save, id); }

// Read and decoded, upright: what the crop step waits for.
void Load12Megapixels(benchmark::State& state) {
  for (auto _ : state) {
    media::PictureLoad load = media::LoadOwnPicture(Files().photo);
    if (!load) state.SkipWithError(load.why.c_str());
    benchmark::DoNotOptimize(load.picture.pixels.argb.data());
  }
  state.SetLabel(std::to_string(fs::file_size(Files().photo) / 1024) + " KiB file");
}

// Cut, scaled, encoded and written with its thumbnail: what follows the crop step.
void Keep12Megapixels(benchmark::State& state) {
  const media::PictureLoad load = media::LoadOwnPicture(Files().photo);
  for (auto _ : state) {
    const media::StoreResult kept = media::StoreOwnPicture(Files().save, load.picture, StartFrame(load.picture));
    if (!kept) state.SkipWithError(kept.why.c_str());
    state.PauseTiming();
    Forget(Files().save, kept.id);
    state.ResumeTiming();
  }
}

// The whole add: the file to a kept picture.
void Add12Megapixels(benchmark::State& state) {
  for (auto _ : state) {
    const media::PictureLoad load = media::LoadOwnPicture(Files().photo);
    const media::StoreResult kept = media::StoreOwnPicture(Files().save, load.picture, StartFrame(load.picture));
    if (!kept) state.SkipWithError(kept.why.c_str());
    state.PauseTiming();
    Forget(Files().save, kept.id);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(Load12Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Keep12Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Add12Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_MAIN();
