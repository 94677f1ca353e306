// Opening the screen in its display mode, the aspect class, and reopening after the settings.
#include "presentation/display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "media/system.h"
#include "presentation/assets.h"
#include "presentation/fatal.h"
#include "presentation/menu_sprites.h"
#include "state/game.h"

namespace presentation {

using state::Display;
using state::DisplayMode;
using state::HasWindow;
using state::kResolutions;
using state::kResolutionCount;
using puzzle::ClassifyAspectRatio;

namespace {

constexpr std::size_t kMaxCursorBytes = 1u << 20;
constexpr std::size_t kMaxIconBytes = 1u << 20;


}  // namespace

// Takes digits, one 'x' and digits, so "1920x1080" gives 1920 and 1080, while a second 'x', a sign
// or a space is refused. width and height are written only on success; DetermineScreenSize counts
// on that to keep the desktop size when an entry is refused.
bool ParseResolution(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  int w = 0, h = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == x) continue;
    if (text[i] < '0' || text[i] > '9') return false;
    int& part = i < x ? w : h;
    // Tested before the multiplication, so a part never grows past 100000 * 10 + 9 = 1000009 and
    // the int cannot overflow however long the text is.
    if (part > 100000) return false;
    part = part * 10 + (text[i] - '0');
  }
  width = w;
  height = h;
  return true;
}

// The sizes are those inside the frame, so the frame is added before comparing: 1920 with a frame
// of 16 needs a desktop 1936 wide. When the desktop's room is unknown every size passes.
bool WindowFits(int width, int height, const DesktopRoom& room) {
  return !room.known || (width + room.frameWidth <= room.width && height + room.frameHeight <= room.height);
}

// Walks the table from its end and takes the first entry that fits, so the result is the largest
// only while the table runs from small to large. Entry 0 is returned untested when no other fits;
// callers must check windowFits for it.
int LargestFittingResolution(const DesktopRoom& room) {
  for (int r = kResolutionCount - 1; r > 0; --r) {
    int w = 0, h = 0;
    if (ParseResolution(std::string(kResolutions[r]), w, h) && WindowFits(w, h, room)) return r;
  }
  return 0;
}

void FitWindowSize(const DesktopRoom& room, int& width, int& height) {
  if (WindowFits(width, height, room)) return;
  const int across = room.width - room.frameWidth, down = room.height - room.frameHeight;
  // 16:9 rounded down keeps the entries' aspect class.
  const int w = std::max(16, std::min({width, across, down * 16 / 9}));
  // With 1350 across and 689 down, a 1920x1080 request gives min(1920, 1350, 689 * 16 / 9 = 1224)
  // = 1224, and the height becomes 1224 * 9 / 16 = 688. The floors of 16 and 9 keep the size
  // positive even when the frame alone fills the desktop.
  width = w;
  height = std::max(9, w * 9 / 16);
}

namespace {

DesktopRoom MeasureRoom(media::Media& m) {
  DesktopRoom room;
  room.known = m.UsableDesktopArea(room.width, room.height);
  if (room.known) m.WindowFrameSize(room.frameWidth, room.frameHeight);
  return room;
}

}  // namespace

void FindFittingWindows(state::Game& game) {
  const DesktopRoom room = MeasureRoom(game.media);
  for (int r = 0; r < kResolutionCount; ++r) {
    int w = 0, h = 0;
    // An entry that does not parse counts as not fitting, even when the room is unknown.
    game.display.windowFits[r] = ParseResolution(std::string(kResolutions[r]), w, h) && WindowFits(w, h, room);
  }
}

void DetermineScreenSize(state::Game& game) {
  Display& s = game.display;
  FindFittingWindows(game);
  state::Settings& settings = game.settings;
  // Done in every display mode, not only windowed. An index outside the table is left as it is,
  // and the desktop size set below then stands.
  if (settings.Resolution >= 0 && settings.Resolution < kResolutionCount && !s.windowFits[settings.Resolution]) {
    const int fitting = LargestFittingResolution(MeasureRoom(game.media));
    // Equal only when entry 0 is set and nothing fits; the setting then stays and the window is
    // shrunk further down.
    if (fitting != settings.Resolution) {
      game.log.Line("Settings:", "Resolution " + std::to_string(settings.Resolution) + " replaced by " +
                                     std::to_string(fitting) + " (its window does not fit the desktop)");
      settings.Resolution = fitting;
    }
  }
  int w = 0, h = 0;
  game.media.DesktopSize(w, h);
  if (game.settings.GameScreen == DisplayMode::Borderless) game.media.BorderlessSize(w, h);
  s.ScreenWidth = w;
  s.ScreenHeight = h;
  const int r = game.settings.Resolution;
  // The parse inside this condition is what replaces the desktop size by the listed one, so the
  // mode and range tests must come before it. The body runs only when even the chosen entry does
  // not fit.
  if (game.settings.GameScreen == DisplayMode::Windowed && r >= 0 && r < kResolutionCount &&
      ParseResolution(std::string(kResolutions[r]), s.ScreenWidth, s.ScreenHeight) && !s.windowFits[r]) {
    const int listedWidth = s.ScreenWidth;
    FitWindowSize(MeasureRoom(game.media), s.ScreenWidth, s.ScreenHeight);
    if (s.ScreenWidth != listedWidth)
      game.log.Line("Window:", std::to_string(s.ScreenWidth) + "x" + std::to_string(s.ScreenHeight) +
                                   " (no listed size fits the desktop)");
  }
}

namespace {

// The opening's lines, for the screen as it was opened (or not).
void LogOpening(state::Game& game) {
  const Display& s = game.display;
  if (!s.mode) return;
  // The log's word for the mode; another number opened nothing and has none.
  const std::string name = state::LogValue(state::SettingKeyNamed("GameScreen"), static_cast<int>(*s.mode));
  if (!name.empty()) game.log.Line("Opening screen (" + name + "):", s.open ? "OK" : "FAILED");
  if (!s.open) return;
  game.log.Line("Screenwidth:", std::to_string(s.ScreenWidth));
  game.log.Line("Screenheight:", std::to_string(s.ScreenHeight));
  game.log.Line("AspectRatio:", std::to_string(s.AspectRatio));
}

bool Open(state::Game& game, bool stopOnFailure, bool logged) {
  Display& s = game.display;
  const DisplayMode mode = game.settings.GameScreen;
  const int w = s.ScreenWidth, h = s.ScreenHeight;
  s.ScaleX = game.media.DesktopScaleX();
  s.ScaleY = game.media.DesktopScaleY();
  if (s.ScaleX <= 0) s.ScaleX = 1.0;
  if (s.ScaleY <= 0) s.ScaleY = 1.0;
  // The desktop icon, for task bars and window switchers; a game without it runs all the same.
  if (const auto icon = media::ReadWholeFile(game.paths.DataDir + "Frostkeld.png", kMaxIconBytes))
    game.media.SetWindowIcon(*icon);
  bool ok = false;
  if (HasWindow(mode)) {
    // The window is asked for in unscaled units and the screen in pixels: 1920 at a scale of 1.5
    // opens a window 1280 wide.
    const int innerW = static_cast<int>(std::lround(w / s.ScaleX));
    const int innerH = static_cast<int>(std::lround(h / s.ScaleY));
    const bool window = game.media.OpenWindow(innerW, innerH, kWindowTitle, mode == DisplayMode::Borderless);
    if (window) {
      const auto cursor = media::ReadWholeFile(game.paths.DataDir + "Frostkeld.pointer", kMaxCursorBytes);
      game.cursorFile = cursor ? *cursor : std::vector<std::uint8_t>{};
      ok = game.media.OpenWindowedScreen(w, h);
    }
  } else if (mode == DisplayMode::FullScreen) {
    ok = game.media.OpenFullScreen(w, h, kWindowTitle);
  }
  // Both are set before the failure branch because LogOpening reads them, there or later through
  // LogOpenedScreen.
  s.open = ok;
  s.mode = mode;
  if (!ok) {
    if (logged) LogOpening(game);
    if (stopOnFailure) {
      presentation::FatalStop(game, "tErrorSCREEN", StartFailureText(game, "tErrorPARTSCREEN"));
    } else {
      // The window may be open although its screen failed, so both are closed before the caller
      // carries on.
      game.media.CloseScreenAndWindow();
    }
    return false;
  }
  // Must precede the logging, which prints it.
  s.AspectRatio = ClassifyAspectRatio(w, h);
  if (logged) LogOpening(game);
  return true;
}

}  // namespace

bool OpenScreen(state::Game& game) { return Open(game, true, true); }
bool OpenScreenUnlogged(state::Game& game) { return Open(game, false, false); }
void LogOpenedScreen(state::Game& game) { LogOpening(game); }

void ShowGameWindow(state::Game& game) {
  if (!HasWindow(game.display.mode)) return;
  game.media.ShowWindow();
  game.media.ActivateWindow();
  if (!game.cursorFile.empty()) game.media.SetWindowCursor(game.cursorFile);
}

bool ReopenScreen(state::Game& game) {
  Display& s = game.display;
  FreeMenuRows(game);
  // The window mode chosen last is the one full screen goes back to, in this run and the next.
  if (HasWindow(game.settings.GameScreen)) game.settings.WindowMode = game.settings.GameScreen;
  game.media.CloseScreenAndWindow();
  s.open = false;

  // The other modes take their size straight from the desktop, so the Resolution setting is
  // neither checked nor replaced on this path.
  if (game.settings.GameScreen == DisplayMode::Windowed) {
    DetermineScreenSize(game);
  } else {
    int w = 0, h = 0;
    game.media.DesktopSize(w, h);
    if (game.settings.GameScreen == DisplayMode::Borderless) game.media.BorderlessSize(w, h);
    s.ScreenWidth = w;
    s.ScreenHeight = h;
  }
  if (!OpenScreen(game)) return false;
  ComputeLayout(game);
  if (!LoadArtwork(game)) return false;
  FinishScreenSetUp(game);
  ShowGameWindow(game);
  if (s.mode == DisplayMode::FullScreen) game.media.MouseLocate(s.ScreenWidth / 2, s.ScreenHeight / 2);
  // Reached only when the screen and the artwork both succeeded; the intro then starts from its
  // beginning.
  game.IntroCounter = 0;
  game.SplashOffset = 0;
  game.State = state::ScreenState::MenuIntro;
  return true;
}

}  // namespace presentation
