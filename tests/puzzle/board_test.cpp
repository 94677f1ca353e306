// The board as a value: picking, the swap of two picks, a swap record undone, the solved test.
#include "puzzle/board.h"

#include <gtest/gtest.h>

#include <utility>

namespace puzzle {
namespace {

Arrangement TwoOutOfPlace(int a, int b) {
  Arrangement arrangement = SolvedArrangement();
  std::swap(arrangement[static_cast<std::size_t>(a)], arrangement[static_cast<std::size_t>(b)]);
  return arrangement;
}

TEST(Board, PicksUnpickAndWaitForTheSwap) {
  Board board;
  EXPECT_EQ(board.Pick(-1), Board::PickResult::Ignored);
  EXPECT_EQ(board.Pick(kCells), Board::PickResult::Ignored);
  EXPECT_EQ(board.Pick(5), Board::PickResult::Picked);
  EXPECT_EQ(board.Pick(5), Board::PickResult::Unpicked);
  EXPECT_EQ(board.PickCount(), 0);
  EXPECT_FALSE(board.IsPicked(5));
  EXPECT_FALSE(board.CancelPick());

  board.Pick(7);
  EXPECT_TRUE(board.CancelPick());
  EXPECT_FALSE(board.IsPicked(7));

  board.Pick(1);
  board.Pick(2);
  EXPECT_TRUE(board.IsPicked(1) && board.IsPicked(2));
  EXPECT_FALSE(board.CancelPick());  // only a single pick is dropped
  EXPECT_EQ(board.Pick(3), Board::PickResult::Ignored);
  EXPECT_EQ(board.Pick(1), Board::PickResult::Ignored);  // two picks wait for their swap
  EXPECT_EQ(board.PickCount(), 2);
}

TEST(Board, TheSwapOfTwoPicksIsARecordThatUndoesItself) {
  const Arrangement dealt = TwoOutOfPlace(10, 20);
  Board board(dealt);
  EXPECT_FALSE(board.Swap());  // nothing picked
  EXPECT_EQ(board.CellsAtHome(), kCells - 2);
  EXPECT_FALSE(board.Solved());

  board.Pick(20);
  board.Pick(10);
  const auto swap = board.Swap();
  ASSERT_TRUE(swap);
  EXPECT_EQ(*swap, (SwapRecord{20, 10}));
  EXPECT_EQ(board.PickCount(), 0);
  EXPECT_TRUE(board.Solved());

  board.Apply(*swap);  // undone
  EXPECT_EQ(board.arrangement(), dealt);
  board.Apply(*swap);  // and redone
  EXPECT_TRUE(board.Solved());
}

}  // namespace
}  // namespace puzzle
