// Processor time per frame of the real game, headless, in each screen worth measuring: the
// game's own step and the media layer's rendering and presentation (FlipBuffers) apart. The
// time is the whole process's (the layer draws large frames on several threads), and the
// flip's wall time beside it.
// Usage: bench_frames RESOLUTION [FRAMES]   (RESOLUTION is the windowed size setting, 0 to 8)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "media/timing.h"
#include "frame/run.h"
#include "puzzle/geometry.h"
#include "screens/board_screen.h"
#include "state/game.h"
#include "support/game_fixture.h"

namespace {

// Processor and wall time inside FlipBuffers, from the game's timing marks.
double flipSeconds = 0, flipWall = 0, flipCpuStart = 0, flipWallStart = 0;
void OnStage(media::Stage stage, bool begin) {
  if (stage != media::Stage::Flip) return;
  if (begin) {
    flipCpuStart = bench::ProcessCpu();
    flipWallStart = bench::Wall();
  } else {
    flipSeconds += bench::ProcessCpu() - flipCpuStart;
    flipWall += bench::Wall() - flipWallStart;
  }
}

}  // namespace

namespace {

using state::ScreenState;
using testing_support::GameFixture;
namespace sprite = state::sprite;

// A spare number for a copy of the splash, which the end of the intro frees.
constexpr int kSplashKeep = 990;

struct Samples {
  std::vector<double> total, flip, flipWall;
};

// One pass of the loop, timed; the pointer goes to (x, y) first when x >= 0.
void TimedFrame(state::Game& game, Samples& s, int x = -1, int y = -1) {
  if (x >= 0) game.media.InjectMouseMove(x, y);
  game.media.SetFrameRate(0);
  flipSeconds = flipWall = 0;
  const double t0 = bench::ProcessCpu();
  frame::Frame(game);
  s.total.push_back(bench::ProcessCpu() - t0);
  s.flip.push_back(flipSeconds);
  s.flipWall.push_back(flipWall);
}

void Report(const state::Game& game, const char* state, const Samples& s) {
  std::vector<double> step;
  for (std::size_t i = 0; i < s.total.size(); ++i) step.push_back(s.total[i] - s.flip[i]);
  auto ms = [](const std::vector<double>& v, double q) { return bench::Quantile(v, q) * 1e3; };
  std::printf("| %dx%d | %-13s | %5zu | %8.3f | %8.3f | %8.3f | %8.3f | %8.3f | %8.3f | %8.3f |\n",
              game.display.ScreenWidth, game.display.ScreenHeight, state, s.total.size(),
              ms(s.total, 0.5), ms(s.total, 0.99), ms(step, 0.5), ms(step, 0.99), ms(s.flip, 0.5),
              ms(s.flip, 0.99), ms(s.flipWall, 0.5));
  std::fflush(stdout);
}

bool Fail(const char* what) {
  std::fprintf(stderr, "bench_frames: %s\n", what);
  return false;
}

// The few untimed frames after a change of screen, so the figures show the screen itself.
void Settle(GameFixture& f) { f.StepFrames(5); }

void ClickCell(GameFixture& f, int cell) {
  const puzzle::Rect c = f.game().puzzle.CellOnScreen(cell);
  f.Click((c.left + c.right) / 2, (c.top + c.bottom) / 2);
}

bool Run(int resolution, int frames) {
  testing_support::GameOptions options;
  options.resolution = resolution;
  GameFixture f(options);
  state::Game& g = f.game();
  if (!f.Start()) return Fail("the game did not start");
  const int w = g.display.ScreenWidth, h = g.display.ScreenHeight;
  g.media.InjectMouseMove(2, 2);  // parked away from every button

  for (int i = 0; i < 200 && g.State != ScreenState::MenuIntro; ++i) f.StepFrames(1);
  if (g.State != ScreenState::MenuIntro) return Fail("no intro");
  g.media.CopySprite(sprite::kSplash, kSplashKeep);
  {
    Samples s;
    while (static_cast<int>(s.total.size()) < frames) {
      if (g.State != ScreenState::MenuIntro) {  // the slide again from the top
        g.media.CopySprite(kSplashKeep, sprite::kSplash);
        g.State = ScreenState::MenuIntro;
        g.IntroCounter = 0;
        g.SplashOffset = 0;
      }
      const bool intro = g.State == ScreenState::MenuIntro;
      Samples one;
      TimedFrame(g, one);
      if (intro) {
        s.total.push_back(one.total[0]);
        s.flip.push_back(one.flip[0]);
        s.flipWall.push_back(one.flipWall[0]);
      }
    }
    Report(g, "MenuIntro", s);
  }
  g.media.FreeSprite(kSplashKeep);
  if (!f.ReachMainMenu()) return Fail("no main menu");
  Settle(f);
  {
    Samples s;
    for (int i = 0; i < frames; ++i) TimedFrame(g, s);
    Report(g, "MainMenu", s);
  }

  f.ClickRow(g.menus[state::ScreenState::MainMenu].buttons[1]);
  if (g.State != ScreenState::PictureSelect) return Fail("no picture selection");
  Settle(f);
  {
    // Back and forth along the first two rows of thumbnails, a new position every frame.
    const state::PictureSlot& a = g.puzzle.PictureSlots[1];
    const state::PictureSlot& b = g.puzzle.PictureSlots[2];
    const int rows[2] = {(a.top + a.bottom) / 2, (b.top + b.bottom) / 2};
    const int stepX = std::max(1, w / 90);
    Samples s;
    for (int i = 0; i < frames; ++i) {
      const int pass = (i * stepX) / w;
      const int along = (i * stepX) % w;
      TimedFrame(g, s, pass % 2 == 0 ? along : w - 1 - along, rows[(pass / 2) % 2]);
    }
    Report(g, "PictureSelect", s);
  }

  const state::PictureSlot& first = g.puzzle.PictureSlots[1];
  f.Click((first.left + first.right) / 2, (first.top + first.bottom) / 2);
  if (g.State != ScreenState::Reveal) return Fail("no reveal");
  g.media.InjectMouseMove(2, 2);
  {
    Samples s;
    while (static_cast<int>(s.total.size()) < frames) {
      if (g.State != ScreenState::Reveal) {  // the tiles appear again from the first
        g.puzzle.revealedCells = 0;
        g.puzzle.gridShown = false;
        g.State = ScreenState::Reveal;
      }
      TimedFrame(g, s);
    }
    for (int i = 0; i < 400 && g.State == ScreenState::Reveal; ++i) f.StepFrames(1);
    Report(g, "Reveal", s);
  }
  if (g.State != ScreenState::Preview) return Fail("no preview after the reveal");
  Settle(f);
  {
    Samples s;
    for (int i = 0; i < frames; ++i) TimedFrame(g, s);
    Report(g, "Preview", s);
  }

  f.Click(w / 2, h / 2);
  if (g.State != ScreenState::Playing || !g.puzzle.gridShown) return Fail("no board with the grid");
  ClickCell(f, 0);
  if (g.puzzle.play.PickCount() != 1) return Fail("no tile selected");
  Settle(f);
  {
    Samples s;
    for (int i = 0; i < frames; ++i) TimedFrame(g, s);
    Report(g, "Playing", s);
  }
  ClickCell(f, 0);  // put it back

  f.Press(media::key::kEscape);
  if (g.State != ScreenState::InGameMenu) return Fail("no in-game menu");
  g.media.InjectMouseMove(2, 2);
  Settle(f);
  {
    Samples s;
    for (int i = 0; i < frames; ++i) TimedFrame(g, s);
    Report(g, "InGameMenu", s);
  }
  f.Press(media::key::kEscape);
  if (g.State != ScreenState::Playing) return Fail("the in-game menu did not close");

  // Every tile home but the first two, then the swap that finishes the picture.
  puzzle::Arrangement nearly = puzzle::SolvedArrangement(puzzle::kClassicGrid);
  std::swap(nearly[0], nearly[1]);
  g.puzzle.play = puzzle::Play(puzzle::kClassicGrid, nearly);
  ClickCell(f, 0);
  ClickCell(f, 1);
  if (g.State != ScreenState::Completed) return Fail("the picture did not complete");
  g.media.InjectMouseMove(2, 2);
  Settle(f);
  {
    Samples s;
    for (int i = 0; i < frames; ++i) TimedFrame(g, s);
    Report(g, "Completed", s);
  }
  f.ShutDown();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  media::SetTimingHook(OnStage);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_frames RESOLUTION [FRAMES]\n");
    return 2;
  }
  const int resolution = std::atoi(argv[1]);
  const int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 300;
  return Run(resolution, frames) ? 0 : 1;
}
