// Pictures taken in from outside the game: the command line's and those dropped on the window,
// each read, framed when it is not 16:9, and kept, or refused with the reason told.
#pragma once

#include <string>

#include "media/own_picture.h"

namespace state { struct Game; }

namespace frame {

// Each pass, after the input: the files dropped since the last join those waiting; when the
// game can show it (loaded, on a menu or a board), the next is read and framed or kept. When
// the last is done, the player hears of every refusal at once, and the one picture kept is
// played at once (several are shown on their page).
void TakeInPictures(state::Game& game);
// What the player is told of a refusal, in the language chosen.
std::string RefusalText(const state::Game& game, media::PictureRefusal refusal);

}  // namespace frame
