// The settings file: read at start-up, written at the end.
#include "frame/settings.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "formats/settings_file.h"
#include "frame/folders.h"
#include "media/system.h"
#include "presentation/languages.h"
#include "state/game.h"

namespace frame {
namespace {

using state::Game;
using state::Settings;
using state::Paths;

constexpr const char* kFileName = "Frostkeld.prefs";
constexpr std::size_t kMaxSettingsBytes = 1u << 20;  // a settings file is a few hundred bytes

}  // namespace

bool ReadSettings(Game& game, const std::string& folder) {
  const auto bytes = media::ReadWholeFile(folder + kFileName, kMaxSettingsBytes);
  if (!bytes) return false;
  auto file = formats::SettingsFile::Open(*bytes);
  file.SelectGroup("Settings");
  Settings& s = game.settings;
  s.Language = file.ReadText("Language", "");
  s.Music = file.ReadNumber("Music", 1);
  s.GameScreen = file.ReadNumber("GameScreen", s.GameScreen);
  s.Resolution = file.ReadNumber("Resolution", 1);
  s.Sounds = file.ReadNumber("Sounds", 1);
  s.MusicVolume = file.ReadNumber("MusicVolume", 60);

  // A value the game cannot use would otherwise stop every later start (the screen error
  // never saves the file), so take the defaults and say so in the log.
  if (s.GameScreen < 0 || s.GameScreen > 2) {
    s.repairs.push_back("GameScreen " + std::to_string(s.GameScreen) + " replaced by 2");
    s.GameScreen = 2;
  }
  if (s.Resolution < 0 || s.Resolution >= state::kResolutionCount) {
    s.repairs.push_back("Resolution " + std::to_string(s.Resolution) + " replaced by 1");
    s.Resolution = 1;
  }
  // The settings screen only toggles between 0 and 1; any other value could never be switched on.
  for (auto [key, value] : {std::pair<const char*, int*>{"Music", &s.Music}, {"Sounds", &s.Sounds}}) {
    if (*value == 0 || *value == 1) continue;
    s.repairs.push_back(std::string(key) + " " + std::to_string(*value) + " replaced by 1");
    *value = 1;
  }
  if (s.MusicVolume < 0 || s.MusicVolume > 100) {
    const int clamped = std::clamp(s.MusicVolume, 0, 100);
    s.repairs.push_back("MusicVolume " + std::to_string(s.MusicVolume) + " replaced by " +
                        std::to_string(clamped));
    s.MusicVolume = clamped;
  }
  return true;
}

bool WriteSettings(const Game& game, const std::string& folder) {
  const Settings& s = game.settings;
  auto file = formats::SettingsFile::Create();
  file.AddComment("Frostkeld Preferences");
  file.SelectGroup("Settings");
  file.WriteText("Language", s.Language);
  file.WriteNumber("Music", s.Music);
  file.WriteNumber("GameScreen", s.GameScreen);
  file.WriteNumber("Resolution", s.Resolution);
  file.WriteNumber("Sounds", s.Sounds);
  file.WriteNumber("MusicVolume", s.MusicVolume);
  const auto bytes = file.Serialize();
  return media::WriteFileAtomically(folder + kFileName, bytes);
}

void FindFoldersAndSettings(Game& game) {
  Paths& p = game.paths;
  p.GameDir = game.gameDirOverride.empty() ? ProgramFolder() : game.gameDirOverride;
  if (!p.GameDir.empty() && p.GameDir.back() != '/') p.GameDir += '/';
  p.DataDir = DataFolder(p.GameDir);
  p.UserDir = UserDataPath(state::kSaveSubpath);
  p.SaveTo = p.GameDir;
  if (ReadSettings(game, p.GameDir)) return;

  if (!p.UserDir.empty() && media::FileSize(p.UserDir) != -2) CreateFolderPath(p.UserDir);
  ReadSettings(game, p.UserDir);
  p.SaveTo = p.UserDir;
  if (game.settings.Language.empty()) {
    game.settings.Language = presentation::DefaultLanguageId();
    game.settings.languageFromLocale = !game.settings.Language.empty();
  }
  if (game.settings.Language.empty()) game.settings.Language = "en_GB";
}

}  // namespace frame
