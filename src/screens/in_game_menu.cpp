// The in-game menu over the board (RESUME, RESTART, QUIT) and its quit question.
#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "screens/board_screen.h"
#include "screens/menu_screen.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

using state::Game;
using state::ScreenState;
namespace sprite = state::sprite;
namespace sound = state::sound;

// Supplies the clicks, Escape and pause actions of the in-game menu and its quit question, which
// MenuEntry joins with the drawing, hover pass and focus targets. The click handlers ignore the
// coordinates and act on the hover row kept in game.menus. Resume serves row 1, Escape and the
// pause key alike, while OpenInGameMenu is both the way in and the way back from the quit
// question.
void Resume(Game& game) { presentation::EnterMenu(game, ScreenState::InGameMenu, ScreenState::Playing); }

void ClickInGameMenu(Game& game, int, int) {
  const int row = game.menus[ScreenState::InGameMenu].hover;
  if (row < 1 || row > 3) return;
  presentation::PlayEffect(game, sound::kClick);
  switch (row) {
    case 1:
      Resume(game);
      break;
    case 2: {
      // Restart does not go through EnterMenu, so the hover rows of both menus are cleared by
      // hand.
      game.menus[ScreenState::InGameMenu].hover = 0;
      game.menus[ScreenState::InGameQuitConfirm].hover = 0;
      RedealBoard(game);
      state::PuzzleState& p = game.puzzle;
      // The pause button can still have its active look from the click that opened the menu.
      p.PauseLook = sprite::kPause;
      p.GridLook = sprite::kGrid;
      p.PreviewLook = sprite::kPreview;
      game.State = ScreenState::Playing;
      break;
    }
    case 3:
      presentation::EnterMenu(game, ScreenState::InGameQuitConfirm);
      break;
  }
}

void ClickInGameQuit(Game& game, int, int) {
  const int row = game.menus[ScreenState::InGameQuitConfirm].hover;
  if (row == 1) {
    presentation::PlayEffect(game, sound::kClick);
    // Must come before GoToMainMenu, while the board is still the one in play.
    StoreBoard(game);
    presentation::SwitchTrack(game, sound::kInGameMusic, sound::kMenuMusic);
    presentation::GoToMainMenu(game);
  } else if (row == 2) {
    presentation::PlayEffect(game, sound::kClick);
    OpenInGameMenu(game);
  }
}

constexpr ScreenMusic kInGameMusic{.track = sound::kInGameMusic};

}  // namespace

void OpenInGameMenu(Game& game) {
  const puzzle::Play& play = game.puzzle.play;
  // The count is turned into a sprite on entry, and DrawInGameMenu later just shows it. Both test
  // the same setting, so the text is not drawn without having been built.
  if (game.settings.InPlaceCount == 1) presentation::BuildInPlaceCount(game, play.CellsAtHome(), play.Cells());
  presentation::EnterMenu(game, ScreenState::InGameMenu);
}

namespace {

// The menu, and under its panel how many tiles are home when the player wants to know.
void DrawInGameMenu(Game& game) {
  // The menu goes first, because its drawing starts with the backdrop, which would otherwise be
  // laid over the text.
  DrawMenu<ScreenState::InGameMenu>(game);
  if (game.settings.InPlaceCount != 1) return;
  media::Media& m = game.media;
  const state::MenuState& menu = game.menus[ScreenState::InGameMenu];
  const int panelW = m.SpriteWidth(sprite::kInGameMenuPanel), panelH = m.SpriteHeight(sprite::kInGameMenuPanel);
  const int w = m.SpriteWidth(sprite::kInPlaceText);
  // Centres the text under the panel: with the panel at x 100 and 400 wide, a text 160 wide starts
  // at 100 + 120 = 220. The gap is a third of the text's height, so 10 for a height of 30.
  m.DisplayTransparentSprite(sprite::kInPlaceText, menu.place.x + (panelW - w) / 2,
                             menu.place.y + panelH + m.SpriteHeight(sprite::kInPlaceText) / 3);
}

constexpr Screen InGameMenuEntry() {
  Screen entry = MenuEntry<ScreenState::InGameMenu>({
      .click = ClickInGameMenu,
      .escape = Resume,
      .pause = Resume,
      .music = kInGameMusic,
      .keepsBoard = true,
  });
  // Has to follow MenuEntry, which sets draw itself and would overwrite one given in the braces
  // above.
  entry.draw = DrawInGameMenu;
  return entry;
}

}  // namespace

const Screen kInGameMenu = InGameMenuEntry();

const Screen kInGameQuitConfirm = MenuEntry<ScreenState::InGameQuitConfirm>({
    .click = ClickInGameQuit,
    .escape = OpenInGameMenu,
    .safeFocus = kNoRow,
    .music = kInGameMusic,
    .keepsBoard = true,
});

}  // namespace screens
