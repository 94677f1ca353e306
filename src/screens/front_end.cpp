// The front end: the splash, the intro slide, the main menu, help, credits and the quit question.
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "screens/menu_screen.h"
#include "screens/screens.h"
#include "screens/settings_screen.h"
#include "state/game.h"

namespace screens {
namespace {

using state::Game;
using state::ScreenState;
namespace sprite = state::sprite;
namespace sound = state::sound;

void EndIntro(Game& game) {
  game.IntroCounter = 0;
  game.introSkipped = false;
  game.State = ScreenState::MainMenu;
  game.media.FreeSprite(sprite::kSplash);
}

// The intro slides the splash down off the main menu; with reduced motion, or skipped, the menu
// is there at once.
void StepMenuIntro(Game& game) {
  if (++game.IntroCounter > 24 || game.settings.ReducedMotion == 1 || game.introSkipped)
    EndIntro(game);
  else
    game.SplashOffset += game.layout.SplashStep;
}

// The splash for 101 frames, and for as long as the artwork behind it is still loading; the
// frame that ends it is already the intro's first. Skipped, it ends as soon as the loading has.
void StepSplash(Game& game) {
  if (game.introSkipped && !game.loading) {
    EndIntro(game);
    return;
  }
  if (game.IntroCounter <= 100) ++game.IntroCounter;
  if (game.IntroCounter <= 100 || game.loading) return;
  game.State = ScreenState::MenuIntro;
  game.IntroCounter = 0;
  StepMenuIntro(game);
}

void ClickMainMenu(Game& game, int, int) {
  int& hover = game.menus[ScreenState::MainMenu].hover;
  const int row = hover;
  if (row < 1 || row > 5) return;
  presentation::PlayEffect(game, sound::kClick);
  hover = 0;
  switch (row) {
    case 1:
      ResetHomeButton(game);
      game.State = ScreenState::PictureSelect;
      break;
    case 2:
      EnterSettingsScreen(game);
      break;
    case 3:
      presentation::EnterMenu(game, ScreenState::Help);
      break;
    case 4:
      presentation::EnterMenu(game, ScreenState::Credits);
      break;
    case 5:
      presentation::EnterMenu(game, ScreenState::QuitConfirm);
      break;
  }
}

// Help and credits have one button, BACK.
template <ScreenState Page>
void ClickBack(Game& game, int, int) {
  if (game.menus[Page].hover != 1) return;
  presentation::PlayEffect(game, sound::kClick);
  presentation::GoToMainMenu(game);
}

void ClickQuit(Game& game, int, int) {
  const int row = game.menus[ScreenState::QuitConfirm].hover;
  if (row == 1) {
    presentation::PlayEffect(game, sound::kClick);
    game.QuitFlag = 1;
  } else if (row == 2) {
    presentation::PlayEffect(game, sound::kClick);
    presentation::GoToMainMenu(game);
  }
}

void Quit(Game& game) { game.QuitFlag = 1; }

constexpr ScreenMusic kMenuMusic{.track = sound::kMenuMusic};

// A click, a key or a gamepad button asks for the menu: at once in the intro, and in the splash
// once the artwork behind it has loaded (the next step sees to it).
void SkipIntro(Game& game) {
  // The intro's first frame may still hold the input that opened it: OK on a new display mode.
  if (game.State == ScreenState::MenuIntro && game.IntroCounter <= 1) return;
  game.introSkipped = true;
  if (game.State == ScreenState::MenuIntro) EndIntro(game);
}
void SkipIntroOnClick(Game& game, int, int) { SkipIntro(game); }
void SkipIntroOnPress(Game& game, const media::KeyStroke& stroke) {
  if (stroke.kind == media::KeyStroke::Kind::Press) SkipIntro(game);
}

}  // namespace

const Screen kSplash = {
    .draw = [](Game& game) { game.media.DisplaySprite(sprite::kSplash, 0, 0); },
    .step = StepSplash,
    .click = SkipIntroOnClick,
    .middleClick = SkipIntro,
    .rightClick = SkipIntro,
    .keys = SkipIntroOnPress,
    .busy = Animated,
    .music = kMenuMusic,
    .pointer = false,
};

const Screen kMenuIntro = {
    .draw =
        [](Game& game) {
          DrawMenu<ScreenState::MainMenu>(game);
          game.media.DisplaySprite(sprite::kSplash, 0, game.SplashOffset);
        },
    .step = StepMenuIntro,
    .click = SkipIntroOnClick,
    .middleClick = SkipIntro,
    .rightClick = SkipIntro,
    .keys = SkipIntroOnPress,
    .busy = Animated,
    .music = kMenuMusic,
    .pointer = false,
};

const Screen kMainMenu = MenuEntry<ScreenState::MainMenu>({
    .click = ClickMainMenu,
    .escape = Quit,
    .music = kMenuMusic,
});

const Screen kHelp = MenuEntry<ScreenState::Help>({
    .click = ClickBack<ScreenState::Help>,
    .escape = presentation::GoToMainMenu,
    .music = kMenuMusic,
});

const Screen kCredits = MenuEntry<ScreenState::Credits>({
    .click = ClickBack<ScreenState::Credits>,
    .escape = presentation::GoToMainMenu,
    .music = kMenuMusic,
});

const Screen kQuitConfirm = MenuEntry<ScreenState::QuitConfirm>({
    .click = ClickQuit,
    .escape = presentation::GoToMainMenu,
    .safeFocus = kNoRow,
    .music = kMenuMusic,
});

}  // namespace screens
