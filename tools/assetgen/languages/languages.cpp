// The language files, checked and copied from the sources, and a flag for each.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "formats/settings_file.h"
#include "languages/flags.h"
#include "modules.h"

namespace assetgen {

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A language file is read as UTF-8 only after a byte-order mark; without one its letters
// would show as Latin-1 pairs, so a source without the mark is refused here.
void Check(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  const bool bom = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
  if (!bom) throw std::runtime_error(path.string() + ": no UTF-8 byte-order mark");
  formats::SettingsFile file = formats::SettingsFile::Open(bytes, true);
  if (!file.SelectGroup("LANGUAGE FILE") || file.ReadText("tLangFileNAME", "").empty()) {
    throw std::runtime_error(path.string() + ": no display name in [LANGUAGE FILE]");
  }
}

}  // namespace

void MakeLanguages(AssetList& languages) {
  std::vector<fs::path> sources;
  for (const fs::directory_entry& entry : fs::directory_iterator(ASSETGEN_LANGUAGE_DIR)) {
    if (entry.is_regular_file() && entry.path().extension() == ".language") sources.push_back(entry.path());
  }
  std::sort(sources.begin(), sources.end());  // the folder's order is the file system's
  if (sources.empty()) throw std::runtime_error("no language files in " ASSETGEN_LANGUAGE_DIR);
  for (const fs::path& path : sources) {
    std::vector<std::uint8_t> bytes = ReadAll(path);
    Check(path, bytes);
    const std::string id = path.stem().string();
    languages.push_back({path.filename().string(), std::move(bytes)});
    const Image flag = languages::MakeFlag(id);
    if (flag.width > 0) languages.push_back({id + ".flag", EncodePng(flag, false)});
  }
}

}  // namespace assetgen
