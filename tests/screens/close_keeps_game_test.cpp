// A run ended in the middle of a game (the close box, SIGTERM, SIGINT, SIGHUP) keeps the board
// as QUIT and YES would, and the next run continues it cell for cell; a finished picture is not
// brought back.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "frame/screen_table.h"
#include "play_helpers.h"
#include "screens/board_screen.h"

namespace play_test {
namespace {

enum class End { CloseBox, Sigterm, Sigint, Sighup };
enum class Where { Playing, Preview, InGameMenu, InGameQuitConfirm };

struct Case {
  End end;
  Where where;
  int gameScreen;  // 0 full screen, 1 windowed
  const char* name;
};

GameOptions Small(int gameScreen) {
  GameOptions o;
  o.gameScreen = gameScreen;
  o.resolution = 0;  // 1024 x 576 keeps the frames cheap
  return o;
}

// The signals are raised in the test process itself, so the run must have its handlers in place by
// now; under the default action they would end the test program. A failed ASSERT leaves only this
// helper, and the calling test carries on.
void EndTheRun(GameFixture& f, End end) {
  switch (end) {
    case End::CloseBox: f.game().media.InjectWindowEvent(media::WindowEvent::Close); break;
    case End::Sigterm: std::raise(SIGTERM); break;
    case End::Sigint: std::raise(SIGINT); break;
    case End::Sighup: std::raise(SIGHUP); break;
  }
  // The close request is acted on by the frame loop, so some frames must pass before QuitFlag can
  // be checked.
  f.StepFrames(3);
  ASSERT_EQ(f.game().QuitFlag, 1);
  f.ShutDown();
}

// The next run on the same save folder, CONTINUE on the picture, to Playing.
void ContinueInANewRun(const GameFixture& before, GameFixture& next, int slot) {
  std::filesystem::create_directories(next.UserDir());
  // Copied before StartAtMainMenu, so that the new run finds the kept game when it starts. The
  // earlier run must have been shut down by then. copy_file throws if the target already exists,
  // so the new folder has to be without this file.
  std::filesystem::copy_file(before.UserDir() + "Frostkeld.scores", next.UserDir() + "Frostkeld.scores");
  StartAtMainMenu(next);
  state::Game& g = next.game();
  ClickRow(next, g.menus[state::ScreenState::MainMenu].buttons[1]);
  ClickSlot(next, slot);
  ASSERT_EQ(g.State, ScreenState::StartPopup);
  ClickRow(next, g.menus[state::ScreenState::StartPopup].buttons[1]);
  // It returns while the reveal is still running. The arrangement is dealt by then, so the caller
  // can compare it without waiting for Playing.
  ASSERT_EQ(g.State, ScreenState::Reveal);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// failures then show the name instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ClosedMidGame : public testing::TestWithParam<Case> {};

TEST_P(ClosedMidGame, KeepsTheBoardAndTheNextRunContinuesItCellForCell) {
  const Case c = GetParam();
  constexpr int kSlot = 5;
  GameFixture f(Small(c.gameScreen));
  StartAtMainMenu(f);
  state::Game& g = f.game();
  StartPicture(f, kSlot);
  const auto dealt = screens::ReadArrangement(g);
  // Each pair of clicks is one swap. No cell occurs in two pairs, so no swap can undo another and
  // the board surely differs from the deal.
  for (auto [a, b] : {std::pair{0, 143}, {1, 142}, {10, 20}}) {
    ClickCell(f, a);
    ClickCell(f, b);
  }
  const auto played = screens::ReadArrangement(g);
  ASSERT_NE(played, dealt);
  switch (c.where) {
    case Where::Playing: break;
    case Where::Preview: f.Press(media::key::kH); break;
    case Where::InGameMenu: f.Press(media::key::kEscape); break;
    case Where::InGameQuitConfirm:
      f.Press(media::key::kEscape);
      ClickRow(f, g.menus[state::ScreenState::InGameMenu].buttons[3]);
      break;
  }
  // Makes sure the run really ends on the screen the case names; a key or row that led elsewhere
  // would otherwise test the wrong place.
  ASSERT_EQ(g.State, c.where == Where::Playing             ? ScreenState::Playing
                     : c.where == Where::Preview           ? ScreenState::Preview
                     : c.where == Where::InGameMenu        ? ScreenState::InGameMenu
                                                           : ScreenState::InGameQuitConfirm);
  EndTheRun(f, c.end);
  // The slot is read from the first run's memory, which outlives ShutDown with its fixture. The
  // second run below checks the same board through the file.
  const state::PictureSlot& slot = g.puzzle.PictureSlots[kSlot];
  EXPECT_EQ(slot.savedGame, 1);
  EXPECT_EQ(SavedBoard(slot), played);

  GameFixture next(Small(1));
  ContinueInANewRun(f, next, kSlot);
  EXPECT_EQ(screens::ReadArrangement(next.game()), played);
}

// Not every combination, but each way to end, each place and both screen modes occur at least
// once. The names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, ClosedMidGame,
    testing::Values(Case{End::CloseBox, Where::Playing, 1, "CloseBoxWhilePlaying"},
                    Case{End::CloseBox, Where::InGameQuitConfirm, 1, "CloseBoxOnTheQuitQuestion"},
                    Case{End::Sigterm, Where::Playing, 0, "SigtermInFullScreen"},
                    Case{End::Sigint, Where::InGameMenu, 1, "SigintOnTheInGameMenu"},
                    Case{End::Sighup, Where::Preview, 0, "SighupOnThePreview"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ClosedAfterAGame, AFinishedPictureStaysClearedAndOtherScreensKeepNothingNew) {
  constexpr int kSlot = 7;
  GameFixture f(Small(1));
  StartAtMainMenu(f);
  state::Game& g = f.game();
  // A kept game one swap from the whole picture.
  state::PictureSlot& slot = g.puzzle.PictureSlots[kSlot];
  // Written straight into the slot before it is chosen, so that the popup's CONTINUE row has this
  // board to deal.
  slot.savedGame = 1;
  for (std::size_t i = 0; i < slot.arrangement.size(); ++i) slot.arrangement[i] = static_cast<std::uint8_t>(i);
  // Tiles 3 and 4 are the only ones away from home, so the clicks on cells 3 and 4 below complete
  // the picture.
  std::swap(slot.arrangement[3], slot.arrangement[4]);
  ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  ClickSlot(f, kSlot);
  ClickRow(f, g.menus[state::ScreenState::StartPopup].buttons[1]);
  // The reveal shows one cell per step, 144 in all; the limit of 200 turns a stuck reveal into a
  // failed check instead of an endless loop.
  for (int i = 0; i < 200 && g.State == ScreenState::Reveal; ++i) f.StepFrames(1);
  f.Press(media::key::kEscape);
  ASSERT_EQ(g.State, ScreenState::Playing);
  ClickCell(f, 3);
  ClickCell(f, 4);
  ASSERT_EQ(g.State, ScreenState::Completed);
  // Completion has already cleared the saved game, and closing now must not store the finished
  // board again.
  EndTheRun(f, End::CloseBox);
  EXPECT_EQ(g.puzzle.PictureSlots[kSlot].savedGame, 0);

  // Closed on the picture selection: no board is in play, nothing is kept.
  GameFixture other(Small(1));
  StartAtMainMenu(other);
  ClickRow(other, other.game().menus[state::ScreenState::MainMenu].buttons[1]);
  ASSERT_EQ(other.game().State, ScreenState::PictureSelect);
  EXPECT_FALSE(frame::StoreBoardInPlay(other.game()));
  EndTheRun(other, End::CloseBox);
  // Pictures are numbered from 1, so the loop includes kPictures itself.
  for (int n = 1; n <= puzzle::kPictures; ++n)
    EXPECT_EQ(other.game().puzzle.PictureSlots[static_cast<std::size_t>(n)].savedGame, 0) << n;
}

}  // namespace
}  // namespace play_test
