// assetgen: makes every asset of the game and writes the pack, the language folder and the cursor.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "files/atomic_file.h"
#include "formats/asset_manifest.h"
#include "formats/pack.h"
#include "modules.h"

namespace {

namespace fs = std::filesystem;
using assetgen::Asset;
using assetgen::AssetList;

constexpr int PackLevel = 8;

// A line as each step ends, with what it made and how long it took, so that a slow machine
// shows how far generation has come. The steps run on several threads.
class Progress {
 public:
  using Clock = std::chrono::steady_clock;
  void Expect(std::size_t steps) { steps_ += steps; }
  void Done(const char* step, std::size_t assets, Clock::time_point began) {
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    const std::lock_guard<std::mutex> lock(mutex_);
    std::printf("assetgen: [%zu/%zu] %s: %zu assets in %.1f s\n", ++done_, steps_, step, assets, seconds);
    std::fflush(stdout);
  }

 private:
  std::mutex mutex_;
  std::size_t steps_ = 0, done_ = 0;
};

void Usage() {
  std::fprintf(stderr,
               "usage: assetgen [--game DIR] [--out DIR] [--font FILE] [--body-font FILE]\n"
               "  --game DIR  write Frostkeld.data, Frostkeld.languages/ and Frostkeld.pointer to DIR\n"
               "  --out DIR   write every asset as a plain file to DIR (languages in DIR/Frostkeld.languages)\n"
               "  --font FILE the font packed as BebasNeue-Regular.ttf\n"
               "  --body-font FILE the font packed as NotoSans-Regular.ttf\n");
}

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  return files::WriteFileAtomically(path, bytes);
}

bool MakeFolder(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path, error);
  return fs::is_directory(path, error);
}

bool WriteAll(const fs::path& folder, const AssetList& assets) {
  for (const Asset& asset : assets) {
    if (!WriteFile(folder / asset.name, asset.bytes)) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", (folder / asset.name).c_str());
      return false;
    }
  }
  return true;
}

// Language files and flags left from an earlier run whose source is gone would still be offered.
void RemoveStale(const fs::path& folder, const AssetList& current) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".language" && path.extension() != ".flag") continue;
    const bool kept = std::any_of(current.begin(), current.end(),
                                  [&](const Asset& asset) { return asset.name == path.filename().string(); });
    if (!kept) fs::remove(path, error);
  }
}

// The pack holds what the manifest lists, in its order, each entry within its limit.
bool MatchesManifest(const AssetList& pack) {
  const std::vector<formats::manifest::Entry> listed = formats::manifest::Entries();
  for (std::size_t i = 0; i < std::max(pack.size(), listed.size()); ++i) {
    if (i >= pack.size() || i >= listed.size() || pack[i].name != listed[i].name) {
      std::fprintf(stderr, "assetgen: entry %zu is %s, the manifest lists %s\n", i,
                   i < pack.size() ? pack[i].name.c_str() : "(none)",
                   i < listed.size() ? std::string(listed[i].name).c_str() : "(none)");
      return false;
    }
    if (pack[i].bytes.size() > listed[i].limit) {
      std::fprintf(stderr, "assetgen: %s is %zu bytes, more than its limit of %zu\n", pack[i].name.c_str(),
                   pack[i].bytes.size(), listed[i].limit);
      return false;
    }
  }
  return true;
}

struct Generated {
  AssetList pack;
  AssetList languages;
  std::vector<std::uint8_t> cursor;
};

// The modules run side by side; each fills only its own list, so the result never depends on the
// schedule, and the pack's entry order is fixed below. The full-size splashes wait for the pictures
// on the same thread: each side holds canvases of hundreds of megabytes, never both at once.
bool Generate(const fs::path& fontFile, const fs::path& bodyFontFile, Generated& out, Progress& progress) {
  AssetList pictures, interface, splashes, sounds, languages;
  std::vector<std::uint8_t> cursor;
  struct Step {
    const char* name;
    std::function<std::size_t()> make;  // the number of assets made
  };
  using Job = std::vector<Step>;  // steps run one after another on one thread
  const std::vector<Job> jobs = {
      {{"pictures", [&] { assetgen::MakePictures(pictures); return pictures.size(); }},
       {"splashes", [&] { assetgen::MakeSplashes(splashes); return splashes.size(); }}},
      {{"interface and pointer", [&] {
          assetgen::MakeInterface(interface);
          cursor = assetgen::MakeCursorFile();
          return interface.size() + 1;
        }}},
      {{"sounds", [&] { assetgen::MakeSounds(sounds); return sounds.size(); }}},
      {{"languages", [&] { assetgen::MakeLanguages(languages); return languages.size(); }}},
  };
  for (const Job& job : jobs) progress.Expect(job.size());

  std::vector<std::exception_ptr> failures(jobs.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    threads.emplace_back([&, i] {
      try {
        for (const Step& step : jobs[i]) {
          const Progress::Clock::time_point began = Progress::Clock::now();
          const std::size_t made = step.make();
          progress.Done(step.name, made, began);
        }
      } catch (...) {
        failures[i] = std::current_exception();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (!failure) continue;
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "assetgen: generation failed\n");
    }
    return false;
  }

  for (const auto& [file, entry] : {std::pair{&fontFile, &formats::manifest::kFont},
                                    std::pair{&bodyFontFile, &formats::manifest::kBodyFont}}) {
    std::optional<std::vector<std::uint8_t>> font = ReadFile(*file);
    if (!font || font->empty()) {
      std::fprintf(stderr, "assetgen: cannot read the font %s\n", file->c_str());
      return false;
    }
    out.pack.push_back({std::string(entry->name), std::move(*font)});
  }
  for (AssetList* list : {&interface, &splashes, &pictures, &sounds}) {
    for (Asset& asset : *list) out.pack.push_back(std::move(asset));
  }
  if (!MatchesManifest(out.pack)) return false;
  out.languages = std::move(languages);
  out.cursor = std::move(cursor);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Canvases and their scratch lines come and go by the hundred megabytes on many threads; a fixed
  // threshold keeps every large block mapped on its own and handed back when freed, where the
  // default would raise the threshold and keep freed blocks in each thread's arena.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  std::optional<fs::path> gameDir, outDir;
  fs::path fontFile = ASSETGEN_FONT_FILE;
  fs::path bodyFontFile = ASSETGEN_BODY_FONT_FILE;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--game") == 0 && hasValue) {
      gameDir = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      outDir = argv[++i];
    } else if (std::strcmp(argv[i], "--font") == 0 && hasValue) {
      fontFile = argv[++i];
    } else if (std::strcmp(argv[i], "--body-font") == 0 && hasValue) {
      bodyFontFile = argv[++i];
    } else {
      Usage();
      return 2;
    }
  }
  if (!gameDir && !outDir) {
    Usage();
    return 2;
  }

  Progress progress;
  if (gameDir) progress.Expect(1);
  Generated generated;
  if (!Generate(fontFile, bodyFontFile, generated, progress)) return 1;

  if (gameDir) {
    const Progress::Clock::time_point began = Progress::Clock::now();
    std::vector<formats::PackInput> inputs;
    for (const Asset& asset : generated.pack) inputs.push_back({asset.name, asset.bytes});
    const std::vector<std::uint8_t> pack = formats::BuildPack(inputs, PackLevel);
    progress.Done("pack", inputs.size(), began);
    const fs::path languages = *gameDir / "Frostkeld.languages";
    if (pack.empty() || !MakeFolder(*gameDir) || !MakeFolder(languages) ||
        !WriteFile(*gameDir / "Frostkeld.data", pack) || !WriteAll(languages, generated.languages) ||
        (!generated.cursor.empty() && !WriteFile(*gameDir / "Frostkeld.pointer", generated.cursor))) {
      std::fprintf(stderr, "assetgen: cannot write the game's assets to %s\n", gameDir->c_str());
      return 1;
    }
    RemoveStale(languages, generated.languages);
  }
  if (outDir) {
    const fs::path languages = *outDir / "Frostkeld.languages";
    if (!MakeFolder(*outDir) || !MakeFolder(languages) || !WriteAll(*outDir, generated.pack) ||
        !WriteAll(languages, generated.languages) ||
        (!generated.cursor.empty() && !WriteFile(*outDir / "Frostkeld.pointer", generated.cursor))) {
      std::fprintf(stderr, "assetgen: cannot write the assets to %s\n", outDir->c_str());
      return 1;
    }
  }
  return 0;
}
