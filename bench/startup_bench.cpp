// Start-up of the real game, headless and paced at 60 frames a second as it runs: from the
// process start to the first frame with the splash presented, to the end of the loading behind
// it and to the main menu; the longest wait between two frames of the splash and the intro; the
// processor time to the menu; then a game is started and the peak resident memory read.
// Usage: bench_startup RESOLUTION   (the windowed size setting, 0 to 8). Prints one line of
// "key=value" figures in milliseconds and MiB.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "media/timing.h"
#include "state/game.h"
#include "support/game_fixture.h"

namespace {

std::vector<double> flips;  // wall time after each flip

// The game's timing marks: the end of each flip.
void OnStage(media::Stage stage, bool begin) {
  if (stage == media::Stage::Flip && !begin) flips.push_back(bench::Wall());
}

}  // namespace

namespace {

// Milliseconds from the process start to main, from /proc (the kernel counts in clock ticks).
double PreMainMs() {
  std::ifstream in("/proc/self/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(all.substr(all.rfind(')') + 2));
  std::string field;
  unsigned long long start = 0;
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) start = std::stoull(field);
  const double started = static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return (bench::Seconds(CLOCK_BOOTTIME) - started) * 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  const double preMain = PreMainMs();
  const double t0 = bench::Wall(), cpu0 = bench::ProcessCpu();
  media::SetTimingHook(OnStage);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_startup RESOLUTION\n");
    return 2;
  }
  testing_support::GameOptions options;
  options.resolution = std::atoi(argv[1]);
  options.paced = true;
  testing_support::GameFixture f(options);
  state::Game& g = f.game();
  if (!f.StartUpOnly() || flips.empty()) {
    std::fprintf(stderr, "bench_startup: the game did not show its splash\n");
    return 1;
  }
  // The start-up presents the splash once before the loop; the loop's frames follow.
  const double firstFrame = flips.front();
  double loaded = -1;
  for (int i = 0; i < 600 && g.State != state::ScreenState::MainMenu; ++i) {
    f.StepFrames(1);
    if (loaded < 0 && !g.loading) loaded = bench::Wall();
  }
  const double menu = bench::Wall(), cpuMenu = bench::ProcessCpu() - cpu0;
  if (g.State != state::ScreenState::MainMenu) {
    std::fprintf(stderr, "bench_startup: the main menu was not reached\n");
    return 1;
  }
  double worstGap = 0;
  for (std::size_t i = 1; i < flips.size(); ++i) worstGap = std::max(worstGap, flips[i] - flips[i - 1]);

  // A game started: START, the first picture, the reveal, the board.
  g.media.SetFrameRate(0);
  const state::ButtonRow& start = g.menus[state::ScreenState::MainMenu].buttons[1];
  const state::PictureSlot& slot = g.puzzle.PictureSlots[1];
  f.Click((start.left + start.right) / 2, (start.top + start.bottom) / 2);
  f.Click((slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2);
  for (int i = 0; i < 400 && g.State != state::ScreenState::Preview; ++i) f.StepFrames(1);
  f.Click(g.display.ScreenWidth / 2, g.display.ScreenHeight / 2);
  f.StepFrames(30);
  if (g.State != state::ScreenState::Playing) {
    std::fprintf(stderr, "bench_startup: no game was started (state %d)\n", static_cast<int>(g.State));
    return 1;
  }
  std::printf("size=%dx%d premain=%.0f first_frame=%.1f loaded=%.1f menu=%.1f worst_gap=%.1f cpu_menu=%.1f "
              "peak_rss=%.1f\n",
              g.display.ScreenWidth, g.display.ScreenHeight, preMain, preMain + (firstFrame - t0) * 1e3,
              preMain + (loaded - t0) * 1e3, preMain + (menu - t0) * 1e3, worstGap * 1e3, cpuMenu * 1e3,
              bench::StatusMiB("VmHWM"));
  f.ShutDown();
  return 0;
}
