// The keyboard and gamepad on every screen: the focus through a screen's buttons, the picture
// grid's arrows, the tile cursor, Enter and Space, undo and redo; the mouse taking over again.
//
// The focus works as a pointer resting on the focused button's centre would: the screen's own
// hover pass lights it (a thumbnail grows) and its own click presses it.
#include "screens/focus_keys.h"

#include <vector>

#include "presentation/music.h"
#include "puzzle/focus.h"
#include "screens/board.h"
#include "screens/input.h"
#include "screens/puzzle_input.h"
#include "screens/settings_screen.h"
#include "state/game.h"

namespace screens {
namespace {

using state::ScreenState;
using puzzle::Arrow;
namespace key = media::key;
namespace pad = media::pad;

struct Keys {
  bool next = false, previous = false;  // Tab, Shift+Tab
  bool arrow[4] = {};                   // by puzzle::Arrow, repeating while held
  bool press = false;                   // Enter, Space, the gamepad's A
  bool undo = false, redo = false;
  bool Any() const { return next || previous || press || arrow[0] || arrow[1] || arrow[2] || arrow[3]; }
};

Keys ReadKeys(const media::Media& m) {
  const bool ctrl = m.KeyboardPushed(key::kLeftCtrl) || m.KeyboardPushed(key::kRightCtrl);
  const bool shift = m.KeyboardPushed(key::kLeftShift) || m.KeyboardPushed(key::kRightShift);
  const bool alt = m.KeyboardPushed(key::kLeftAlt) || m.KeyboardPushed(key::kRightAlt);
  Keys k;
  // Alt+Tab and Ctrl+Tab belong to the desktop.
  const bool tab = !ctrl && !alt && m.KeyboardTyped(key::kTab);
  k.next = tab && !shift;
  k.previous = tab && shift;
  const int arrows[4][2] = {{key::kUp, pad::kUp}, {key::kDown, pad::kDown}, {key::kLeft, pad::kLeft},
                            {key::kRight, pad::kRight}};
  for (int a = 0; a < 4; ++a) k.arrow[a] = m.KeyboardTyped(arrows[a][0]) || m.KeyboardTyped(arrows[a][1]);
  k.press = !alt && (m.KeyboardHit(key::kReturn) || m.KeyboardHit(key::kPadEnter) || m.KeyboardHit(key::kSpace) ||
                     m.KeyboardHit(pad::kA));
  k.undo = (ctrl && !shift && m.KeyboardTyped(key::kZ)) || m.KeyboardTyped(pad::kLeftShoulder);
  k.redo = (ctrl && (m.KeyboardTyped(key::kY) || (shift && m.KeyboardTyped(key::kZ)))) ||
           m.KeyboardTyped(pad::kRightShoulder);
  return k;
}

bool Has(const Keys& k, Arrow a) { return k.arrow[static_cast<int>(a)]; }

void PointerNow(state::Game& game, int& x, int& y) {
  if (game.screen.mode == 0) {
    x = game.media.MouseX();
    y = game.media.MouseY();
  } else {
    game.media.WindowMousePosition(x, y);
  }
}

// The keyboard takes the focus from the pointer where it rests now.
void TakeFocus(state::Game& game) {
  auto& in = game.input;
  if (!in.keyFocus) PointerNow(game, in.keyFocusX, in.keyFocusY);
  in.keyFocus = true;
}

int CentreX(const puzzle::Rect& r) { return (r.left + r.right) / 2; }
int CentreY(const puzzle::Rect& r) { return (r.top + r.bottom) / 2; }

template <std::size_t N>
puzzle::Rect RowRect(const std::array<state::ButtonRow, N>& table, int row) {
  const auto& r = table[static_cast<std::size_t>(row)];
  return {r.left, r.top, r.right, r.bottom};
}

// The buttons of a screen with a button table, those that can be pressed now.
std::vector<puzzle::FocusTarget> TableTargets(const state::Game& game) {
  const auto& b = game.buttons;
  std::vector<puzzle::FocusTarget> targets;
  const auto add = [&](const auto& table, int rows) {
    for (int row = 1; row <= rows; ++row) targets.push_back({row, RowRect(table, row)});
  };
  switch (game.State) {
    case ScreenState::MainMenu: add(b.MainMenuButtons, 5); break;
    case ScreenState::Help: add(b.HelpButtons, 1); break;
    case ScreenState::Credits: add(b.CreditsButtons, 1); break;
    case ScreenState::QuitConfirm: add(b.QuitButtons, 2); break;
    case ScreenState::StartPopup: add(b.StartPopupButtons, 3); break;
    case ScreenState::InGameMenu: add(b.InGameMenuButtons, 3); break;
    case ScreenState::InGameQuitConfirm: add(b.InGameQuitButtons, 2); break;
    case ScreenState::Settings:
      add(b.SettingsButtons, 7);
      if (!ResolutionRowUsable(game))
        std::erase_if(targets, [](const puzzle::FocusTarget& t) { return t.number == 5; });
      break;
    default: break;
  }
  return targets;
}

void FocusOn(state::Game& game, const puzzle::Rect& r, int number) {
  TakeFocus(game);
  game.input.focus = number;
  HoverPass(game, CentreX(r), CentreY(r));
}

void TableKeys(state::Game& game, const Keys& k) {
  const std::vector<puzzle::FocusTarget> targets = TableTargets(game);
  if (targets.empty()) return;
  auto& in = game.input;
  const bool onValueRow = game.State == ScreenState::Settings && in.focus >= 1 && in.focus <= 5;
  if (onValueRow && (Has(k, Arrow::Left) || Has(k, Arrow::Right))) {
    TakeFocus(game);
    presentation::PlayEffect(game, state::sound::kClick);
    StepSettingsRow(game, in.focus, Has(k, Arrow::Right) ? +1 : -1);
    return;
  }
  const bool forward = k.next || Has(k, Arrow::Down) || Has(k, Arrow::Right);
  const bool back = k.previous || Has(k, Arrow::Up) || Has(k, Arrow::Left);
  if (forward != back) {
    const std::vector<int> order = puzzle::ReadingOrder(targets);
    const int to = puzzle::StepFocus(order, in.focus, forward);
    for (const puzzle::FocusTarget& t : targets)
      if (t.number == to) FocusOn(game, t.rect, to);
    return;
  }
  // Whatever is lit, by the keys or by the pointer, is what a click would press.
  if (k.press) ClickDispatch(game);
}

puzzle::Rect SlotRect(const state::Game& game, int slot) {
  const auto& s = game.puzzle.PictureSlots[static_cast<std::size_t>(slot)];
  return {s.left, s.top, s.right, s.bottom};
}

// The picture grid: focus holds the slot + 1 (the home button is slot 0).
void PictureKeys(state::Game& game, const Keys& k) {
  auto& in = game.input;
  const int slot = in.focus - 1;
  Arrow arrow = Arrow::Right;
  bool move = true;
  if (k.next) arrow = Arrow::Right;
  else if (k.previous) arrow = Arrow::Left;
  else if (Has(k, Arrow::Up)) arrow = Arrow::Up;
  else if (Has(k, Arrow::Down)) arrow = Arrow::Down;
  else if (Has(k, Arrow::Left)) arrow = Arrow::Left;
  else if (Has(k, Arrow::Right)) arrow = Arrow::Right;
  else move = false;
  if (move) {
    const int to = puzzle::StepPictureFocus(in.focus == 0 ? puzzle::kNoPicture : slot, arrow);
    FocusOn(game, SlotRect(game, to), to + 1);
  } else if (k.press && in.focus != 0) {
    const puzzle::Rect r = SlotRect(game, slot);
    ClickPictureSelect(game, CentreX(r), CentreY(r));
  }
}

void BoardKeys(state::Game& game, const Keys& k) {
  auto& p = game.puzzle;
  if (k.undo) UndoSwap(game);
  else if (k.redo) RedoSwap(game);
  const bool moving = Has(k, Arrow::Up) || Has(k, Arrow::Down) || Has(k, Arrow::Left) || Has(k, Arrow::Right);
  if (!moving && !k.press) return;
  // A hidden cursor is shown where it stands before it moves or picks.
  if (!game.input.keyFocus) {
    TakeFocus(game);
    return;
  }
  for (Arrow a : {Arrow::Up, Arrow::Down, Arrow::Left, Arrow::Right})
    if (Has(k, a)) p.cursor = puzzle::MoveTileCursor(p.cursor, a);
  if (k.press) {
    const auto& cell = p.Board[static_cast<std::size_t>(puzzle::CursorCell(p.cursor))];
    ClickPlaying(game, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  }
}

}  // namespace

void FocusKeys(state::Game& game) {
  auto& in = game.input;
  const int state = state::ToInt(game.State);
  if (in.focusState != state) {
    in.focusState = state;
    in.focus = 0;
  }
  const Keys k = ReadKeys(game.media);
  if (!k.Any() && !k.undo && !k.redo) return;
  switch (game.State) {
    case ScreenState::Splash:
    case ScreenState::MenuIntro:
    case ScreenState::Reveal: return;
    case ScreenState::PictureSelect: PictureKeys(game, k); return;
    case ScreenState::Playing: BoardKeys(game, k); return;
    case ScreenState::Preview:
      if (k.press) ClickPreview(game);
      return;
    case ScreenState::Completed:
      if (k.press) LeaveCompleted(game);
      return;
    default: TableKeys(game, k); return;
  }
}

void PointerHover(state::Game& game, int x, int y) {
  auto& in = game.input;
  if (in.keyFocus && x == in.keyFocusX && y == in.keyFocusY) return;
  in.keyFocus = false;
  in.focus = 0;
  HoverPass(game, x, y);
}

void PointerClick(state::Game& game) {
  auto& in = game.input;
  if (in.keyFocus) {
    // A click acts on what is under the pointer, never on a button the keys lit elsewhere.
    in.keyFocus = false;
    in.focus = 0;
    int x = -1, y = -1;
    PointerNow(game, x, y);
    HoverPass(game, x, y);
  }
  ClickDispatch(game);
}

}  // namespace screens
