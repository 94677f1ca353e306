// One pass of the main loop: window events, flip, drawing, animations, mouse and keyboard.
#include <chrono>
#include <cstdint>
#include <exception>
#include <new>

#include "frame/input.h"
#include "frame/run.h"
#include "frame/saves.h"
#include "frame/screen_table.h"
#include "frame/shortcuts.h"
#include "frame/take_in.h"
#include "presentation/fatal.h"
#include "presentation/music.h"
#include "presentation/note.h"
#include "state/game.h"

namespace frame {

using state::Game;

namespace {

bool FullScreen(const Game& game) { return game.display.mode == state::DisplayMode::FullScreen; }

void DrainWindowEvents(Game& game) {
  using media::WindowEvent;
  for (WindowEvent e = game.media.PollWindowEvent(); e != WindowEvent::None;
       e = game.media.PollWindowEvent()) {
    switch (e) {
      case WindowEvent::MiddleReleased: MiddleClick(game); break;
      case WindowEvent::RightReleased: RightClick(game); break;
      case WindowEvent::LeftReleased:
        LeftClick(game);
        if (game.fatal) return;
        // The window these events came from is gone after the settings switched to full screen.
        if (FullScreen(game)) return;
        break;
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

// Nothing on screen can change until input arrives: no animation runs, no swap is pending, no
// key or button is held, and the last two passes took no events, so their hover and key passes
// changed nothing that the frame waiting to be shown does not already show.
bool Still(Game& game) {
  const std::uint64_t taken = game.media.EventsTaken();
  game.quietPasses = taken == game.eventsSeen ? game.quietPasses + 1 : 0;
  game.eventsSeen = taken;
  if (const auto busy = CurrentScreen(game).busy; busy && busy(game)) return false;
  // Pictures waiting to be taken in are taken a pass at a time.
  if (!game.pages.waiting.empty() || game.pages.takingIn) return false;
  if (presentation::NoteShown(game)) return false;
  return game.quietPasses >= 2 && !game.screenWasInactive && game.media.LastFlipUnchanged() &&
         !game.media.InputHeld();
}

constexpr auto kLoadingBudget = std::chrono::milliseconds(4);

// Each wake of a still screen costs a pass; a second is long enough for that to cost next to
// nothing and short enough that a signal or a gamepad plugged in between passes is soon seen.
constexpr int kStillWaitMs = 1000;

// One pass; Frame catches what it throws.
void Pass(Game& game) {
  if (Still(game)) game.media.WaitForInput(kStillWaitMs);
  if (!FullScreen(game)) {
    DrainWindowEvents(game);
    if (game.fatal) return;
  }
  // No window events are read in full screen, and those of a screen that was switched are
  // dropped with it; a signal must still end the run in order.
  if (game.media.QuitRequested()) game.QuitFlag = 1;
  game.media.FlipBuffers();
  presentation::StepMusic(game);
  // Loading behind the splash takes what is left of the frame after its drawing.
  if (!ContinueLoading(game, kLoadingBudget)) return;

  if (!game.media.ScreenActive()) {
    PauseForInactiveScreen(game);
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

  const screens::Screen& screen = CurrentScreen(game);
  if (screen.draw) screen.draw(game);
  // The pointer is where the mouse was last examined; examining it here as well could take a
  // press away from the click latches below.
  if (FullScreen(game) && screen.pointer) {
    int x = -1, y = -1;
    game.media.PointerPosition(x, y);
    game.media.DisplayTransparentSprite(state::sprite::kPointer, x, y);
  }
  if (screen.step) screen.step(game);

  if (FullScreen(game)) {
    FullScreenMouse(game);
  } else {
    int x = -1, y = -1;
    game.media.PointerPosition(x, y);
    HoverPass(game, x, y);
  }
  if (game.fatal) return;
  HandleKeys(game);
  if (game.fatal) return;
  TakeInPictures(game);
  // Over the frame after the keys: a screenshot they took has no note in it.
  presentation::DrawNote(game);
}

}  // namespace

void Frame(Game& game) {
  if (game.fatal) return;
  try {
    Pass(game);
    // What the pass kept (a board, a cleared game, settings applied) is on disk before the next.
    SaveWhatChanged(game);
  } catch (const std::bad_alloc&) {
    presentation::StopForException(game, "", true);
  } catch (const std::exception& e) {
    presentation::StopForException(game, e.what(), false);
  }
}

}  // namespace frame
