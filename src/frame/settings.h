// The settings record, its pending copies for the settings screen, and its file.
#pragma once

#include <string>
#include <vector>

namespace frame {

struct Game;

struct Settings {
  std::string Language;  // language id, "" until chosen
  bool languageFromLocale = false;  // Language is the locale's default, not a stored choice
  int Music = 1;
  int GameScreen = 2;  // 0 full screen, 1 windowed, 2 borderless
  int Resolution = 1;  // position in the resolution list
  int Sounds = 1;
  int MusicVolume = 60;

  std::string PendingLanguage;
  int PendingMusic = 1;
  int PendingSounds = 1;
  int PendingGameScreen = 2;
  int PendingResolution = 1;

  // Values read from the file that had to be replaced, as log lines for once the log is open.
  std::vector<std::string> repairs;
};

// Reads "Frostkeld.prefs" from folder into game.settings; false (record unchanged) when missing.
bool ReadSettings(Game& game, const std::string& folder);
// Start-up: GameDir, UserDir and SaveTo, the settings from GameDir or else UserDir, and the
// default language when none was read.
void FindFoldersAndSettings(Game& game);
// Writes "Frostkeld.prefs" into folder through a temporary file; false when it could not.
bool WriteSettings(const Game& game, const std::string& folder);
// The main menu's SETTINGS click: pending copies from the record, language list positioned.
void EnterSettingsScreen(Game& game);
// OK on the settings screen: music, sounds, reopen decision, language, reopen or back to the menu.
void ApplyPendingSettings(Game& game);

}  // namespace frame
