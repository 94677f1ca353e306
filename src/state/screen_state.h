// The current screen: selects the table entry whose drawing, input and music a frame uses.
#pragma once

namespace state {

enum class ScreenState : int {
  Splash = 0,
  MenuIntro = 1,
  MainMenu = 2,
  PictureSelect = 3,
  Help = 4,
  Credits = 5,
  Settings = 6,
  QuitConfirm = 7,
  StartPopup = 8,
  Reveal = 9,
  Playing = 10,
  InGameMenu = 11,
  InGameQuitConfirm = 12,
  Completed = 13,
  Preview = 14,
  Comfort = 15,
  Helpers = 16,
  RemovePicture = 17,  // the question before one of the player's own pictures is removed
  CropPicture = 18,    // the 16:9 part of a picture taken in is chosen
};

inline constexpr int kScreenStates = 19;

inline constexpr int ToInt(ScreenState s) { return static_cast<int>(s); }

}  // namespace state
