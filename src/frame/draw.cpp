// The drawing table of the front-end states.
#include "frame/draw.h"

#include "frame/game.h"
#include "presentation/draw_keyed.h"
#include "puzzle/puzzle.h"

namespace frame {
namespace {

namespace sp = presentation::sprite;
using presentation::DrawKeyed;
using presentation::DrawKeyedRows;

// Background and logo under every front-end panel.
void DrawMenuBack(Game& game) {
  game.media.DisplaySprite(sp::kMenuBackground, 0, 0);
  game.media.DisplayTransparentSprite(sp::kLogo, game.layout.LogoX, game.layout.LogoY);
}

}  // namespace

void DrawState(Game& game) {
  media::Media& m = game.media;
  const presentation::MenuGeometry& g = game.menus;
  const presentation::ButtonTables& b = game.buttons;
  switch (game.State) {
    case ScreenState::Splash:
      m.DisplaySprite(sp::kSplash, 0, 0);
      break;
    case ScreenState::MenuIntro:
      DrawMenuBack(game);
      DrawKeyed(m, sp::kMainMenuPanel, g.mainMenu.x, g.mainMenu.y);
      DrawKeyedRows(m, b.MainMenuButtons);
      m.DisplaySprite(sp::kSplash, 0, game.SplashOffset);
      break;
    case ScreenState::MainMenu:
      DrawMenuBack(game);
      DrawKeyed(m, sp::kMainMenuPanel, g.mainMenu.x, g.mainMenu.y);
      DrawKeyedRows(m, b.MainMenuButtons);
      break;
    case ScreenState::Help:
      DrawMenuBack(game);
      DrawKeyed(m, sp::kHelpPanel, g.help.x, g.help.y);
      DrawKeyedRows(m, b.HelpButtons);
      break;
    case ScreenState::Credits:
      DrawMenuBack(game);
      DrawKeyed(m, sp::kCreditsPanel, g.credits.x, g.credits.y);
      DrawKeyedRows(m, b.CreditsButtons);
      break;
    case ScreenState::Settings:
      DrawMenuBack(game);
      DrawKeyed(m, sp::kSettingsPanel, g.settings.x, g.settings.y);
      DrawKeyedRows(m, b.SettingsButtons);
      break;
    case ScreenState::QuitConfirm:
      DrawMenuBack(game);
      DrawKeyed(m, sp::kQuitPanel, g.quitFront.x, g.quitFront.y);
      DrawKeyedRows(m, b.QuitButtons);
      break;
    default:
      puzzle::DrawPuzzleState(game);
      break;
  }
}

}  // namespace frame
