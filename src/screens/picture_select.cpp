// The picture selection screen and the start popup.
#include "presentation/assets.h"
#include "presentation/menu_screens.h"
#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "puzzle/geometry.h"
#include "screens/board_screen.h"
#include "screens/draw.h"
#include "screens/focus_keys.h"
#include "screens/menu_screen.h"
#include "screens/own_page.h"
#include "screens/screens.h"
#include "state/game.h"

namespace screens {
namespace {

namespace sprite = state::sprite;
namespace sound = state::sound;
using state::PictureSlot;
using state::PuzzleState;

void Unhover(state::Game& game, PictureSlot& s) {
  s.hovered = 0;
  if (s.thumbSprite >= 0) game.media.ZoomSprite(s.thumbSprite, game.puzzle.grid.SlotWidth, game.puzzle.grid.SlotHeight);
}

}  // namespace

void ResetHomeButton(state::Game& game) { game.puzzle.PictureSlots[0].buttonSprite = sprite::kHome; }

namespace {

void HoverPictureSelect(state::Game& game, int x, int y) {
  if (HoverPages(game, x, y)) return;
  PuzzleState& p = game.puzzle;
  PictureSlot& home = p.PictureSlots[0];
  home.buttonSprite = puzzle::Inside(home, x, y) ? sprite::kHomeActive : sprite::kHome;
  for (int n = 1; n <= puzzle::kPictures; ++n) {
    PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(n)];
    const std::uint8_t inside = puzzle::Inside(s, x, y) ? 1 : 0;
    if (inside == s.hovered) continue;
    if (inside == 0) {
      Unhover(game, s);
    } else {
      s.hovered = 1;
      if (s.thumbSprite >= 0) game.media.ZoomSprite(s.thumbSprite, p.grid.HoverWidth, p.grid.HoverHeight);
      // Most hovered pictures are then chosen: their decoding starts now, on a worker.
      if (s.thumbSprite >= 0 && s.picture < 0) presentation::PrefetchPicture(game, n);
    }
  }
}

void ClickPictureSelect(state::Game& game, int x, int y) {
  if (ClickPages(game, x, y)) return;
  PuzzleState& p = game.puzzle;
  p.ChosenSlot = -1;
  for (int n = 0; n <= puzzle::kPictures; ++n) {
    if (puzzle::Inside(p.PictureSlots[static_cast<std::size_t>(n)], x, y)) {
      p.ChosenSlot = n;
      break;
    }
  }
  if (p.ChosenSlot < 0) return;
  if (p.ChosenSlot == 0) {
    presentation::PlayEffect(game, sound::kClick);
    presentation::GoToMainMenu(game);
    return;
  }
  PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(p.ChosenSlot)];
  Unhover(game, s);
  if (s.thumbSprite < 0) return;  // the picture never loaded: there is nothing to cut
  // Every game starts from the popup, so that a first game too can choose its size. A popup left
  // by CONTINUE would otherwise open with that row still lit.
  presentation::EnterMenu(game, state::ScreenState::StartPopup);
}

// The arrows go through the grid and the home button below it, Tab and Shift+Tab as Right and
// Left do; Enter, Space and A choose. The focus holds the slot + 1.
void PictureSelectKeys(state::Game& game, const media::KeyStroke& stroke) {
  using puzzle::Arrow;
  if (PageKeys(game, stroke)) return;
  const FocusInput in = ReadFocusInput(stroke);
  int& focus = FocusOf(game);
  Arrow arrow = Arrow::Right;
  bool moves = in.next || in.previous;
  if (in.previous) arrow = Arrow::Left;
  for (Arrow a : {Arrow::Up, Arrow::Down, Arrow::Left, Arrow::Right}) {
    if (moves || !in.Has(a)) continue;
    arrow = a;
    moves = true;
  }
  if (moves) {
    const int to = puzzle::StepPictureFocus(focus == 0 ? puzzle::kNoPicture : focus - 1, arrow);
    FocusOn(game, kPictureSelect, game.puzzle.PictureSlots[static_cast<std::size_t>(to)], to + 1);
  } else if (in.press && focus != 0) {
    const puzzle::Rect& r = game.puzzle.PictureSlots[static_cast<std::size_t>(focus - 1)];
    ClickPictureSelect(game, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
}

void BackToPictureSelect(state::Game& game) {
  presentation::EnterMenu(game, state::ScreenState::StartPopup, state::ScreenState::PictureSelect);
}

namespace row = presentation::start_row;

// CONTINUE only with a game of the chosen size to continue.
bool StartRowUsable(const state::Game& game, int button) {
  return button != row::kContinue || state::HasSavedGame(game, game.puzzle.ChosenSlot, ChosenGrid(game));
}

// The size row steps through the sizes and wraps; the choice is kept for the next run.
void StepGridSize(state::Game& game, int step) {
  const int count = static_cast<int>(state::kGridChoices.size());
  game.settings.GridSize = ((game.settings.GridSize + step) % count + count) % count;
  game.saves.settingsToSave = true;  // written by the frame after this pass
  presentation::Highlight(game, state::ScreenState::StartPopup, game.menus[state::ScreenState::StartPopup].hover);
}

void ClickStartPopup(state::Game& game, int, int) {
  PuzzleState& p = game.puzzle;
  const int button = game.menus[state::ScreenState::StartPopup].hover;
  if (button < row::kContinue || button > row::kGridSize || !StartRowUsable(game, button)) return;
  presentation::PlayEffect(game, sound::kClick);
  if (button == row::kGridSize) {
    StepGridSize(game, +1);
    return;
  }
  if (button == row::kBack || p.ChosenSlot < 1 || p.ChosenSlot > state::kOwnSlot) {
    BackToPictureSelect(game);
    return;
  }
  // START ANEW forgets the game of that size; START, shown when there is none, has nothing to forget.
  if (button == row::kStartAnew && state::HasSavedGame(game, p.ChosenSlot, ChosenGrid(game)))
    ClearSavedGame(game, p.ChosenSlot, ChosenGrid(game));
  StartGame(game, p.ChosenSlot);
}

// Left and Right on the size row: a size down or up, sounding as a click does.
bool ChangeStartValue(state::Game& game, int button, int step) {
  if (button != row::kGridSize) return false;
  presentation::PlayEffect(game, sound::kClick);
  StepGridSize(game, step);
  return true;
}

constexpr ScreenMusic kMenuMusic{.track = sound::kMenuMusic};

}  // namespace

const Screen kPictureSelect = {
    .draw = [](state::Game& game) { DrawSelection(game, true); },
    .hover = HoverPictureSelect,
    .click = ClickPictureSelect,
    .rightClick = RightClickPages,
    .keys = PictureSelectKeys,
    .escape = presentation::GoToMainMenu,
    .music = kMenuMusic,
};

namespace {

// The popup's panel is titled for a picture with a game kept at some size, or for a new one; the
// picture it is about stands above it where the screen leaves room for it, at its left otherwise.
void DrawStartPopup(state::Game& game) {
  media::Media& m = game.media;
  DrawSelection(game, false);
  m.DisplayTransparentSprite(sprite::kShadow, 0, 0);
  const bool kept = game.puzzle.HasAnySavedGame(game.puzzle.ChosenSlot);
  presentation::DrawKeyedPanel(m, kept ? sprite::kStartPopupPanel : sprite::kNewPuzzlePanel,
                               game.menus[state::ScreenState::StartPopup]);
  const int slot = game.puzzle.ChosenSlot;
  if (slot < 1 || slot > state::kOwnSlot) return;
  const int thumb = game.puzzle.PictureSlots[static_cast<std::size_t>(slot)].thumbSprite;
  if (thumb < 0) return;
  const auto& panel = game.menus[state::ScreenState::StartPopup].place;
  const int pw = m.SpriteWidth(state::sprite::kStartPopupPanel), ph = m.SpriteHeight(state::sprite::kStartPopupPanel);
  const int tw = m.SpriteWidth(thumb), th = m.SpriteHeight(thumb), gap = std::max(4, th / 12);
  if (panel.y - th - gap >= gap)
    m.DisplaySprite(thumb, panel.x + pw / 2 - tw / 2, panel.y - th - gap);
  else if (panel.x - tw - gap >= 0)
    m.DisplaySprite(thumb, panel.x - tw - gap, panel.y + ph / 2 - th / 2);
}

constexpr Screen StartPopupEntry() {
  Screen entry = MenuEntry<state::ScreenState::StartPopup, StartRowUsable>({
      .click = ClickStartPopup,
      .escape = BackToPictureSelect,
      .changeValue = ChangeStartValue,
      .music = kMenuMusic,
  });
  entry.draw = DrawStartPopup;
  return entry;
}

}  // namespace

const Screen kStartPopup = StartPopupEntry();

}  // namespace screens
