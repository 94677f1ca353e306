// The run-wide state of one game: everything a frame reads and changes, owned in one place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/media.h"
#include "media/system.h"
#include "state/button_row.h"
#include "state/in_game_music.h"
#include "state/input_state.h"
#include "state/languages.h"
#include "state/layout.h"
#include "state/loading.h"
#include "state/log.h"
#include "state/note.h"
#include "state/own_pictures.h"
#include "state/paths.h"
#include "state/picture_pages.h"
#include "state/saves.h"
#include "state/puzzle_state.h"
#include "state/screen_state.h"
#include "state/settings.h"
#include "state/string_table.h"

namespace formats { class PackReader; }

namespace state {

struct Game {
  media::Media media;
  media::Random random;
  std::vector<std::string> arguments;  // command-line parameters after the program name

  ScreenState State = ScreenState::Splash;
  int QuitFlag = 0;
  int IntroCounter = 0;
  int SplashOffset = 0;
  bool introSkipped = false;  // input during the splash or the intro: the menu once loading is done
  int ReopenFlag = 0;
  int MusicChannel = media::kNone;
  InGameMusic inGameMusic;
  Turns chimes{std::vector<int>{sound::kChime, sound::kChime2, sound::kChime3, sound::kChime4}};

  Paths paths;
  Log log;
  Settings settings;
  StringTable strings;
  Languages languages;
  SaveState saves;

  state::Display display;
  state::Layout layout;
  state::Menus menus;
  state::MenuRows rows;
  state::InputState input;
  // The player's own pictures: the kept ones' ids, their thumbnails and the games on them.
  state::OwnPictures ownPictures;
  state::PicturePages pages;  // the selection's pages, pictures taken in, the crop step
  state::PuzzleState puzzle;
  state::Note note;

  // Tests point the game at a folder of assets; the real program leaves it empty.
  std::string gameDirOverride;
  std::vector<std::uint8_t> cursorFile;  // "Frostkeld.pointer", read when the window exists
  bool screenWasInactive = false;        // the previous pass found the screen inactive
  bool fatal = false;                    // a fatal stop happened: nothing may be saved
  // A fatal stop after start-up whose cause lies outside the saves (the game's data file changed
  // or vanished): they are still written, and this message is shown only after them.
  std::string stopAfterSaves;
  // The game's data file, open from its first read to the end of the run, so that replacing or
  // removing it under a running game changes nothing.
  std::shared_ptr<formats::PackReader> pack;
  // The artwork still loading behind the splash at start-up, a step at a time between frames.
  std::unique_ptr<Loading> loading;
  // Input events taken by the start of the last pass, and for how many passes none came.
  std::uint64_t eventsSeen = 0;
  int quietPasses = 0;
};

}  // namespace state
