// The run-wide state of one game: everything a frame reads and changes, owned in one place.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/languages.h"
#include "frame/log.h"
#include "frame/paths.h"
#include "frame/screen_state.h"
#include "frame/settings.h"
#include "frame/string_table.h"
#include "media/media.h"
#include "media/system.h"
#include "presentation/button_row.h"
#include "presentation/layout.h"
#include "puzzle/puzzle_state.h"
#include "screens/input_state.h"

namespace presentation { class ArtworkLoader; }

namespace frame {

struct Game {
  media::Media media;
  media::Random random;
  std::vector<std::string> arguments;  // command-line parameters after the program name

  ScreenState State = ScreenState::Splash;
  int QuitFlag = 0;
  int IntroCounter = 0;
  int SplashOffset = 0;
  int ReopenFlag = 0;
  int MusicChannel = media::kNone;

  Paths paths;
  Log log;
  Settings settings;
  StringTable strings;
  Languages languages;

  presentation::Screen screen;
  presentation::Layout layout;
  presentation::MenuGeometry menus;
  presentation::ButtonTables buttons;
  presentation::MenuRows rows;
  screens::InputState input;
  puzzle::PuzzleState puzzle;

  // Tests point the game at a folder of assets; the real program leaves it empty.
  std::string gameDirOverride;
  std::vector<std::uint8_t> cursorFile;  // "Frostkeld.pointer", read when the window exists
  bool screenWasInactive = false;        // the previous pass found the screen inactive
  bool fatal = false;                    // a fatal stop happened: nothing may be saved
  // The artwork still loading behind the splash at start-up, a step at a time between frames.
  std::shared_ptr<presentation::ArtworkLoader> loading;
  // Input events taken by the start of the last pass, and for how many passes none came.
  std::uint64_t eventsSeen = 0;
  int quietPasses = 0;
};

// Start-up in its fixed order; false after a fatal stop (the message box was shown, nothing saved).
bool StartUp(Game& game);
// The artwork left to load behind the splash, for about budget; false after a fatal stop.
bool ContinueLoading(Game& game, std::chrono::steady_clock::duration budget);
// All of it at once, waiting for the worker where need be; false after a fatal stop.
bool FinishLoading(Game& game);
// One pass of the main loop.
void Frame(Game& game);
// Writes settings and progress and releases every media object.
void ShutDown(Game& game);
// Builds, starts, runs and shuts down a game; the process's exit code (always 0).
int Run(int argc, char** argv);

}  // namespace frame
