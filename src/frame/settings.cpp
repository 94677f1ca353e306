// The settings file: read at start-up, written on OK and at the end.
#include "frame/settings.h"

#include <algorithm>
#include <string_view>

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
using state::SettingKey;
using state::SettingKind;
using state::Paths;

constexpr const char* kFileName = "Frostkeld.prefs";
constexpr std::size_t kMaxSettingsBytes = 1u << 20;  // a settings file is a few hundred bytes

// The file's values; a missing key takes its default, or keeps what held has (see the table).
state::SettingsValues ParseSettings(const std::vector<std::uint8_t>& bytes, const state::SettingsValues& held) {
  auto file = formats::SettingsFile::Open(bytes);
  file.SelectGroup("Settings");
  state::SettingsValues v;
  for (const SettingKey& key : state::kSettingKeys) {
    if (key.kind == SettingKind::Text) {
      state::SetText(v, key, file.ReadText(key.key, ""));
    } else {
      int fallback = key.missingKeepsHeld ? state::NumberOf(held, key) : key.fallback;
      for (const SettingKey& earlier : state::kSettingKeys)
        if (!key.missingTakes.empty() && earlier.key == key.missingTakes)
          fallback = std::clamp(state::NumberOf(v, earlier), key.low, key.high);  // no repair of a missing key
      state::SetNumber(v, key, file.ReadNumber(key.key, fallback));
    }
  }
  return v;
}

// A value the game cannot use would otherwise stop every later start (the display error never
// saves the file), or a toggle could never be switched on again: take the default, or the
// nearer end of a level, and say so in the log. The choices go first as they decide whether
// the display can open at all.
void RepairSettings(Settings& s) {
  for (const SettingKind kind : {SettingKind::Choice, SettingKind::Toggle, SettingKind::Level}) {
    for (const SettingKey& key : state::kSettingKeys) {
      if (key.kind != kind) continue;
      const int value = state::NumberOf(s, key);
      if (value >= key.low && value <= key.high) continue;
      const int with = kind == SettingKind::Level ? std::clamp(value, key.low, key.high) : key.fallback;
      s.repairs.push_back(std::string(key.key) + " " + std::to_string(value) + " replaced by " +
                          std::to_string(with));
      state::SetNumber(s, key, with);
    }
  }
}

}  // namespace

bool ReadSettings(Game& game, const std::string& folder) {
  const SaveRead read = ReadSaveFile(folder + kFileName, kMaxSettingsBytes, false);
  if (read.state == SaveRead::State::Missing) return false;
  Settings& s = game.settings;
  if (read.state == SaveRead::State::Unreadable) {
    // Found, so this folder is where the player keeps them; the defaults stand and the file is
    // kept (moved aside at the first write).
    NoteUnreadable(game, folder + kFileName, read);
    s.asSaved = s.Values();
    return true;
  }
  const state::SettingsValues v = ParseSettings(read.bytes, s.Values());
  s.asSaved = v;
  static_cast<state::SettingsValues&>(s) = v;
  RepairSettings(s);
  return true;
}

bool WriteSettings(Game& game, const std::string& folder) {
  if (!game.saves.enabled || folder.empty()) return false;
  const SaveLock lock(game, folder, kFileName);
  if (!lock.Held()) return false;
  const std::string path = folder + kFileName;
  SaveRead current = ReadSaveFile(path, kMaxSettingsBytes, false);
  if (!MoveAsideIfUnreadable(game, path, current)) return false;
  const state::SettingsValues mine = game.settings.Values();
  state::SettingsValues out = mine;
  if (current.state == SaveRead::State::Read) {
    const state::SettingsValues& before = game.settings.asSaved;
    const state::SettingsValues file = ParseSettings(current.bytes, before);
    for (const SettingKey& key : state::kSettingKeys)
      if (state::SameValue(mine, before, key)) state::CopyValue(out, file, key);
  }
  auto file = formats::SettingsFile::Create();
  file.AddComment("Frostkeld Preferences");
  file.SelectGroup("Settings");
  for (const SettingKey& key : state::kSettingKeys) {
    if (key.kind == SettingKind::Text)
      file.WriteText(key.key, state::TextOf(out, key));
    else
      file.WriteNumber(key.key, state::NumberOf(out, key));
  }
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
    game.saves.notices.push_back({state::SaveState::Notice::NoSaveFolder, "", "", ""});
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
