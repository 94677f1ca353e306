// Undo and redo of swaps over a board arrangement: every undo brings back the arrangement before
// its swap, every redo the one after, and a new swap drops what could be redone.
#include "puzzle/swap_history.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

namespace {

using puzzle::SwapRecord;
using Board = std::array<int, 144>;

void Apply(Board& board, SwapRecord s) { std::swap(board[static_cast<std::size_t>(s.first)], board[static_cast<std::size_t>(s.second)]); }

Board Dealt() {
  Board b{};
  std::iota(b.begin(), b.end(), 0);
  std::reverse(b.begin(), b.end());
  return b;
}

struct Case {
  const char* name;
  std::vector<SwapRecord> swaps;  // made one after another
  std::string moves;            // u: undo, r: redo, s: one more swap (0, 1)
  int boardAfter;               // index into the boards seen: 0 dealt, k after k swaps of the list
  std::size_t done, undone;
  std::string refused;          // moves that found nothing to do, in order ("u", "r")
};

TEST(SwapHistory, UndoAndRedoWalkTheBoardsSeen) {
  const std::vector<SwapRecord> many = {{0, 143}, {5, 9}, {5, 77}, {9, 10}, {0, 1}, {143, 0}};
  const Case cases[] = {
      {"at the start there is nothing to take back", {}, "ur", 0, 0, 0, "ur"},
      {"one swap undone", {{3, 4}}, "u", 0, 0, 1, ""},
      {"one swap undone and redone", {{3, 4}}, "ur", 1, 1, 0, ""},
      {"undo past the start stops there", {{3, 4}}, "uuu", 0, 0, 1, "uu"},
      {"many undone two by two", many, "uu", 4, 4, 2, ""},
      {"every swap undone, the same cell twice included", many, "uuuuuu", 0, 0, 6, ""},
      {"redo past the end stops there", many, "uurrr", 6, 6, 0, "r"},
      {"undo, redo, undo", many, "uru", 5, 5, 1, ""},
  };
  for (const Case& c : cases) {
    puzzle::SwapHistory history;
    std::vector<Board> seen = {Dealt()};
    Board board = Dealt();
    for (SwapRecord s : c.swaps) {
      Apply(board, s);
      history.Record(s);
      seen.push_back(board);
    }
    std::string refused;
    for (char move : c.moves) {
      const auto swap = move == 'u' ? history.Undo() : history.Redo();
      if (swap) Apply(board, *swap);
      else refused += move;
    }
    EXPECT_EQ(board, seen[static_cast<std::size_t>(c.boardAfter)]) << c.name;
    EXPECT_EQ(history.Done(), c.done) << c.name;
    EXPECT_EQ(history.Undone(), c.undone) << c.name;
    EXPECT_EQ(refused, c.refused) << c.name;
  }
}

TEST(SwapHistory, ANewSwapAfterUndoDropsTheRedoAndClearForgetsAll) {
  puzzle::SwapHistory history;
  history.Record({1, 2});
  history.Record({3, 4});
  ASSERT_EQ(history.Undo(), (SwapRecord{3, 4}));
  history.Record({5, 6});
  EXPECT_FALSE(history.Redo());
  EXPECT_EQ(history.Undo(), (SwapRecord{5, 6}));
  EXPECT_EQ(history.Undo(), (SwapRecord{1, 2}));
  EXPECT_FALSE(history.Undo());
  EXPECT_EQ(history.Redo(), (SwapRecord{1, 2}));
  history.Clear();
  EXPECT_FALSE(history.Undo());
  EXPECT_FALSE(history.Redo());
}

}  // namespace
