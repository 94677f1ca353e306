// The settings record and its pending copies for the settings screen.
#pragma once

#include <string>
#include <vector>

namespace state {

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

}  // namespace state
