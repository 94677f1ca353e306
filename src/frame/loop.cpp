// One pass of the main loop: window events, flip, drawing, animations, mouse and keyboard.
#include "frame/draw.h"
#include "frame/run.h"
#include "frame/shortcuts.h"
#include "presentation/music.h"
#include "screens/focus_keys.h"
#include "screens/input.h"
#include "screens/puzzle.h"
#include "state/game.h"

namespace frame {

using state::Game;
using state::ScreenState;
using state::ToInt;

namespace {

bool FullScreen(const Game& game) { return game.screen.mode == 0; }

void DrainWindowEvents(Game& game) {
  using media::WindowEvent;
  for (WindowEvent e = game.media.PollWindowEvent(); e != WindowEvent::None;
       e = game.media.PollWindowEvent()) {
    switch (e) {
      case WindowEvent::MiddleReleased: screens::MiddleClick(game); break;
      case WindowEvent::RightReleased: screens::RightClick(game); break;
      case WindowEvent::LeftReleased: {
        const bool onSettings = game.State == ScreenState::Settings;
        screens::PointerClick(game);
        if (game.fatal) return;
        // The window these events came from is gone after a switch to full screen.
        if (onSettings && FullScreen(game)) return;
        break;
      }
      case WindowEvent::Activated:
      case WindowEvent::Restored: presentation::OnWindowActivatedOrRestored(game); break;
      case WindowEvent::Minimised: presentation::OnWindowMinimised(game); break;
      case WindowEvent::Deactivated: presentation::OnWindowDeactivated(game); break;
      case WindowEvent::Repaint: game.media.FlipBuffers(); break;
      case WindowEvent::Close: game.QuitFlag = 1; break;
      case WindowEvent::None: break;
    }
  }
}

// The splash for 101 frames, then the intro slide until the main menu.
void StepIntro(Game& game) {
  if (game.State == ScreenState::Splash) {
    if (++game.IntroCounter > 100) {
      game.State = ScreenState::MenuIntro;
      game.IntroCounter = 0;
    }
  }
  if (game.State == ScreenState::MenuIntro) {
    if (++game.IntroCounter > 24) {
      game.IntroCounter = 0;
      game.State = ScreenState::MainMenu;
      game.media.FreeSprite(state::sprite::kSplash);
    } else {
      game.SplashOffset += game.layout.SplashStep;
    }
  }
}

}  // namespace

void Frame(Game& game) {
  if (game.fatal) return;
  if (!FullScreen(game)) {
    DrainWindowEvents(game);
    if (game.fatal) return;
  }
  // No window events are read in full screen, and those of a screen that was switched are
  // dropped with it; a signal must still end the run in order.
  if (game.media.QuitRequested()) game.QuitFlag = 1;
  game.media.FlipBuffers();

  if (!game.media.ScreenActive()) {
    presentation::PauseForInactiveScreen(game);
    game.screenWasInactive = true;
    game.media.ReleaseMouse();
    game.media.Delay(100);
    game.media.FlipBuffers();
    return;
  }
  if (game.screenWasInactive) {
    game.screenWasInactive = false;
    presentation::ResumeAfterInactiveScreen(game);
  }

  DrawState(game);
  // The pointer is where the mouse was last examined; examining it here as well could take a
  // press away from the click latches below.
  if (FullScreen(game) && ToInt(game.State) > 1)
    game.media.DisplayTransparentSprite(state::sprite::kPointer, game.media.MouseX(),
                                        game.media.MouseY());
  StepIntro(game);
  if (game.State == ScreenState::Reveal) screens::StepReveal(game);
  if (game.State == ScreenState::Playing) screens::StepSwap(game);
  else if (game.State == ScreenState::Completed) screens::StepSnow(game);

  if (FullScreen(game)) {
    screens::FullScreenMouse(game);
  } else {
    int x = -1, y = -1;
    game.media.WindowMousePosition(x, y);
    screens::PointerHover(game, x, y);
  }
  if (game.fatal) return;
  HandleKeys(game);
}

}  // namespace frame
