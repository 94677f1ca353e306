// The selection screen's pages: the page buttons on every page, the player's own pictures on the
// pages after the sixteen, and the ways into the crop step and the remove question.
#pragma once

#include "media/media.h"

namespace state { struct Game; }

namespace screens {

// True on one of the player's pages.
bool OwnPageShown(const state::Game& game);
// Shows a page (0: the sixteen), its thumbnails made when first shown; nothing lit.
void TurnToPage(state::Game& game, int page);
// The own page's places (the hovered one enlarged when asked, with its remove mark).
void DrawOwnPlaces(state::Game& game, bool enlargeHovered);
// The page buttons on the bar.
void DrawPageButtons(state::Game& game);
// Each true when it took the input, so that the sixteen's own handling does not run.
bool HoverPages(state::Game& game, int x, int y);
bool ClickPages(state::Game& game, int x, int y);
bool PageKeys(state::Game& game, const media::KeyStroke& stroke);
// The right button on the player's page asks to remove the picture under the pointer.
void RightClickPages(state::Game& game);
// Plays the own picture the own slot stands for: the popup when it has a game kept, else at once.
void ChooseOwnPicture(state::Game& game);

}  // namespace screens
