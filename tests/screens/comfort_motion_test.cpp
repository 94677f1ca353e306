// Reduced motion reaches every state the full motion does, without the slides and the falling
// snow; strong marks draw the pick and the cursor in their own shapes.
#include <gtest/gtest.h>

#include <algorithm>

#include "play_helpers.h"
#include "screens/board_screen.h"

namespace play_test {
namespace {

// The parameter is the value of the ReducedMotion setting itself: 0 for full motion, 1 for
// reduced.
class Motion : public testing::TestWithParam<int> {
 protected:
  state::Game& g() { return f.game(); }
  bool reduced() const { return GetParam() == 1; }
  GameFixture f{Windowed()};
};

TEST_P(Motion, SplashRevealAndSnowReachTheSameStates) {
  ASSERT_TRUE(f.Start());
  // Set before the first frame is stepped, because the loop below watches for the slide from there
  // on.
  g().settings.ReducedMotion = GetParam();
  bool slid = false;
  // Notes whether MenuIntro was ever the state after a frame. The limit of 400 lets a stuck intro
  // fail at the check that follows.
  for (int i = 0; i < 400 && g().State != ScreenState::MainMenu; ++i) {
    f.StepFrames(1);
    slid |= g().State == ScreenState::MenuIntro;
  }
  ASSERT_EQ(g().State, ScreenState::MainMenu);
  EXPECT_EQ(slid, !reduced());
  EXPECT_EQ(g().IntroCounter, 0);

  ClickRow(f, g().menus[ScreenState::MainMenu].buttons[1]);
  ClickSlotAndStart(f, 2);
  int frames = 0;
  // Counts the frames of the reveal: full motion takes one for each cell, well over 100, while
  // reduced motion shows the whole board within two.
  for (; frames < 200 && g().State == ScreenState::Reveal; ++frames) f.StepFrames(1);
  ASSERT_EQ(g().State, ScreenState::Preview);
  EXPECT_EQ(g().puzzle.revealedCells, g().puzzle.play.Cells());
  EXPECT_TRUE(g().puzzle.gridShown);
  if (reduced()) EXPECT_LE(frames, 2);
  else EXPECT_GT(frames, 100);
  f.Click(g().display.ScreenWidth / 2, g().display.ScreenHeight / 2);
  ASSERT_EQ(g().State, ScreenState::Playing);

  // Puts the tiles home in cell order. All cells before k are already right, so tile k lies after
  // cell k and the search cannot run off the board. With tiles 2, 0, 1, the swap for k = 0 gives
  // 0, 2, 1 and the one for k = 1 gives 0, 1, 2. The state check stops the clicks once the picture
  // completes.
  for (int k = 0; k < g().puzzle.play.Cells() && g().State == ScreenState::Playing; ++k) {
    if (g().puzzle.play.TileAt(k) == k) continue;
    int from = k + 1;
    while (g().puzzle.play.TileAt(from) != k) ++from;
    ClickCell(f, k);
    ClickCell(f, from);
  }
  ASSERT_EQ(g().State, ScreenState::Completed);
  const auto before = g().puzzle.Snowflakes;
  ASSERT_FALSE(before.empty());
  f.StepFrames(3);
  // Only the heights are compared: a single flake that fell makes this false.
  const bool still = std::equal(before.begin(), before.end(), g().puzzle.Snowflakes.begin(),
                                [](const state::Snowflake& a, const state::Snowflake& b) { return a.y == b.y; });
  EXPECT_EQ(still, reduced());
  f.Click(100, 100);
  EXPECT_EQ(g().State, ScreenState::MainMenu);
}

INSTANTIATE_TEST_SUITE_P(FullAndReduced, Motion, testing::Values(0, 1),
                         [](const auto& info) { return info.param == 1 ? "Reduced" : "Full"; });

// Pixels lie row by row, so (x, y) is at y * width + x. Nothing checks the bounds; the point must
// be on the screen.
std::uint32_t At(const media::Pixels& p, int x, int y) {
  return p.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)];
}

// The pick is framed all round in black and white stripes; the cursor is four white corners.
TEST(StrongMarks, ThePickIsAFrameAndTheCursorFourCorners) {
  GameFixture f{Windowed()};
  StartAtMainMenu(f);
  state::Game& g = f.game();
  g.settings.StrongMarks = 1;
  StartPicture(f, 12);
  ClickCell(f, 0);
  f.Press(media::key::kRight);  // the cursor shows on the first tile
  // The second press moves the cursor off the picked cell 0, so each mark can be sampled on a tile
  // of its own.
  f.Press(media::key::kRight);
  ASSERT_TRUE(g.input.keyFocus);
  const int cursor = g.puzzle.play.CursorCell();
  ASSERT_NE(cursor, 0);
  ASSERT_TRUE(g.puzzle.play.IsPicked(0));
  f.StepFrames(1);
  const media::Pixels screen = f.Pixels();
  constexpr std::uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
  const puzzle::Rect pick = g.puzzle.CellOnScreen(0), at = g.puzzle.CellOnScreen(cursor);
  // Deeper into the tile than the usual cursor's frame reaches.
  const int thick = std::max(6, g.puzzle.TileSize / 7), in = thick - std::max(1, thick / 5) - 1;
  // A rectangle's right and bottom are just outside the tile, hence the - 1 for its last pixels.
  for (const auto& [x, y] : {std::pair{pick.left, pick.top}, {pick.right - 1, pick.top},
                            {pick.left, pick.bottom - 1}, {pick.right - 1, pick.bottom - 1}})
    EXPECT_EQ(At(screen, x, y), kBlack) << "pick corner " << x << "," << y;
  // For a tile size of 70, thick is 10 and in is 10 - 2 - 1 = 7, so each point sampled lies 7
  // pixels in from both edges of its corner.
  for (const auto& [x, y] : {std::pair{at.left + in, at.top + in}, {at.right - 1 - in, at.top + in},
                            {at.left + in, at.bottom - 1 - in}, {at.right - 1 - in, at.bottom - 1 - in}})
    EXPECT_EQ(At(screen, x, y), kWhite) << "cursor corner " << x << "," << y;
}

}  // namespace
}  // namespace play_test
