// Reading the focus keys, the focus through a screen's buttons, and the pointer taking over.
#include "screens/focus_keys.h"

#include "screens/screen.h"
#include "state/game.h"

namespace screens {
namespace {

using puzzle::Arrow;
namespace key = media::key;
namespace pad = media::pad;

void PointerNow(state::Game& game, int& x, int& y) {
  if (game.display.mode == state::DisplayMode::FullScreen) {
    x = game.media.MouseX();
    y = game.media.MouseY();
  } else {
    game.media.WindowMousePosition(x, y);
  }
}

int CentreX(const puzzle::Rect& r) { return (r.left + r.right) / 2; }
int CentreY(const puzzle::Rect& r) { return (r.top + r.bottom) / 2; }

}  // namespace

FocusInput ReadFocusInput(const media::Media& m) {
  const bool ctrl = m.KeyboardPushed(key::kLeftCtrl) || m.KeyboardPushed(key::kRightCtrl);
  const bool shift = m.KeyboardPushed(key::kLeftShift) || m.KeyboardPushed(key::kRightShift);
  const bool alt = m.KeyboardPushed(key::kLeftAlt) || m.KeyboardPushed(key::kRightAlt);
  FocusInput in;
  const bool tab = !ctrl && !alt && m.KeyboardTyped(key::kTab);
  in.next = tab && !shift;
  in.previous = tab && shift;
  constexpr int kArrows[4][2] = {{key::kUp, pad::kUp}, {key::kDown, pad::kDown}, {key::kLeft, pad::kLeft},
                                 {key::kRight, pad::kRight}};
  for (std::size_t a = 0; a < 4; ++a) in.arrows[a] = m.KeyboardTyped(kArrows[a][0]) || m.KeyboardTyped(kArrows[a][1]);
  in.press = !alt && (m.KeyboardHit(key::kReturn) || m.KeyboardHit(key::kPadEnter) || m.KeyboardHit(key::kSpace) ||
                      m.KeyboardHit(pad::kA));
  in.undo = (ctrl && !shift && m.KeyboardTyped(key::kZ)) || m.KeyboardTyped(pad::kLeftShoulder);
  in.redo = (ctrl && (m.KeyboardTyped(key::kY) || (shift && m.KeyboardTyped(key::kZ)))) ||
            m.KeyboardTyped(pad::kRightShoulder);
  return in;
}

int& FocusOf(state::Game& game) {
  auto& in = game.input;
  const int screen = state::ToInt(game.State);
  if (in.focusState != screen) {
    in.focusState = screen;
    in.focus = 0;
  }
  return in.focus;
}

void TakeFocus(state::Game& game) {
  auto& in = game.input;
  if (!in.keyFocus) PointerNow(game, in.keyFocusX, in.keyFocusY);
  in.keyFocus = true;
}

void FocusOn(state::Game& game, const Screen& screen, const puzzle::Rect& target, int number) {
  TakeFocus(game);
  FocusOf(game) = number;
  if (screen.hover) screen.hover(game, CentreX(target), CentreY(target));
}

void FocusButtons(state::Game& game, const Screen& screen, const FocusInput& input) {
  if (!screen.focus) return;
  const std::vector<puzzle::FocusTarget> targets = screen.focus(game);
  if (targets.empty()) return;
  int& focus = FocusOf(game);
  const bool sideways = input.Has(Arrow::Left) || input.Has(Arrow::Right);
  if (sideways && focus != 0 && screen.changeValue &&
      screen.changeValue(game, focus, input.Has(Arrow::Right) ? +1 : -1)) {
    TakeFocus(game);
    return;
  }
  const bool forward = input.next || input.Has(Arrow::Down) || input.Has(Arrow::Right);
  const bool back = input.previous || input.Has(Arrow::Up) || input.Has(Arrow::Left);
  if (forward != back) {
    const std::vector<int> order = puzzle::ReadingOrder(targets);
    const int to = puzzle::StepFocus(order, focus, forward);
    for (const puzzle::FocusTarget& t : targets)
      if (t.number == to) FocusOn(game, screen, t.rect, to);
    return;
  }
  if (!input.press || focus == 0 || !screen.click) return;
  for (const puzzle::FocusTarget& t : targets)
    if (t.number == focus) screen.click(game, CentreX(t.rect), CentreY(t.rect));
}

bool KeysHoldFocus(state::Game& game, int x, int y) {
  auto& in = game.input;
  if (!in.keyFocus) return false;
  if (x == in.keyFocusX && y == in.keyFocusY) return true;
  in.keyFocus = false;
  in.focus = 0;
  return false;
}

bool PointerTakesOver(state::Game& game) {
  auto& in = game.input;
  const bool held = in.keyFocus;
  in.keyFocus = false;
  in.focus = 0;
  return held;
}

}  // namespace screens
