// The mouse of both input paths handed to the current screen, and the full-screen latches.
#include "frame/input.h"

#include "frame/screen_table.h"
#include "screens/focus_keys.h"
#include "state/game.h"

namespace frame {
namespace {

// Where the pointer is at the moment of a click, in the coordinates of the current input path.
void PointerPosition(state::Game& game, int& x, int& y) {
  if (game.display.mode == state::DisplayMode::FullScreen) {
    x = game.media.MouseX();
    y = game.media.MouseY();
  } else {
    game.media.WindowMousePosition(x, y);
  }
}

}  // namespace

void LeftClick(state::Game& game) {
  const screens::Screen& screen = CurrentScreen(game);
  if (!screen.click) return;
  int x = -1, y = -1;
  PointerPosition(game, x, y);
  // A click acts on what is under the pointer, never on a button the keys lit elsewhere.
  if (screens::PointerTakesOver(game) && screen.hover) screen.hover(game, x, y);
  screen.click(game, x, y);
}

void RightClick(state::Game& game) {
  if (const auto handler = CurrentScreen(game).rightClick) handler(game);
}

void MiddleClick(state::Game& game) {
  if (const auto handler = CurrentScreen(game).middleClick) handler(game);
}

void HoverPass(state::Game& game, int x, int y) {
  if (screens::KeysHoldFocus(game, x, y)) return;
  if (const auto handler = CurrentScreen(game).hover) handler(game, x, y);
}

void FullScreenMouse(state::Game& game) {
  auto& in = game.input;
  game.media.ExamineMouse();
  HoverPass(game, game.media.MouseX(), game.media.MouseY());
  // One latch per button: a press counts once, and only after the button was seen up.
  struct Latch { media::MouseButton button; int& latch; void (*action)(state::Game&); };
  const Latch latches[] = {
      {media::MouseButton::Left, in.LeftLatch, LeftClick},
      {media::MouseButton::Middle, in.MiddleLatch, MiddleClick},
      {media::MouseButton::Right, in.RightLatch, RightClick},
  };
  for (const Latch& l : latches) {
    if (!game.media.MouseButtonDown(l.button)) {
      l.latch = 1;
    } else if (l.latch == 1) {
      l.latch = 0;
      l.action(game);
    }
  }
}

}  // namespace frame
