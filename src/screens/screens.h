// Every screen's table entry, one per ScreenState, and the ways into screens that other screens
// take.
#pragma once

#include "screens/screen.h"

namespace screens {

extern const Screen kSplash, kMenuIntro, kMainMenu, kHelp, kCredits, kQuitConfirm;  // front_end.cpp
extern const Screen kSettings;                                                      // settings_screen.cpp
extern const Screen kComfort;                                                       // comfort_screen.cpp
extern const Screen kHelpers;                                                       // helpers_screen.cpp
extern const Screen kPictureSelect, kStartPopup;                                    // picture_select.cpp
extern const Screen kReveal, kPlaying, kPreview;                                    // board_screen.cpp
extern const Screen kInGameMenu, kInGameQuitConfirm;                                // in_game_menu.cpp
extern const Screen kCompleted;                                                     // completion.cpp
extern const Screen kRemovePicture;                                                 // remove_picture.cpp
extern const Screen kCropPicture;                                                   // crop_screen.cpp

// A screen that always changes on its own (the splash, the intro, the reveal, the snow).
inline bool Animated(const state::Game&) { return true; }

// The selection screen's home button back to its normal look (the main menu's START).
void ResetHomeButton(state::Game& game);
// The in-game menu with no row lit, from the board, its preview or the quit question.
void OpenInGameMenu(state::Game& game);
// Completed's snow: each flake falls by its speed and starts again above the top past the bottom.
void StepSnow(state::Game& game);

}  // namespace screens
