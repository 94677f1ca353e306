// The puzzle screens' hover passes, clicks and keys, called by the input paths and the key table.
#pragma once

namespace frame { struct Game; }

namespace puzzle {

void HoverPictureSelect(frame::Game& game, int x, int y);
void ClickPictureSelect(frame::Game& game, int x, int y);
void HoverStartPopup(frame::Game& game, int x, int y);
void ClickStartPopup(frame::Game& game);
void HoverPlaying(frame::Game& game, int x, int y);
void ClickPlaying(frame::Game& game, int x, int y);
void ClickPreview(frame::Game& game);
void HoverInGameMenu(frame::Game& game, int x, int y);
void ClickInGameMenu(frame::Game& game);
void HoverInGameQuit(frame::Game& game, int x, int y);
void ClickInGameQuit(frame::Game& game);
// A click or Escape in Completed: back to the main menu with its music.
void LeaveCompleted(frame::Game& game);

// Keeps the board on screen in its picture's slot: the one place a board is kept (QUIT and YES,
// and a run ended in the middle of a game).
void StoreBoard(frame::Game& game);
// A run ending while a board is played, or its preview, menu or quit question is open (the
// close box, a signal), keeps the board as QUIT and YES would; a completed picture stays
// cleared. True when a board was kept.
bool StoreBoardInPlay(frame::Game& game);

// Playing <-> Preview (middle button, preview key); other states unchanged.
void SwitchPreview(frame::Game& game);
// A gamepad's Start: the in-game menu from the board or its preview, and back to the board.
void PauseKey(frame::Game& game);
// The grid key in Playing.
void ToggleGridKey(frame::Game& game);
// Escape in the puzzle states; false when the state is not one of them.
bool EscapePuzzle(frame::Game& game);
// The home button of the selection screen back to its normal look (the main menu's START).
void ResetHomeButton(frame::Game& game);

}  // namespace puzzle
