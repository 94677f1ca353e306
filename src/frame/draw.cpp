// The drawing table of the front-end states.
#include "frame/draw.h"

#include "presentation/draw_keyed.h"
#include "screens/puzzle.h"
#include "state/game.h"

namespace frame {

using state::Game;
using state::ScreenState;

namespace {

namespace sp = state::sprite;

// A front-end panel with its buttons, over the background and logo every panel shares.
template <std::size_t N>
void DrawMenuScreen(Game& game, int panel, state::MenuGeometry::Place at,
                    const std::array<state::ButtonRow, N>& buttons) {
  // Later sprites cover earlier ones, so the background has to come first and the panel with its
  // buttons last.
  game.media.DisplaySprite(sp::kMenuBackground, 0, 0);
  game.media.DisplayTransparentSprite(sp::kLogo, game.layout.LogoX, game.layout.LogoY);
  presentation::DrawKeyedPanel(game.media, panel, at, buttons);
}

}  // namespace

void DrawState(Game& game) {
  media::Media& m = game.media;
  const state::MenuGeometry& g = game.menus;
  const state::ButtonTables& b = game.buttons;
  // Only game.State picks the picture; each front-end panel differs just in its sprite, place and
  // button table.
  switch (game.State) {
    case ScreenState::Splash:
      m.DisplaySprite(sp::kSplash, 0, 0);
      break;
    case ScreenState::MenuIntro:
      DrawMenuScreen(game, sp::kMainMenuPanel, g.mainMenu, b.MainMenuButtons);
      // The whole menu is drawn before the splash, so it shows wherever SplashOffset has moved the
      // splash away. At offset 0 the splash lies exactly where the Splash state draws it.
      m.DisplaySprite(sp::kSplash, 0, game.SplashOffset);
      break;
    case ScreenState::MainMenu:
      // The same panel, place and buttons as under the splash in MenuIntro, so the menu does not
      // jump when the intro ends.
      DrawMenuScreen(game, sp::kMainMenuPanel, g.mainMenu, b.MainMenuButtons);
      break;
    case ScreenState::Help:
      DrawMenuScreen(game, sp::kHelpPanel, g.help, b.HelpButtons);
      break;
    case ScreenState::Credits:
      DrawMenuScreen(game, sp::kCreditsPanel, g.credits, b.CreditsButtons);
      break;
    case ScreenState::Settings:
      DrawMenuScreen(game, sp::kSettingsPanel, g.settings, b.SettingsButtons);
      break;
    case ScreenState::QuitConfirm:
      DrawMenuScreen(game, sp::kQuitPanel, g.quitFront, b.QuitButtons);
      break;
    // Any state without a case above goes to the puzzle, so a new front-end state needs its own
    // case here.
    default:
      screens::DrawPuzzleState(game);
      break;
  }
}

}  // namespace frame
