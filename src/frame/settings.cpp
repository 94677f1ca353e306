// The settings file: read at start-up, written on OK and at the end.
#include "frame/settings.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "formats/settings_file.h"
#include "frame/folders.h"
#include "frame/saves.h"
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

state::SettingsValues ParseSettings(const std::vector<std::uint8_t>& bytes, int gameScreen) {
  auto file = formats::SettingsFile::Open(bytes);
  file.SelectGroup("Settings");
  state::SettingsValues v;
  v.Language = file.ReadText("Language", "");
  v.Music = file.ReadNumber("Music", 1);
  v.GameScreen = file.ReadNumber("GameScreen", gameScreen);
  v.Resolution = file.ReadNumber("Resolution", 1);
  v.Sounds = file.ReadNumber("Sounds", 1);
  v.MusicVolume = file.ReadNumber("MusicVolume", 60);
  return v;
}

}  // namespace

bool ReadSettings(Game& game, const std::string& folder) {
  const SaveRead read = ReadSaveFile(folder + kFileName, kMaxSettingsBytes, false);
  if (read.state == SaveRead::State::Missing) return false;
  Settings& s = game.settings;
  if (read.state == SaveRead::State::Unreadable) {
    // Found, so this folder is where the player keeps them; the defaults stand and the file is
    // kept (moved aside at the first write).
    NoteUnreadable(game, folder + kFileName, read.why);
    s.asSaved = s.Values();
    return true;
  }
  const state::SettingsValues v = ParseSettings(read.bytes, s.GameScreen);
  s.asSaved = v;
  s.Language = v.Language;
  s.Music = v.Music;
  s.GameScreen = v.GameScreen;
  s.Resolution = v.Resolution;
  s.Sounds = v.Sounds;
  s.MusicVolume = v.MusicVolume;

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

bool WriteSettings(Game& game, const std::string& folder) {
  if (!game.saves.enabled || folder.empty()) return false;
  const SaveLock lock(folder);
  const std::string path = folder + kFileName;
  SaveRead current = ReadSaveFile(path, kMaxSettingsBytes, false);
  if (!MoveAsideIfUnreadable(game, path, current)) return false;
  const state::SettingsValues mine = game.settings.Values();
  state::SettingsValues out = mine;
  if (current.state == SaveRead::State::Read) {
    const state::SettingsValues& before = game.settings.asSaved;
    const state::SettingsValues file = ParseSettings(current.bytes, before.GameScreen);
    if (mine.Language == before.Language) out.Language = file.Language;
    if (mine.Music == before.Music) out.Music = file.Music;
    if (mine.GameScreen == before.GameScreen) out.GameScreen = file.GameScreen;
    if (mine.Resolution == before.Resolution) out.Resolution = file.Resolution;
    if (mine.Sounds == before.Sounds) out.Sounds = file.Sounds;
    if (mine.MusicVolume == before.MusicVolume) out.MusicVolume = file.MusicVolume;
  }
  auto file = formats::SettingsFile::Create();
  file.AddComment("Frostkeld Preferences");
  file.SelectGroup("Settings");
  file.WriteText("Language", out.Language);
  file.WriteNumber("Music", out.Music);
  file.WriteNumber("GameScreen", out.GameScreen);
  file.WriteNumber("Resolution", out.Resolution);
  file.WriteNumber("Sounds", out.Sounds);
  file.WriteNumber("MusicVolume", out.MusicVolume);
  const auto serialized = file.Serialize();
  const std::vector<std::uint8_t> bytes(serialized.begin(), serialized.end());
  // The same bytes are there already: nothing to write.
  const bool same = current.state == SaveRead::State::Read && current.bytes == bytes;
  if (!same && !WriteSaveFile(game, path, bytes)) return false;
  game.settings.asSaved = mine;
  return true;
}

void FindFoldersAndSettings(Game& game) {
  Paths& p = game.paths;
  p.GameDir = game.gameDirOverride.empty() ? ProgramFolder() : game.gameDirOverride;
  if (!p.GameDir.empty() && p.GameDir.back() != '/') p.GameDir += '/';
  p.DataDir = DataFolder(p.GameDir);
  p.UserDir = UserDataPath(state::kSaveSubpath);
  p.SaveTo = p.GameDir;
  game.settings.asSaved = game.settings.Values();
  if (ReadSettings(game, p.GameDir)) return;

  p.SaveTo = p.UserDir;
  if (p.UserDir.empty()) {
    // No home folder anywhere: the working folder is no place to scatter files in unasked.
    game.saves.enabled = false;
    game.saves.notices.push_back({state::SaveState::Notice::NoSaveFolder, ""});
  } else {
    if (media::FileSize(p.UserDir) != -2) CreateFolderPath(p.UserDir);
    ReadSettings(game, p.UserDir);
  }
  if (game.settings.Language.empty()) {
    game.settings.Language = presentation::DefaultLanguageId();
    game.settings.languageFromLocale = !game.settings.Language.empty();
  }
  if (game.settings.Language.empty()) game.settings.Language = "en_GB";
}

}  // namespace frame
