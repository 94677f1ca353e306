// The pages' arithmetic: what stands where, and which arrows turn a page.
#include "puzzle/picture_pages.h"

#include <algorithm>

namespace puzzle {

// Works out paging for the player's own pictures from plain numbers, holding no state. One place
// beyond the pictures is counted for adding another, and OwnPlace tells which index, if any, a
// page's place holds. TurnAtEdge handles arrows on the grid, while the button functions split the
// room beside a centred bar.
int OwnPageCount(int ownPictures) {
  const int places = (ownPictures < 0 ? 0 : ownPictures) + 1;
  // Rounds up: 15 pictures make 16 places and one page, 16 make 17 places and two.
  return (places + kPerPage - 1) / kPerPage;
}

int OwnPlace(int page, int n, int ownPictures) {
  if (page < 1 || n < 1 || n > kPerPage) return kEmptyPlace;
  const int index = (page - 1) * kPerPage + (n - 1);
  if (index < ownPictures) return index;
  return index == (ownPictures < 0 ? 0 : ownPictures) ? kAddPlace : kEmptyPlace;
}

PageTurn TurnAtEdge(int page, int pages, int n, Arrow arrow) {
  if (pages < 2 || n < 1 || n > kPerPage) return {};
  const int column = (n - 1) % kPerPageRow;
  // Place 8 is in column 3, so Right lands on 8 - 3 = 5, the same row's left end.
  if (arrow == Arrow::Right && column == kPerPageRow - 1) return {true, NextPage(page, pages, +1), n - (kPerPageRow - 1)};
  if (arrow == Arrow::Left && column == 0) return {true, NextPage(page, pages, -1), n + (kPerPageRow - 1)};
  return {};
}

namespace {

Rect ButtonAt(int centreX, int screenHeight, int width, int height) {
  const int left = centreX - width / 2, top = screenHeight - height;
  return {left, top, left + width, screenHeight};
}

}  // namespace

int PageButtonRoom(int screenWidth, int barWidth, int height) {
  return std::max(1, (screenWidth - barWidth) / 2 - height / 2);
}

Rect PreviousPageButton(int screenWidth, int screenHeight, int barWidth, int width, int height) {
  return ButtonAt((screenWidth - barWidth) / 4, screenHeight, width, height);
}

Rect NextPageButton(int screenWidth, int screenHeight, int barWidth, int width, int height) {
  return ButtonAt(screenWidth - (screenWidth - barWidth) / 4, screenHeight, width, height);
}

}  // namespace puzzle
