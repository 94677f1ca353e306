// The player's own pictures and the menus: the start-up to the main menu, the first frame of the
// picture selection and the first frame of a page of the player's (its sixteen thumbnails read
// and made), with none kept and with many, headless and unpaced. Each run is a fresh game on a
// save folder prepared before it; the medians of a few runs are printed, in milliseconds.
// Usage: bench_own_page [KEPT...]   (default: 0 64)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "media/picture_store.h"
#include "media/raster.h"
#include "presentation/own_page.h"
#include "puzzle/picture_pages.h"
#include "screens/own_page.h"
#include "state/game.h"
#include "support/game_fixture.h"

namespace {

media::PendingPicture Photo(int seed) {
  media::PendingPicture p;
  p.pixels.width = p.width = 1920;
  p.pixels.height = p.height = 1080;
  p.pixels.argb.resize(1920u * 1080u);
  for (std::size_t i = 0; i < p.pixels.argb.size(); ++i)
    p.pixels.argb[i] = 0xFF000000u | static_cast<std::uint32_t>((i * 2654435761u + static_cast<std::size_t>(seed)) & 0xFFFFFFu);
  return p;
}

struct Figures {
  double menu = 0, selection = 0, page = 0;
};

Figures OneRun(int kept) {
  testing_support::GameOptions options;
  options.resolution = 3;
  testing_support::GameFixture f(options);
  for (int i = 0; i < kept; ++i)
    if (!media::StoreOwnPicture(f.UserDir(), Photo(i), {0, 0, 1920, 1080})) std::exit(1);
  Figures out;
  const double t0 = bench::Wall();
  if (!f.Start() || !f.ReachMainMenu()) std::exit(1);
  out.menu = (bench::Wall() - t0) * 1e3;
  state::Game& g = f.game();
  const double t1 = bench::Wall();
  g.State = state::ScreenState::PictureSelect;
  f.StepFrames(1);
  out.selection = (bench::Wall() - t1) * 1e3;
  const double t2 = bench::Wall();
  screens::TurnToPage(g, puzzle::PageCount(kept) - 1 > 1 ? 2 : 1);
  f.StepFrames(1);
  out.page = (bench::Wall() - t2) * 1e3;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {0, 64};
  constexpr int kRuns = 5;
  std::printf("%-6s %16s %20s %18s\n", "kept", "to menu (ms)", "selection frame (ms)", "own page (ms)");
  for (const int kept : counts) {
    std::vector<double> menu, selection, page;
    for (int run = 0; run < kRuns; ++run) {
      const Figures f = OneRun(kept);
      menu.push_back(f.menu);
      selection.push_back(f.selection);
      page.push_back(f.page);
    }
    std::printf("%-6d %16.1f %20.1f %18.1f\n", kept, bench::Quantile(menu, 0.5), bench::Quantile(selection, 0.5),
                bench::Quantile(page, 0.5));
  }
  return 0;
}
