// The drawing table of the front-end states.
#include "frame/draw.h"

#include "frame/game.h"
#include "puzzle/puzzle.h"

namespace frame {
namespace {

namespace sp = presentation::sprite;

// Panels and buttons are keyed: black outside their shapes. Drawn blended, the key is honoured
// and the art's rounded edges show over the background instead of black corners; pixels
// inside the shapes are opaque, so this costs no more than a copy there.
void DrawKeyed(media::Media& m, int sprite, int x, int y) { m.DisplayTransparentSprite(sprite, x, y); }

template <std::size_t N>
void DrawButtons(media::Media& m, const std::array<presentation::ButtonRow, N>& table) {
  for (std::size_t i = 1; i < N; ++i) DrawKeyed(m, table[i].sprite, table[i].x, table[i].y);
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
      DrawKeyed(m, sp::kMainMenuPanel, g.mainMenu.x, g.mainMenu.y);
      DrawButtons(m, b.MainMenuButtons);
      m.DisplaySprite(sp::kSplash, 0, game.SplashOffset);
      break;
    case ScreenState::MainMenu:
      DrawMenuBack(game);
      DrawKeyed(m, sp::kMainMenuPanel, g.mainMenu.x, g.mainMenu.y);
      DrawButtons(m, b.MainMenuButtons);
      break;
    case ScreenState::Help:
      DrawMenuBack(game);
      DrawKeyed(m, sp::kHelpPanel, g.help.x, g.help.y);
      DrawButtons(m, b.HelpButtons);
      break;
    case ScreenState::Credits:
      DrawMenuBack(game);
      DrawKeyed(m, sp::kCreditsPanel, g.credits.x, g.credits.y);
      DrawButtons(m, b.CreditsButtons);
      break;
    case ScreenState::Settings:
      DrawMenuBack(game);
      DrawKeyed(m, sp::kSettingsPanel, g.settings.x, g.settings.y);
      DrawButtons(m, b.SettingsButtons);
      break;
    case ScreenState::QuitConfirm:
      DrawMenuBack(game);
      DrawKeyed(m, sp::kQuitPanel, g.quitFront.x, g.quitFront.y);
      DrawButtons(m, b.QuitButtons);
      break;
    default:
      puzzle::DrawPuzzleState(game);
      break;
  }
}

}  // namespace frame
