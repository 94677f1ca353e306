// The drawing table of the front-end states.
#include "frame/draw.h"

#include "frame/game.h"
#include "puzzle/puzzle.h"

namespace frame {
namespace {

namespace sp = presentation::sprite;

template <std::size_t N>
void DrawButtons(media::Media& m, const std::array<presentation::ButtonRow, N>& table) {
  for (std::size_t i = 1; i < N; ++i) m.DisplaySprite(table[i].sprite, table[i].x, table[i].y);
}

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
      m.DisplayTransparentSprite(sp::kMainMenuPanel, g.mainMenu.x, g.mainMenu.y);
      DrawButtons(m, b.MainMenuButtons);
      m.DisplaySprite(sp::kSplash, 0, game.SplashOffset);
      break;
    case ScreenState::MainMenu:
      DrawMenuBack(game);
      m.DisplaySprite(sp::kMainMenuPanel, g.mainMenu.x, g.mainMenu.y);
      DrawButtons(m, b.MainMenuButtons);
      break;
    case ScreenState::Help:
      DrawMenuBack(game);
      m.DisplaySprite(sp::kHelpPanel, g.help.x, g.help.y);
      DrawButtons(m, b.HelpButtons);
      break;
    case ScreenState::Credits:
      DrawMenuBack(game);
      m.DisplaySprite(sp::kCreditsPanel, g.credits.x, g.credits.y);
      DrawButtons(m, b.CreditsButtons);
      break;
    case ScreenState::Settings:
      DrawMenuBack(game);
      m.DisplaySprite(sp::kSettingsPanel, g.settings.x, g.settings.y);
      DrawButtons(m, b.SettingsButtons);
      break;
    case ScreenState::QuitConfirm:
      DrawMenuBack(game);
      m.DisplayTransparentSprite(sp::kQuitPanel, g.quitFront.x, g.quitFront.y);
      DrawButtons(m, b.QuitButtons);
      break;
    default:
      puzzle::DrawPuzzleState(game);
      break;
  }
}

}  // namespace frame
