// In-game controls: the bottom-bar buttons, the preview, the in-game menu and its quit question.
#include "presentation/menu_sprites.h"
#include "presentation/music.h"
#include "presentation/navigation.h"
#include "puzzle/geometry.h"
#include "screens/board.h"
#include "screens/puzzle_input.h"
#include "state/game.h"

namespace screens {

using state::PictureSlot;
using state::PuzzleState;
using puzzle::Rect;
using puzzle::Inside;
using puzzle::BarButton;
using puzzle::BarButtonRect;

namespace {

using state::ScreenState;
namespace sprite = state::sprite;
namespace sound = state::sound;

// Turns pointer positions, clicks and keys into changes of game.State and of the looks and flags
// in game.puzzle. The menu clicks take no coordinates: they act on the row that the last hover
// pass stored, so a hover has to come before them. The bar buttons are hit-tested again on a
// click, with the same rectangles that HoverPlaying uses. Quitting stores the board before the
// main menu opens, and the key handlers test game.State themselves, so they can be called from
// other screens without effect on the board.
Rect ButtonRect(const state::Game& game, BarButton button) {
  return BarButtonRect(game.screen.ScreenWidth, game.screen.ScreenHeight, game.layout.IconWidth,
                       game.layout.IconHeight, button);
}

// Shared by the pause button, the pause key, Escape and row 2 of the quit question, so they enter
// the menu by one route.
void OpenInGameMenu(state::Game& game) {
  presentation::EnterTable(game, game.input.InGameMenuHover, presentation::HighlightInGameMenu, ScreenState::InGameMenu);
}

// A restart has no pointer position to give HoverPlaying, so the three looks are put back to unlit
// directly.
void NormalLooks(PuzzleState& p) {
  p.PauseLook = sprite::kPause;
  p.GridLook = sprite::kGrid;
  p.PreviewLook = sprite::kPreview;
}

}  // namespace

void HoverPlaying(state::Game& game, int x, int y) {
  PuzzleState& p = game.puzzle;
  // Each look is worked out anew on every call, so a button goes dark once the pointer leaves it,
  // with no memory of the last one lit.
  p.PauseLook = Inside(ButtonRect(game, BarButton::Pause), x, y) ? sprite::kPauseActive : sprite::kPause;
  p.GridLook = Inside(ButtonRect(game, BarButton::Grid), x, y) ? sprite::kGridActive : sprite::kGrid;
  p.PreviewLook =
      Inside(ButtonRect(game, BarButton::Preview), x, y) ? sprite::kPreviewActive : sprite::kPreview;
}

void ClickPlaying(state::Game& game, int x, int y) {
  PuzzleState& p = game.puzzle;
  // The bar is tested before the board, so a click on a button does not reach a tile, and the
  // buttons keep working while two tiles are selected.
  if (Inside(ButtonRect(game, BarButton::Pause), x, y)) {
    presentation::PlayEffect(game, sound::kClick);
    OpenInGameMenu(game);
  } else if (Inside(ButtonRect(game, BarButton::Grid), x, y)) {
    presentation::PlayEffect(game, sound::kClick);
    p.gridShown = !p.gridShown;
  } else if (Inside(ButtonRect(game, BarButton::Preview), x, y)) {
    presentation::PlayEffect(game, sound::kClick);
    game.State = ScreenState::Preview;
  } else if (p.SelectedCount < 2) {
    // With two tiles already selected the click is dropped; a further tile can be taken once
    // SelectedCount is below 2 again.
    ClickBoard(game, x, y);
  }
}

void ClickPreview(state::Game& game) {
  // The button may still have the active look from the click that opened the preview, and
  // HoverPass does nothing in Preview.
  game.puzzle.PreviewLook = sprite::kPreview;
  game.State = ScreenState::Playing;
}

void HoverInGameMenu(state::Game& game, int x, int y) {
  presentation::HoverTable(game, game.buttons.InGameMenuButtons, game.input.InGameMenuHover,
                      presentation::HighlightInGameMenu, x, y);
}

void ClickInGameMenu(state::Game& game) {
  const int row = game.input.InGameMenuHover;
  // Hover 0 means that no row is lit, so a click beside the buttons ends here without a sound.
  if (row < 1 || row > 3) return;
  presentation::PlayEffect(game, sound::kClick);
  switch (row) {
    case 1:
      presentation::EnterTable(game, game.input.InGameMenuHover, presentation::HighlightInGameMenu, ScreenState::Playing);
      break;
    case 2:
      // Restart sets State directly instead of going through EnterTable, so the hover indices are
      // cleared by hand.
      game.input.InGameMenuHover = 0;
      game.input.InGameQuitHover = 0;
      // Unlike quitting, a restart does not call StoreBoard first.
      BuildBoard(game, game.puzzle.currentPicture);
      NormalLooks(game.puzzle);
      game.State = ScreenState::Playing;
      break;
    case 3:
      presentation::EnterTable(game, game.input.InGameQuitHover,
                          presentation::HighlightInGameQuit, ScreenState::InGameQuitConfirm);
      break;
  }
}

void HoverInGameQuit(state::Game& game, int x, int y) {
  presentation::HoverTable(game, game.buttons.InGameQuitButtons, game.input.InGameQuitHover,
                      presentation::HighlightInGameQuit, x, y);
}

void ClickInGameQuit(state::Game& game) {
  const int row = game.input.InGameQuitHover;
  if (row == 1) {
    presentation::PlayEffect(game, sound::kClick);
    // Stored while currentPicture and the tiles are still those in play, hence before the main
    // menu is entered.
    StoreBoard(game);
    // With music off, neither track is touched. With it on, the in-game track is stopped only if
    // it is playing, and the menu track starts either way.
    if (game.settings.Music == 1) {
      if (presentation::TrackPlaying(game, sound::kInGameMusic)) presentation::StopMusic(game, sound::kInGameMusic);
      presentation::StartTrack(game, sound::kMenuMusic);
    }
    presentation::GoToMainMenu(game);
  } else if (row == 2) {
    presentation::PlayEffect(game, sound::kClick);
    OpenInGameMenu(game);
  }
}

void StoreBoard(state::Game& game) {
  // currentPicture must be a valid index here. The slot is taken by reference, so the writes below
  // land in the game itself.
  PictureSlot& slot = game.puzzle.PictureSlots[static_cast<std::size_t>(game.puzzle.currentPicture)];
  slot.savedGame = 1;
  slot.arrangement = ReadArrangement(game);
}

// Returns whether there was a board to store. The preview and both menus count as in play, because
// the board still stands behind them.
bool StoreBoardInPlay(state::Game& game) {
  switch (game.State) {
    case ScreenState::Playing:
    case ScreenState::Preview:
    case ScreenState::InGameMenu:
    case ScreenState::InGameQuitConfirm:
      StoreBoard(game);
      return true;
    default:
      return false;
  }
}

void SwitchPreview(state::Game& game) {
  // The second test has to be an else: with two separate ifs, Playing would become Preview and at
  // once Playing again.
  if (game.State == ScreenState::Playing)
    game.State = ScreenState::Preview;
  else if (game.State == ScreenState::Preview)
    game.State = ScreenState::Playing;
}

void PauseKey(state::Game& game) {
  switch (game.State) {
    case ScreenState::Preview:
      // After this the case falls through and opens the menu as from Playing, so a later resume
      // lands on the board and not in the preview.
      game.puzzle.PreviewLook = sprite::kPreview;
      [[fallthrough]];
    case ScreenState::Playing: OpenInGameMenu(game); break;
    case ScreenState::InGameMenu:
      presentation::EnterTable(game, game.input.InGameMenuHover, presentation::HighlightInGameMenu, ScreenState::Playing);
      break;
    default: break;
  }
}

void ToggleGridKey(state::Game& game) {
  if (game.State == ScreenState::Playing) game.puzzle.gridShown = !game.puzzle.gridShown;
}

// Returns true when Escape was used here. Most cases step back one level, such as quit question to
// menu or menu to board; from Playing it opens the menu.
bool EscapePuzzle(state::Game& game) {
  switch (game.State) {
    case ScreenState::Playing:
    case ScreenState::InGameQuitConfirm:
      OpenInGameMenu(game);
      return true;
    case ScreenState::InGameMenu:
      presentation::EnterTable(game, game.input.InGameMenuHover, presentation::HighlightInGameMenu, ScreenState::Playing);
      return true;
    case ScreenState::Preview:
      game.State = ScreenState::Playing;
      return true;
    case ScreenState::StartPopup:
      presentation::EnterTable(game, game.input.StartPopupHover,
                          presentation::HighlightStartPopup, ScreenState::PictureSelect);
      return true;
    case ScreenState::Completed:
      LeaveCompleted(game);
      return true;
    case ScreenState::Reveal:
      // The key is reported as handled though nothing changes, so Escape does not cut the reveal
      // short.
      return true;
    default:
      return false;
  }
}

}  // namespace screens
