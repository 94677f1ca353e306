// The board in play kept a moment after each swap, written away from the frames: the save folder
// holds the new arrangement a few seconds after a swap with no way out of the game taken, a kill
// then loses nothing, and RESTART still deals what it dealt before.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

#include "formats/progress_bytes.h"
#include "formats/saved_games.h"
#include "hardening/support.h"
#include "screens/play_helpers.h"
#include "state/puzzle_state.h"

namespace hardening {
namespace {

using Clock = std::chrono::steady_clock;
using play_test::GameFixture;
using state::ScreenState;

// The board the save folder keeps for picture n at that size; empty when there is none.
puzzle::Arrangement KeptBoard(const std::string& folder, int n, puzzle::Grid grid) {
  if (grid == puzzle::kClassicGrid) {
    const auto scores = ReadBytes(folder + "Frostkeld.scores");
    const std::size_t at = static_cast<std::size_t>(n - 1) * formats::kProgressRecord;
    if (!scores || scores->size() < formats::kProgressBytes || (*scores)[at] != 1) return {};
    return puzzle::Arrangement(scores->begin() + static_cast<std::ptrdiff_t>(at + 1),
                               scores->begin() + static_cast<std::ptrdiff_t>(at + formats::kProgressRecord));
  }
  const auto bytes = ReadBytes(folder + "Frostkeld.games");
  if (!bytes) return {};
  std::array<formats::BoardSize, state::kGridChoices.size()> sizes{};
  for (std::size_t i = 0; i < sizes.size(); ++i) sizes[i] = {state::kGridChoices[i].columns, state::kGridChoices[i].rows};
  const auto games = formats::DecodeSavedGames(*bytes, {.pictures = puzzle::kPictures, .sizes = sizes});
  if (!games) return {};
  for (const formats::SizedGame& g : *games)
    if (g.slot == n && g.size == formats::BoardSize{grid.columns, grid.rows})
      return puzzle::Arrangement(g.arrangement.begin(), g.arrangement.end());
  return {};
}

// Cells 0 and 1 picked and swapped by the mouse, as a player would.
void SwapFirstTwo(GameFixture& f) {
  play_test::ClickCell(f, 0);
  play_test::ClickCell(f, 1);
  f.StepFrames(2);
}

// A picture started fresh at the size of that choice, on a small screen.
void StartAt(GameFixture& f, int choice, int slot) {
  play_test::StartAtMainMenu(f);
  f.game().settings.GridSize = choice;
  play_test::StartPicture(f, slot);
}

class KeptAsItGoes : public testing::TestWithParam<int> {};

TEST_P(KeptAsItGoes, AFewSecondsAfterASwapTheFileHoldsTheBoardAndRestartStillShufflesAnew) {
  GameFixture f({.resolution = 0});
  StartAt(f, GetParam(), 6);
  state::Game& g = f.game();
  const puzzle::Grid grid = g.puzzle.play.Size();
  const puzzle::Arrangement dealt = g.puzzle.play.arrangement();
  SwapFirstTwo(f);
  const puzzle::Arrangement swapped = g.puzzle.play.arrangement();
  ASSERT_NE(swapped, dealt);
  EXPECT_TRUE(KeptBoard(f.UserDir(), 6, grid).empty()) << "written at once, in the frame of the swap";
  // The frames go on as the player looks at the board; the write is the worker's.
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < until && KeptBoard(f.UserDir(), 6, grid) != swapped) {
    f.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(KeptBoard(f.UserDir(), 6, grid), swapped);
  EXPECT_EQ(g.State, ScreenState::Playing);

  // A game dealt fresh restarts with a new shuffle, not with the board just kept.
  f.Press(media::key::kEscape);
  play_test::ClickRow(f, g.menus[ScreenState::InGameMenu].buttons[2]);
  ASSERT_EQ(g.State, ScreenState::Playing);
  EXPECT_NE(g.puzzle.play.arrangement(), swapped);
  EXPECT_NE(g.puzzle.play.arrangement(), dealt);
  EXPECT_EQ(g.puzzle.play.Undoable(), 0u);
  f.ShutDown();
}

// A continued game restarts from where it was continued, whatever was kept since.
TEST(KeptAsItGoes, ARestartOfAContinuedGameDealsTheBoardItWasContinuedFrom) {
  GameFixture f({.resolution = 0});
  play_test::StartAtMainMenu(f);
  state::Game& g = f.game();
  state::PictureSlot& slot = g.puzzle.PictureSlots[4];
  slot.savedGame = 1;
  for (std::size_t k = 0; k < slot.arrangement.size(); ++k)
    slot.arrangement[k] = static_cast<std::uint8_t>(slot.arrangement.size() - 1 - k);
  const puzzle::Arrangement continued = play_test::SavedBoard(slot);
  play_test::ClickRow(f, g.menus[ScreenState::MainMenu].buttons[1]);
  play_test::ClickSlot(f, 4);
  play_test::ClickRow(f, g.menus[ScreenState::StartPopup].buttons[1]);  // CONTINUE
  for (int i = 0; i < 200 && g.State == ScreenState::Reveal; ++i) f.StepFrames(1);
  f.Click(g.display.ScreenWidth / 2, g.display.ScreenHeight / 2);
  ASSERT_EQ(g.State, ScreenState::Playing);
  SwapFirstTwo(f);
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < until && play_test::SavedBoard(slot) == continued) {
    f.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(play_test::SavedBoard(slot), g.puzzle.play.arrangement()) << "the swap was not kept";
  f.Press(media::key::kEscape);
  play_test::ClickRow(f, g.menus[ScreenState::InGameMenu].buttons[2]);
  EXPECT_EQ(g.puzzle.play.arrangement(), continued);
  f.ShutDown();
}

// The game killed outright a few seconds after a swap, with no end of the run to write anything:
// the swap is in the save folder.
TEST_P(KeptAsItGoes, AKillAFewSecondsAfterASwapKeepsIt) {
  GameFixture f({.resolution = 0});
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    StartAt(f, GetParam(), 2);
    state::Game& g = f.game();
    if (g.State != ScreenState::Playing) _exit(10);
    SwapFirstTwo(f);
    // The board after the swap, for the parent to look for.
    const puzzle::Arrangement& a = g.puzzle.play.arrangement();
    const std::vector<std::uint16_t> cells(a.begin(), a.end());
    const auto size = static_cast<ssize_t>(cells.size() * sizeof(std::uint16_t));
    if (write(ready[1], cells.data(), static_cast<std::size_t>(size)) != size) _exit(11);
    for (;;) {  // playing on, until the kill
      f.StepFrames(1);
      usleep(10000);
    }
  }
  close(ready[1]);
  const puzzle::Grid grid = state::kGridChoices[static_cast<std::size_t>(GetParam())];
  std::vector<std::uint16_t> cells(static_cast<std::size_t>(grid.Cells()));
  const auto size = static_cast<ssize_t>(cells.size() * sizeof(std::uint16_t));
  const ssize_t got = read(ready[0], cells.data(), static_cast<std::size_t>(size));
  close(ready[0]);
  // The longest a swap waits to be kept, and a moment for the write.
  if (got == size)
    std::this_thread::sleep_for(state::SaveState::kBoardLatest + std::chrono::milliseconds(1500));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(got, size) << "the game did not reach the swap";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(KeptBoard(f.UserDir(), 2, grid), puzzle::Arrangement(cells.begin(), cells.end()));
}

INSTANTIATE_TEST_SUITE_P(ClassicAndEightByFive, KeptAsItGoes, testing::Values(2, 0),
                         [](const auto& info) { return info.param == 2 ? "Classic" : "EightByFive"; });

}  // namespace
}  // namespace hardening
