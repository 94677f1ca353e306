// Undo and redo of swaps on the board: by Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and the shoulder buttons,
// shown as swaps are, from an empty history at every deal and continue, and nothing after the
// picture is whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_helpers.h"
#include "screens/board_screen.h"

namespace play_test {
namespace {

namespace key = media::key;
using puzzle::Arrangement;

GameOptions Small() {
  GameOptions o;
  o.resolution = 0;
  return o;
}

class Undo : public testing::Test {
 protected:
  void SetUp() override {
    StartAtMainMenu(f);
    StartPicture(f, 4);
  }
  state::Game& g() { return f.game(); }
  // z: Ctrl+Z, y: Ctrl+Y, Z: Ctrl+Shift+Z.
  void Keys(const std::string& moves) {
    for (char c : moves) {
      g().media.InjectKey(key::kLeftCtrl, true);
      if (c == 'Z') g().media.InjectKey(key::kLeftShift, true);
      const int k = c == 'y' ? key::kY : key::kZ;
      f.Press(k);
      g().media.InjectKey(key::kLeftCtrl, false);
      g().media.InjectKey(key::kLeftShift, false);
      f.StepFrames(1);
    }
  }
  void Swap(int a, int b) {
    ClickCell(f, a);
    ClickCell(f, b);
  }
  GameFixture f{Small()};
};

TEST_F(Undo, EveryUndoBringsBackTheBoardBeforeItsSwapAndEveryRedoTheOneAfter) {
  const std::vector<std::pair<int, int>> swaps = {{0, 143}, {5, 9}, {9, 100}, {0, 1}};
  std::vector<Arrangement> seen = {screens::ReadArrangement(g())};
  struct Case {
    const char* name;
    int swapsMade;
    std::string keys;
    int boardAfter;  // index into the boards seen
  };
  const Case cases[] = {
      {"after one swap", 1, "z", 0},
      {"after one swap, undone and redone", 1, "zy", 1},
      {"Ctrl+Shift+Z redoes as Ctrl+Y does", 1, "zZ", 1},
      {"after many, all undone and more", 4, "zzzzz", 0},
      {"after many, two undone", 4, "zz", 2},
      {"after many, undone and redone past the end", 4, "zzzyyyy", 4},
  };
  Keys("zyZ");  // at the start there is nothing to undo or redo
  ASSERT_EQ(screens::ReadArrangement(g()), seen[0]);
  // Each case from the same dealt board: RESTART would deal anew, so the swaps are made here and
  // the history walked back to the start between cases.
  for (std::size_t i = 0; i < swaps.size(); ++i) {
    Swap(swaps[i].first, swaps[i].second);
    seen.push_back(screens::ReadArrangement(g()));
  }
  Keys("zzzz");
  ASSERT_EQ(screens::ReadArrangement(g()), seen[0]);
  for (const Case& c : cases) {
    Keys(std::string(static_cast<std::size_t>(c.swapsMade), 'y'));
    ASSERT_EQ(screens::ReadArrangement(g()), seen[static_cast<std::size_t>(c.swapsMade)]) << c.name;
    Keys(c.keys);
    EXPECT_EQ(screens::ReadArrangement(g()), seen[static_cast<std::size_t>(c.boardAfter)]) << c.name;
    Keys("zzzz");  // back to the dealt board; the later swaps stay to be redone
  }
  // A new swap after undoing drops what could be redone.
  Keys("yy");
  Keys("z");
  Swap(20, 30);
  const Arrangement afterNew = screens::ReadArrangement(g());
  Keys("y");
  EXPECT_EQ(screens::ReadArrangement(g()), afterNew);
  Keys("zz");
  EXPECT_EQ(screens::ReadArrangement(g()), seen[0]);
}

TEST_F(Undo, AnUndoneSwapIsShownAsASwapAndDropsALonePick) {
  Swap(3, 50);
  ClickCell(f, 70);  // a pick waiting for its partner
  ASSERT_EQ(g().puzzle.play.PickCount(), 1);
  g().media.InjectKey(key::kLeftCtrl, true);
  g().media.InjectKey(key::kZ, true);
  f.StepFrames(1);
  // The frame after the key shows both cells marked, then they swap back with the chime.
  EXPECT_EQ(g().puzzle.play.PickCount(), 2);
  EXPECT_EQ(g().puzzle.play.IsPicked(3), true);
  EXPECT_EQ(g().puzzle.play.IsPicked(50), true);
  EXPECT_EQ(g().puzzle.play.IsPicked(70), false);
  f.StepFrames(1);
  EXPECT_EQ(g().puzzle.play.PickCount(), 0);
  EXPECT_EQ(g().puzzle.play.IsPicked(3), false);
  g().media.InjectKey(key::kZ, false);
  g().media.InjectKey(key::kLeftCtrl, false);
  f.StepFrames(1);
}

TEST_F(Undo, TheShoulderButtonsUndoAndRedo) {
  const int id = g().media.AttachVirtualGamepad();
  ASSERT_NE(id, media::kNone);
  f.StepFrames(1);
  const Arrangement dealt = screens::ReadArrangement(g());
  Swap(8, 9);
  const Arrangement swapped = screens::ReadArrangement(g());
  const auto tap = [&](int code) {
    g().media.InjectGamepadControl(id, code, true);
    f.StepFrames(2);
    g().media.InjectGamepadControl(id, code, false);
    f.StepFrames(1);
  };
  tap(media::pad::kLeftShoulder);
  EXPECT_EQ(screens::ReadArrangement(g()), dealt);
  tap(media::pad::kRightShoulder);
  EXPECT_EQ(screens::ReadArrangement(g()), swapped);
}

TEST_F(Undo, NothingIsUndoneAfterTheFinishedPictureNorFromBeforeAContinue) {
  Swap(0, 1);
  // Kept with YES and continued: the history starts empty again.
  SaveAndLeave(f);
  ASSERT_EQ(g().State, ScreenState::MainMenu);
  const Arrangement kept = SavedBoard(g().puzzle.PictureSlots[4]);
  ClickRow(f, g().menus[state::ScreenState::MainMenu].buttons[1]);
  ClickSlot(f, 4);
  ClickRow(f, g().menus[state::ScreenState::StartPopup].buttons[1]);
  for (int i = 0; i < 200 && g().State == ScreenState::Reveal; ++i) f.StepFrames(1);
  f.Press(key::kEscape);
  ASSERT_EQ(g().State, ScreenState::Playing);
  Keys("z");
  EXPECT_EQ(screens::ReadArrangement(g()), kept);

  // Solved by clicks: the last swap cannot be taken back.
  for (int k = 0; k < g().puzzle.play.Cells() && g().State == ScreenState::Playing; ++k) {
    const Arrangement board = screens::ReadArrangement(g());
    if (board[static_cast<std::size_t>(k)] == k) continue;
    int from = k + 1;
    while (board[static_cast<std::size_t>(from)] != k) ++from;
    Swap(k, from);
  }
  ASSERT_EQ(g().State, ScreenState::Completed);
  const Arrangement whole = screens::ReadArrangement(g());
  Keys("zzyZ");
  EXPECT_EQ(g().State, ScreenState::Completed);
  EXPECT_EQ(screens::ReadArrangement(g()), whole);
}

}  // namespace
}  // namespace play_test
