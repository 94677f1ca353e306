// The picture selection's pages as plain values: the sixteen pictures on the first, the player's
// own on the pages after it, sixteen a page in the same places, and the arrows that turn them.
#pragma once

#include "puzzle/focus.h"
#include "puzzle/geometry.h"

namespace puzzle {

inline constexpr int kPerPage = kPictures;
inline constexpr int kPerPageRow = 4;

// The player's pages: every kept picture, then the place that tells how to add one, so there is
// always at least one page, and a full last page is followed by a page holding only that place.
int OwnPageCount(int ownPictures);
// All the pages: the sixteen's first (page 0), then the player's.
inline int PageCount(int ownPictures) { return 1 + OwnPageCount(ownPictures); }

// What stands in place n (1 to 16) of a page of the player's: the kept picture's index (from 0,
// oldest first), kAddPlace for the place that tells how to add one, or kEmptyPlace.
inline constexpr int kAddPlace = -1, kEmptyPlace = -2;
int OwnPlace(int page, int n, int ownPictures);

// An arrow on place n of a page leaves the page at the grid's edge: Right from the right column
// and Left from the left one, wrapping from the last page to the first and back. The page it
// turns to and the place in the same row at the other edge; turns is false inside the grid.
struct PageTurn {
  bool turns = false;
  int page = 0;
  int place = 0;
};
PageTurn TurnAtEdge(int page, int pages, int n, Arrow arrow);
// The page before or after (the shoulder buttons, the bar's page buttons), wrapping.
inline int NextPage(int page, int pages, int step) { return pages <= 0 ? 0 : ((page + step) % pages + pages) % pages; }

// The page buttons of width x height at the bottom of the selection screen, each in the middle of
// the room between the bottom bar (barWidth wide, centred) and its edge of the screen.
Rect PreviousPageButton(int screenWidth, int screenHeight, int barWidth, int width, int height);
Rect NextPageButton(int screenWidth, int screenHeight, int barWidth, int width, int height);
// The widest a page button may be there.
int PageButtonRoom(int screenWidth, int barWidth, int height);

}  // namespace puzzle
