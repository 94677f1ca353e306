// The Pictures folder as the desktop names it, read without running anything.
#include "frame/pictures_folder.h"

#include <cstdlib>
#include <optional>
#include <sstream>

#include "media/system.h"
#include "state/game.h"

namespace frame {
namespace {

constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

// The folder of one `XDG_PICTURES_DIR="..."` line; none for any other line or form.
std::optional<std::string> PicturesValue(std::string line, const std::string& home) {
  const std::string key = "XDG_PICTURES_DIR=";
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line.compare(start, key.size(), key) != 0) return std::nullopt;
  line = line.substr(start + key.size());
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') return std::nullopt;
  // Inside the quotes a backslash takes the next character as it is; "$" and "`" anywhere but
  // the leading $HOME would ask the shell for something, so such a value is not taken.
  std::string value;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    char c = line[i];
    if (c == '"') return std::nullopt;
    if (c == '\\') {
      if (i + 2 >= line.size()) return std::nullopt;
      c = line[++i];
    } else if ((c == '$' && !value.empty()) || c == '`') {
      return std::nullopt;
    }
    value += c;
  }
  const std::string homeWord = "$HOME";
  if (value.compare(0, homeWord.size(), homeWord) == 0 &&
      (value.size() == homeWord.size() || value[homeWord.size()] == '/')) {
    if (home.empty()) return std::nullopt;
    value = home + value.substr(std::min(value.size(), homeWord.size() + 1));
  } else if (value.empty() || value.front() != '/' || value.find('$') != std::string::npos) {
    return std::nullopt;
  }
  if (value.back() != '/') value += '/';
  return value;
}

}  // namespace

std::string PicturesFolderFromUserDirs(const std::string& userDirs, const std::string& home) {
  std::string found;
  std::istringstream lines(userDirs);
  for (std::string line; std::getline(lines, line);)
    if (const auto value = PicturesValue(line, home)) found = *value;
  // The home folder itself is how the file says the folder is not wanted.
  if (!home.empty() && found == home) return {};
  return found;
}

std::string PicturesFolder() {
  const std::string home = media::HomeFolder();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string configFolder = config && config[0] == '/' ? std::string(config) + "/" : home.empty() ? "" : home + ".config/";
  if (!configFolder.empty()) {
    if (const auto bytes = media::ReadWholeFile(configFolder + "user-dirs.dirs", kMaxUserDirsBytes)) {
      const std::string found = PicturesFolderFromUserDirs(std::string(bytes->begin(), bytes->end()), home);
      if (!found.empty()) return found;
    }
  }
  return home.empty() ? "" : home + "Pictures/";
}

std::string ScreenshotFolder(const state::Game& game) {
  if (!game.paths.SaveTo.empty() && game.paths.SaveTo == game.paths.GameDir) return game.paths.SaveTo;
  const std::string pictures = PicturesFolder();
  return pictures.empty() ? "" : pictures + "Frostkeld/";
}

}  // namespace frame
