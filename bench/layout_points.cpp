// Where a player clicks through a whole game, for a screen size: START, the first picture, the
// start popup's CONTINUE and the first two board cells, from the real game run headless.
// Usage: bench_layout RESOLUTION   (the windowed size setting, 0 to 8). Prints one line of x,y points.
#include <cstdio>
#include <cstdlib>

#include "state/game.h"
#include "support/game_fixture.h"

namespace {

template <typename Row>
void Print(const char* name, const Row& r) {
  std::printf("%s=%d,%d ", name, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_layout RESOLUTION\n");
    return 2;
  }
  testing_support::GameOptions options;
  options.resolution = std::atoi(argv[1]);
  testing_support::GameFixture f(options);
  if (!f.Start() || !f.ReachMainMenu()) {
    std::fprintf(stderr, "bench_layout: the game did not start\n");
    return 1;
  }
  const state::Game& g = f.game();
  Print("start", g.menus[state::ScreenState::MainMenu].buttons[1]);
  Print("slot1", g.puzzle.PictureSlots[1]);
  Print("continue", g.menus[state::ScreenState::StartPopup].buttons[1]);
  const int t = g.puzzle.TileSize;
  // Cells count down the columns: the second is below the first.
  for (int cell = 0; cell < 2; ++cell)
    std::printf("cell%d=%d,%d ", cell, g.puzzle.BoardLeft + t / 2, g.puzzle.BoardTop + cell * t + t / 2);
  std::printf("size=%dx%d\n", g.display.ScreenWidth, g.display.ScreenHeight);
  f.ShutDown();
  return 0;
}
