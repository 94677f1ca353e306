// The current screen: selects the drawing, the hover pass and the click dispatch of a frame.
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
};

inline int ToInt(ScreenState s) { return static_cast<int>(s); }

}  // namespace state
