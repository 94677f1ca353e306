// The picture selection screen and the start popup.
#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "puzzle/geometry.h"
#include "screens/board.h"
#include "screens/puzzle_input.h"
#include "state/game.h"

namespace screens {
namespace {

namespace sprite = state::sprite;
namespace sound = state::sound;
using puzzle::Rect;
using state::PictureSlot;
using state::PuzzleState;

Rect RectOf(const PictureSlot& s) { return {s.left, s.top, s.right, s.bottom}; }

void Unhover(state::Game& game, PictureSlot& s) {
  s.hovered = 0;
  if (s.thumbSprite >= 0) game.media.ZoomSprite(s.thumbSprite, game.puzzle.grid.SlotWidth, game.puzzle.grid.SlotHeight);
}

}  // namespace

void ResetHomeButton(state::Game& game) { game.puzzle.PictureSlots[0].buttonSprite = sprite::kHome; }

void HoverPictureSelect(state::Game& game, int x, int y) {
  PuzzleState& p = game.puzzle;
  PictureSlot& home = p.PictureSlots[0];
  home.buttonSprite = puzzle::Inside(RectOf(home), x, y) ? sprite::kHomeActive : sprite::kHome;
  for (int n = 1; n <= puzzle::kPictures; ++n) {
    PictureSlot& s = p.PictureSlots[static_cast<std::size_t>(n)];
    const std::uint8_t inside = puzzle::Inside(RectOf(s), x, y) ? 1 : 0;
    if (inside == s.hovered) continue;
    if (inside == 0) {
      Unhover(game, s);
    } else {
      s.hovered = 1;
      if (s.thumbSprite >= 0) game.media.ZoomSprite(s.thumbSprite, p.grid.HoverWidth, p.grid.HoverHeight);
    }
  }
}

void ClickPictureSelect(state::Game& game, int x, int y) {
  PuzzleState& p = game.puzzle;
  p.ChosenSlot = -1;
  for (int n = 0; n <= puzzle::kPictures; ++n) {
    if (puzzle::Inside(RectOf(p.PictureSlots[static_cast<std::size_t>(n)]), x, y)) {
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
  if (s.picture < 0) return;  // the picture never loaded: there is nothing to cut
  if (s.savedGame != 0) {
    // A popup left by CONTINUE would otherwise open with that row still lit.
    presentation::EnterTable(game, game.input.StartPopupHover,
                        presentation::HighlightStartPopup, state::ScreenState::StartPopup);
    return;
  }
  presentation::PlayEffect(game, sound::kClick);
  StartGame(game, p.ChosenSlot);
}

void HoverStartPopup(state::Game& game, int x, int y) {
  presentation::HoverTable(game, game.buttons.StartPopupButtons, game.input.StartPopupHover,
                      presentation::HighlightStartPopup, x, y);
}

void ClickStartPopup(state::Game& game) {
  PuzzleState& p = game.puzzle;
  const int row = game.input.StartPopupHover;
  if (row < 1 || row > 3) return;
  presentation::PlayEffect(game, sound::kClick);
  if (row == 3 || p.ChosenSlot < 1 || p.ChosenSlot > puzzle::kPictures) {
    presentation::EnterTable(game, game.input.StartPopupHover,
                        presentation::HighlightStartPopup, state::ScreenState::PictureSelect);
    return;
  }
  if (row == 2) p.PictureSlots[static_cast<std::size_t>(p.ChosenSlot)].savedGame = 0;
  StartGame(game, p.ChosenSlot);
}

}  // namespace screens
