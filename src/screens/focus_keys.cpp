// Reading the focus keys, the focus through a screen's buttons, and the pointer taking over.
#include "screens/focus_keys.h"

#include "screens/screen.h"
#include "state/game.h"

namespace screens {
namespace {

using puzzle::Arrow;
namespace key = media::key;
namespace pad = media::pad;

// FocusOn and FocusButtons hand this point to a screen's hover and click in place of the
// pointer's.
int CentreX(const puzzle::Rect& r) { return (r.left + r.right) / 2; }
int CentreY(const puzzle::Rect& r) { return (r.top + r.bottom) / 2; }

}  // namespace

FocusInput ReadFocusInput(const media::KeyStroke& s) {
  const bool ctrl = s.ctrl, shift = s.shift, alt = s.alt;
  FocusInput in;
  const bool tab = !ctrl && !alt && s.Typed(key::kTab);
  in.next = tab && !shift;
  in.previous = tab && shift;
  constexpr int kArrows[4][2] = {{key::kUp, pad::kUp}, {key::kDown, pad::kDown}, {key::kLeft, pad::kLeft},
                                 {key::kRight, pad::kRight}};
  // Has() looks the result up by puzzle::Arrow, so the rows of kArrows must stay in the order of
  // that enum.
  for (std::size_t a = 0; a < 4; ++a) in.arrows[a] = s.Typed(kArrows[a][0]) || s.Typed(kArrows[a][1]);
  // Alt rules out every press, the gamepad's A included.
  in.press = !alt && (s.Pressed(key::kReturn) || s.Pressed(key::kPadEnter) || s.Pressed(key::kSpace) ||
                      s.Pressed(pad::kA));
  // Shift is excluded here because Ctrl+Shift+Z is a redo; without that, one stroke would set
  // both.
  in.undo = (ctrl && !shift && s.Typed(key::kZ)) || s.Typed(pad::kLeftShoulder);
  in.redo = (ctrl && (s.Typed(key::kY) || (shift && s.Typed(key::kZ)))) || s.Typed(pad::kRightShoulder);
  return in;
}

int& FocusOf(state::Game& game) {
  auto& in = game.input;
  const int screen = state::ToInt(game.State);
  // The focus number means something only on the screen it was set for, so a change of state
  // resets it before the reference is handed out.
  if (in.focusState != screen) {
    in.focusState = screen;
    in.focus = 0;
  }
  return in.focus;
}

void TakeFocus(state::Game& game) {
  auto& in = game.input;
  // The position is noted only when the keys did not hold the focus yet. KeysHoldFocus compares
  // against it, so later strokes must not replace it.
  if (!in.keyFocus) game.media.PointerPosition(in.keyFocusX, in.keyFocusY);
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
  // A value change is tried first; when the row refuses it by returning false, Left and Right fall
  // through and move the focus instead.
  if (sideways && focus != 0 && screen.changeValue &&
      screen.changeValue(game, focus, input.Has(Arrow::Right) ? +1 : -1)) {
    TakeFocus(game);
    return;
  }
  const bool forward = input.next || input.Has(Arrow::Down) || input.Has(Arrow::Right);
  const bool back = input.previous || input.Has(Arrow::Up) || input.Has(Arrow::Left);
  // Opposite directions in one stroke cancel out, and so does having neither, which leaves the
  // press to be looked at.
  if (forward != back) {
    const std::vector<int> order = puzzle::ReadingOrder(targets);
    // With nothing focused, a screen's safeFocus comes first whichever way the stroke goes. A
    // number that matches no target leaves the focus unchanged.
    const int to = focus == 0 && screen.safeFocus != 0 ? screen.safeFocus : puzzle::StepFocus(order, focus, forward);
    for (const puzzle::FocusTarget& t : targets)
      if (t.number == to) FocusOn(game, screen, t.rect, to);
    return;
  }
  if (!input.press || focus == 0 || !screen.click) return;
  for (const puzzle::FocusTarget& t : targets)
    if (t.number == focus) screen.click(game, CentreX(t.rect), CentreY(t.rect));
}

// The comparison is exact, so a single pixel of movement releases the keys and clears the focus.
bool KeysHoldFocus(state::Game& game, int x, int y) {
  auto& in = game.input;
  if (!in.keyFocus) return false;
  if (x == in.keyFocusX && y == in.keyFocusY) return true;
  in.keyFocus = false;
  in.focus = 0;
  return false;
}

// The old state is read before it is cleared, so the caller still learns whether the keys held the
// focus.
bool PointerTakesOver(state::Game& game) {
  auto& in = game.input;
  const bool held = in.keyFocus;
  in.keyFocus = false;
  in.focus = 0;
  return held;
}

}  // namespace screens
