// The selection's pages: what stands in each place of the player's pages, and where the arrows
// at the grid's edge turn to.
#include <gtest/gtest.h>

#include "puzzle/picture_pages.h"

namespace {

using puzzle::Arrow;

TEST(PicturePages, TheAddingPlaceFollowsTheLastPictureAndMayOpenAPageOfItsOwn) {
  struct Case {
    // Pages and places count from 1, but holds is a picture index from 0, or one of the two
    // markers below.
    int pictures, pages, page, place, holds;
  };
  const int add = puzzle::kAddPlace, empty = puzzle::kEmptyPlace;
  // Sixteen places make a page, so page 2, place 4 holds picture 16 + 3 = 19. A full page pushes
  // the adding place onto a new one: 16 pictures need 2 pages, 64 need 5. Pages or places out of
  // range read as empty.
  const Case cases[] = {
      {0, 1, 1, 1, add},   {0, 1, 1, 2, empty},  {1, 1, 1, 1, 0},     {1, 1, 1, 2, add},
      {15, 1, 1, 16, add}, {16, 2, 1, 16, 15},   {16, 2, 2, 1, add},  {16, 2, 2, 2, empty},
      {20, 2, 2, 4, 19},   {20, 2, 2, 5, add},   {64, 5, 5, 1, add},  {64, 5, 4, 16, 63},
      {3, 1, 0, 1, empty}, {3, 1, 2, 1, empty},  {3, 1, 1, 0, empty}, {3, 1, 1, 17, empty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(puzzle::OwnPageCount(c.pictures), c.pages) << c.pictures;
    EXPECT_EQ(puzzle::OwnPlace(c.page, c.place, c.pictures), c.holds) << c.pictures << " " << c.page << " " << c.place;
  }
}

TEST(PicturePages, ArrowsTurnThePageOnlyAtTheGridsEdgeAndWrap) {
  struct Case {
    // Unlike in the test above, page counts from 0 here; place still runs from 1 to 16, in rows of
    // four.
    int page, pages, place;
    Arrow arrow;
    bool turns;
    int toPage, toPlace;
  };
  // A turn keeps the row and enters at the opposite column: Right from place 16 arrives at 13,
  // Left from 5 at 8.
  const Case cases[] = {
      {0, 2, 4, Arrow::Right, true, 1, 1},   {0, 2, 16, Arrow::Right, true, 1, 13},
      {1, 2, 1, Arrow::Left, true, 0, 4},    {0, 2, 1, Arrow::Left, true, 1, 4},  // wraps to the last
      {2, 3, 8, Arrow::Right, true, 0, 5},   {0, 3, 5, Arrow::Left, true, 2, 8},
      {0, 2, 3, Arrow::Right, false, 0, 0},  {0, 2, 2, Arrow::Left, false, 0, 0},
      {0, 2, 4, Arrow::Down, false, 0, 0},   {0, 1, 4, Arrow::Right, false, 0, 0},  // one page: nowhere to go
      {0, 2, 0, Arrow::Right, false, 0, 0},  // the home button is no place
  };
  for (const Case& c : cases) {
    const puzzle::PageTurn t = puzzle::TurnAtEdge(c.page, c.pages, c.place, c.arrow);
    EXPECT_EQ(t.turns, c.turns) << c.page << " " << c.place;
    // Without a turn the target page and place carry no meaning, so the zeros in those rows are
    // not compared.
    if (!c.turns) continue;
    EXPECT_EQ(t.page, c.toPage) << c.page << " " << c.place;
    EXPECT_EQ(t.place, c.toPlace) << c.page << " " << c.place;
  }
  // Stepping back from page 0 must wrap to the last page; a plain remainder of -1 by 3 would stay
  // negative in C++.
  EXPECT_EQ(puzzle::NextPage(0, 3, -1), 2);
  EXPECT_EQ(puzzle::NextPage(2, 3, +1), 0);
}

}  // namespace
