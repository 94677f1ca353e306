// The sprites of the player's own pictures, each made when it is first shown: a page's
// thumbnails and the place that tells how to add one, the page buttons, the remove mark, the crop
// step's picture, frame, hint and buttons; and an own picture prepared for the board.
#pragma once

#include <string>

namespace state { struct Game; }

namespace presentation {

// The page shown, when it is one of the player's: its thumbnails and the adding place, made again
// only when the page, the list or the screen changed since they were made.
void BuildOwnPage(state::Game& game);
// The selection's page buttons (and the remove mark), labelled for the page shown and the pages
// there are; made again only when those changed.
void BuildPageButtons(state::Game& game);
// Forgets what the pages and the crop step made, so that it is made again for a new screen.
void ForgetOwnSprites(state::Game& game);
// The crop step's sprites for the picture being framed, on the screen open now, and the frame's
// bright part where it stands (made again after every move).
void BuildCropStep(state::Game& game);
void PlaceCropBright(state::Game& game);
// Releases the crop step's sprites and the picture being framed.
void ReleaseCropStep(state::Game& game);
// The own picture the own slot stands for, read from the save folder, its preview made and the
// image resized to the board, as LoadChosenPicture does for the sixteen; false (and a message to
// the player) when it cannot be read.
bool LoadOwnChosenPicture(state::Game& game);
// A message the game goes on after: the box with OK, counted with the run's others.
void ShowMessage(state::Game& game, const std::string& text);

}  // namespace presentation
