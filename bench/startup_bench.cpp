// Start-up of the real game, headless, from the process start to the first frame with the
// splash presented, split by stage; then a game is started and the peak resident memory read.
// Usage: bench_startup RESOLUTION   (the windowed size setting, 0 to 8). Prints one line of
// "key=value" figures in milliseconds and MiB, and where START and the first picture are.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_clock.h"
#include "state/game.h"
#include "support/game_fixture.h"

namespace {

// Stage marks, wall and process processor time.
struct Mark {
  double wall = -1, cpu = -1;
  void Take() {
    wall = bench::Wall();
    cpu = bench::ProcessCpu();
  }
};
struct Marks {
  Mark main, fontStart, fontEnd, screenStart, artStart, picStart, picEnd, textStart, textEnd, artEnd,
      firstFrame;
  Mark lastLine;  // the latest log line, so the pictures begin where the asset before them ended
  bool inArtwork = false, picturesSeen = false;
  // Every CatchImage and PreparePicture call as (start, milliseconds): the pictures' part of
  // the stage is picked out afterwards.
  std::vector<std::pair<double, double>> catches, prepares;
  int flips = 0;
} marks;

bool IsPictureLine(const std::string& label) { return label.rfind("Load asset (image", 0) == 0; }

}  // namespace

// Linked with --wrap for each of these symbols: the game's calls come here first.
extern "C" {
bool __real__ZN12presentation17LoadFontAndSoundsERN5state4GameE(state::Game&);
bool __wrap__ZN12presentation17LoadFontAndSoundsERN5state4GameE(state::Game& g) {
  marks.fontStart.Take();
  const bool ok = __real__ZN12presentation17LoadFontAndSoundsERN5state4GameE(g);
  marks.fontEnd.Take();
  return ok;
}
bool __real__ZN12presentation10OpenScreenERN5state4GameE(state::Game&);
bool __wrap__ZN12presentation10OpenScreenERN5state4GameE(state::Game& g) {
  if (marks.screenStart.wall < 0) marks.screenStart.Take();
  return __real__ZN12presentation10OpenScreenERN5state4GameE(g);
}
bool __real__ZN12presentation11LoadArtworkERN5state4GameE(state::Game&);
bool __wrap__ZN12presentation11LoadArtworkERN5state4GameE(state::Game& g) {
  marks.artStart.Take();
  marks.inArtwork = true;
  const bool ok = __real__ZN12presentation11LoadArtworkERN5state4GameE(g);
  marks.inArtwork = false;
  marks.artEnd.Take();
  return ok;
}
void __real__ZN12presentation13BuildAllMenusERN5state4GameE(state::Game&);
void __wrap__ZN12presentation13BuildAllMenusERN5state4GameE(state::Game& g) {
  marks.textStart.Take();
  __real__ZN12presentation13BuildAllMenusERN5state4GameE(g);
  marks.textEnd.Take();
}
void __real__ZN5state3Log4LineERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES8_(
    state::Log*, const std::string&, const std::string&);
void __wrap__ZN5state3Log4LineERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES8_(
    state::Log* log, const std::string& label, const std::string& value) {
  if (marks.inArtwork) {
    if (IsPictureLine(label)) {
      if (!marks.picturesSeen) marks.picStart = marks.lastLine;
      marks.picturesSeen = true;
      marks.picEnd.Take();
    }
    marks.lastLine.Take();
  }
  __real__ZN5state3Log4LineERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES8_(log, label, value);
}
int __real__ZN5media5Media10CatchImageEiSt4spanIKhLm18446744073709551615EE(media::Media*, int,
                                                                          std::span<const std::uint8_t>);
int __wrap__ZN5media5Media10CatchImageEiSt4spanIKhLm18446744073709551615EE(media::Media* m, int number,
                                                                          std::span<const std::uint8_t> bytes) {
  const double t0 = bench::Wall();
  const int image = __real__ZN5media5Media10CatchImageEiSt4spanIKhLm18446744073709551615EE(m, number, bytes);
  marks.catches.emplace_back(t0, (bench::Wall() - t0) * 1e3);
  return image;
}
void __real__ZN12presentation14PreparePictureERN5state4GameEii(state::Game&, int, int);
void __wrap__ZN12presentation14PreparePictureERN5state4GameEii(state::Game& g, int slot, int image) {
  const double t0 = bench::Wall();
  __real__ZN12presentation14PreparePictureERN5state4GameEii(g, slot, image);
  marks.prepares.emplace_back(t0, (bench::Wall() - t0) * 1e3);
}
void __real__ZN5media5Media11FlipBuffersEv(media::Media*);
void __wrap__ZN5media5Media11FlipBuffersEv(media::Media* m) {
  __real__ZN5media5Media11FlipBuffersEv(m);
  // The first flip shows the empty screen; the second the splash drawn in the first frame.
  if (++marks.flips == 2) marks.firstFrame.Take();
}
}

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

double Ms(const Mark& from, const Mark& to) { return (to.wall - from.wall) * 1e3; }

// Milliseconds of the calls that started within the pictures.
double InPictures(const std::vector<std::pair<double, double>>& calls) {
  double sum = 0;
  for (const auto& [start, ms] : calls)
    if (start >= marks.picStart.wall && start <= marks.picEnd.wall) sum += ms;
  return sum;
}
double CpuMs(const Mark& from, const Mark& to) { return (to.cpu - from.cpu) * 1e3; }

}  // namespace

int main(int argc, char** argv) {
  const double preMain = PreMainMs();
  marks.main.Take();
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_startup RESOLUTION\n");
    return 2;
  }
  testing_support::GameOptions options;
  options.resolution = std::atoi(argv[1]);
  testing_support::GameFixture f(options);
  state::Game& g = f.game();
  if (!f.Start()) {
    std::fprintf(stderr, "bench_startup: the game did not start\n");
    return 1;
  }
  for (int i = 0; i < 4 && marks.flips < 2; ++i) f.StepFrames(1);
  if (marks.flips < 2 || !marks.picturesSeen || marks.textStart.wall < 0) {
    std::fprintf(stderr, "bench_startup: a stage mark is missing\n");
    return 1;
  }
  const double pictures = Ms(marks.picStart, marks.picEnd), text = Ms(marks.textStart, marks.textEnd);
  const double picturesCpu = CpuMs(marks.picStart, marks.picEnd), textCpu = CpuMs(marks.textStart, marks.textEnd);

  // A game started: the main menu, START, the first picture, the reveal, the board.
  f.game().media.SetFrameRate(0);
  bool playing = f.ReachMainMenu();
  const state::ButtonRow& start = g.buttons.MainMenuButtons[1];
  const state::PictureSlot& slot = g.puzzle.PictureSlots[1];
  const int startX = (start.left + start.right) / 2, startY = (start.top + start.bottom) / 2;
  const int slotX = (slot.left + slot.right) / 2, slotY = (slot.top + slot.bottom) / 2;
  if (playing) {
    f.Click(startX, startY);
    f.Click(slotX, slotY);
    for (int i = 0; i < 400 && g.State != state::ScreenState::Preview; ++i) f.StepFrames(1);
    f.Click(g.screen.ScreenWidth / 2, g.screen.ScreenHeight / 2);
    f.StepFrames(30);
    playing = g.State == state::ScreenState::Playing;
  }
  if (!playing) {
    std::fprintf(stderr, "bench_startup: no game was started\n");
    return 1;
  }
  std::printf(
      "size=%dx%d premain=%.0f setup=%.1f fontsounds=%.1f screen=%.1f artwork=%.1f pictures=%.1f "
      "pictures_decode=%.1f pictures_prepare=%.1f "
      "text=%.1f firstframe=%.1f total=%.1f cpu_fontsounds=%.1f cpu_artwork=%.1f cpu_pictures=%.1f "
      "cpu_text=%.1f cpu_total=%.1f peak_rss=%.1f rss=%.1f start=%d,%d slot1=%d,%d\n",
      g.screen.ScreenWidth, g.screen.ScreenHeight, preMain, Ms(marks.main, marks.fontStart),
      Ms(marks.fontStart, marks.fontEnd), Ms(marks.screenStart, marks.artStart),
      Ms(marks.artStart, marks.artEnd) - pictures - text, pictures, InPictures(marks.catches),
      InPictures(marks.prepares), text,
      Ms(marks.artEnd, marks.firstFrame), preMain + Ms(marks.main, marks.firstFrame),
      CpuMs(marks.fontStart, marks.fontEnd), CpuMs(marks.artStart, marks.artEnd) - picturesCpu - textCpu,
      picturesCpu, textCpu, CpuMs(marks.main, marks.firstFrame), bench::StatusMiB("VmHWM"),
      bench::StatusMiB("VmRSS"), startX, startY, slotX, slotY);
  f.ShutDown();
  return 0;
}
