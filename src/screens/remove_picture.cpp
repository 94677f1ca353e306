// The question before one of the player's own pictures is removed: YES removes it with its
// kept games, NO (lit first) and Escape go back to its page.
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "presentation/own_page.h"
#include "screens/menu_screen.h"
#include "screens/own_page.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

using state::Game;
using state::ScreenState;
namespace sound = state::sound;

void BackToPage(Game& game) {
  game.pages.removeId.clear();
  presentation::EnterMenu(game, ScreenState::RemovePicture, ScreenState::PictureSelect);
  TurnToPage(game, game.pages.page);
}

void ClickRemove(Game& game, int, int) {
  const int row = game.menus[ScreenState::RemovePicture].hover;
  if (row != 1 && row != 2) return;
  presentation::PlayEffect(game, sound::kClick);
  if (row == 1 && !game.pages.removeId.empty()) {
    const std::string id = game.pages.removeId;
    if (state::RemoveOwnPicture(game, id)) {
      if (game.pages.ownSlotId == id) game.pages.ownSlotId.clear();
    } else {
      presentation::ShowMessage(game, game.strings.TextOr("tErrorPICTUREREMOVE",
                                                          "This picture could not be removed from your save folder."));
    }
  }
  BackToPage(game);
}

}  // namespace

const Screen kRemovePicture = MenuEntry<ScreenState::RemovePicture>({
    .click = ClickRemove,
    .escape = BackToPage,
    .safeFocus = kNoRow,
    .music = {.track = sound::kMenuMusic},
});

}  // namespace screens
