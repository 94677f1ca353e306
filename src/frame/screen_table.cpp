// The table of screens: one entry per ScreenState, in the enumeration's order.
#include "frame/screen_table.h"

#include <iterator>

#include "presentation/music.h"
#include "screens/board_screen.h"
#include "screens/screens.h"
#include "state/game.h"

namespace frame {
namespace {

using state::ScreenState;

// The lookup goes by position alone; state is carried so that the compile-time check below can
// prove each row sits at its own index.
struct Row {
  ScreenState state;
  const screens::Screen* screen;
};

constexpr Row kTable[] = {
    {ScreenState::Splash, &screens::kSplash},
    {ScreenState::MenuIntro, &screens::kMenuIntro},
    {ScreenState::MainMenu, &screens::kMainMenu},
    {ScreenState::PictureSelect, &screens::kPictureSelect},
    {ScreenState::Help, &screens::kHelp},
    {ScreenState::Credits, &screens::kCredits},
    {ScreenState::Settings, &screens::kSettings},
    {ScreenState::QuitConfirm, &screens::kQuitConfirm},
    {ScreenState::StartPopup, &screens::kStartPopup},
    {ScreenState::Reveal, &screens::kReveal},
    {ScreenState::Playing, &screens::kPlaying},
    {ScreenState::InGameMenu, &screens::kInGameMenu},
    {ScreenState::InGameQuitConfirm, &screens::kInGameQuitConfirm},
    {ScreenState::Completed, &screens::kCompleted},
    {ScreenState::Preview, &screens::kPreview},
    {ScreenState::Comfort, &screens::kComfort},
    {ScreenState::Helpers, &screens::kHelpers},
    {ScreenState::RemovePicture, &screens::kRemovePicture},
    {ScreenState::CropPicture, &screens::kCropPicture},
};

// Compares each row's state with its index: with Help and Credits swapped, index 4 would hold
// Credits, which is 5, and the build would stop.
constexpr bool EveryStateInItsRow() {
  for (int i = 0; i < state::kScreenStates; ++i)
    if (state::ToInt(kTable[i].state) != i) return false;
  return true;
}
// The size is tested first, so a table that is too short fails here before the loop can index past
// its end.
static_assert(std::size(kTable) == state::kScreenStates && EveryStateInItsRow(),
              "one row per ScreenState, in the enumeration's order");

}  // namespace

// Indexes without a range check, so s must be one of the enumeration's real states.
const screens::Screen& ScreenOf(ScreenState s) {
  return *kTable[state::ToInt(s)].screen;
}

// Follows game.State at the moment of the call; a reference kept across a change of state still
// names the earlier screen.
const screens::Screen& CurrentScreen(const state::Game& game) { return ScreenOf(game.State); }

void PauseForInactiveScreen(state::Game& game) {
  presentation::PauseForInactiveScreen(game, CurrentScreen(game).music.track);
}

// The current screen's keepsBoard flag decides, so call this while game.State is still the screen
// the run ended on.
bool StoreBoardInPlay(state::Game& game) {
  if (!CurrentScreen(game).keepsBoard) return false;
  screens::StoreBoard(game);
  return true;
}

}  // namespace frame
