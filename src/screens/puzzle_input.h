// The puzzle screens' hover passes, clicks and keys, called by the input paths and the key table.
#pragma once

namespace state { struct Game; }

namespace screens {

void HoverPictureSelect(state::Game& game, int x, int y);
void ClickPictureSelect(state::Game& game, int x, int y);
void HoverStartPopup(state::Game& game, int x, int y);
void ClickStartPopup(state::Game& game);
void HoverPlaying(state::Game& game, int x, int y);
void ClickPlaying(state::Game& game, int x, int y);
void ClickPreview(state::Game& game);
void HoverInGameMenu(state::Game& game, int x, int y);
void ClickInGameMenu(state::Game& game);
void HoverInGameQuit(state::Game& game, int x, int y);
void ClickInGameQuit(state::Game& game);
// A click or Escape in Completed: back to the main menu with its music.
void LeaveCompleted(state::Game& game);

// Keeps the board on screen in its picture's slot: the one place a board is kept (QUIT and YES,
// and a run ended in the middle of a game).
void StoreBoard(state::Game& game);
// A run ending while a board is played, or its preview, menu or quit question is open (the
// close box, a signal), keeps the board as QUIT and YES would; a completed picture stays
// cleared. True when a board was kept.
bool StoreBoardInPlay(state::Game& game);

// Playing <-> Preview (middle button, preview key); other states unchanged.
void SwitchPreview(state::Game& game);
// A gamepad's Start: the in-game menu from the board or its preview, and back to the board.
void PauseKey(state::Game& game);
// The grid key in Playing.
void ToggleGridKey(state::Game& game);
// Escape in the puzzle states; false when the state is not one of them.
bool EscapePuzzle(state::Game& game);
// The home button of the selection screen back to its normal look (the main menu's START).
void ResetHomeButton(state::Game& game);

}  // namespace screens
