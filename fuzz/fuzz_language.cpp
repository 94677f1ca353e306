// Fuzzes loading a language into the StringTable: the input as a language file in a languages
// folder and, when it is a pack, as the languages pack with its flags decoded as images.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "formats/settings_file.h"
#include "presentation/languages.h"
#include "state/game.h"

namespace {

// A private folder for the files of one run, removed when the run ends.
struct Work {
  std::string path;
  Work() {
    // Memory-backed when the machine has it: the files are rewritten for every input.
    const char* base = std::getenv("TMPDIR");
    if (::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    path = std::string(base && base[0] == '/' ? base : "/tmp") + "/fuzz-language-XXXXXX";
    if (!mkdtemp(path.data())) std::abort();
    if (::mkdir((path + "/folder").c_str(), 0755) != 0) std::abort();
  }
  ~Work() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::string& WorkFolder() {
  static const Work work;
  return work.path;
}

void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

// Every key the file holds in a group must be in the table after a successful load.
void CheckKeys(state::Game& game, std::span<const std::uint8_t> bytes) {
  auto file = formats::SettingsFile::Open(bytes, true);
  file.StartGroups();
  while (file.NextGroup()) {
    if (!file.StartKeys()) continue;
    while (file.NextKey())
      if (!game.strings.Has(file.KeyName())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = WorkFolder() + "/folder";
  const std::span<const std::uint8_t> bytes(data, size);

  {
    state::Game game;
    Write(folder + "/xx_XX.language", data, size);
    if (!presentation::ScanLanguages(game, folder)) std::abort();
    if (game.languages.LanguageList.size() != 1) std::abort();
    if (!presentation::LoadLanguage(game, folder, "xx_XX")) std::abort();
    CheckKeys(game, bytes);
  }

  if (size >= 4 && (data[0] == '1' || data[0] == '2') && data[1] == 'z' && data[2] == 'l' && data[3] == 'p') {
    state::Game game;
    const std::string pack = WorkFolder() + "/Frostkeld.languages";
    Write(pack, data, size);
    if (!presentation::ScanLanguages(game, pack)) std::abort();
    int loads = 0;
    for (const auto& entry : game.languages.LanguageList) {
      if (++loads > 4) break;
      presentation::LoadLanguage(game, pack, entry.id);
      presentation::SelectLanguage(game, entry.id);
    }
  }
  return 0;
}
