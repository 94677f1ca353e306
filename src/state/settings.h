// The settings record and its pending copies for the settings screen.
#pragma once

#include <string>
#include <vector>

namespace state {

// The six values the file keeps.
struct SettingsValues {
  std::string Language;
  int Music = 1, GameScreen = 2, Resolution = 1, Sounds = 1, MusicVolume = 60;
  friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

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
  // The values as last read from the file or written to it (or as the start-up chose them when
  // there was none): a key that differs now was changed by this run, and only such keys are
  // written over what another copy of the game may have saved since.
  SettingsValues asSaved;

  SettingsValues Values() const { return {Language, Music, GameScreen, Resolution, Sounds, MusicVolume}; }
};

}  // namespace state
