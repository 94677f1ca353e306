// The mouse of both input paths handed to the current screen, and the full-screen latches.
#include "frame/input.h"

#include "frame/screen_table.h"
#include "screens/focus_keys.h"
#include "state/game.h"

namespace frame {

void LeftClick(state::Game& game) {
  const screens::Screen& screen = CurrentScreen(game);
  if (!screen.click) return;
  int x = -1, y = -1;
  game.media.PointerPosition(x, y);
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
  int x = -1, y = -1;
  game.media.PointerPosition(x, y);
  HoverPass(game, x, y);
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
