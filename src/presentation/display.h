// Display modes: the screen size, opening and reopening the screen, the aspect class.
#pragma once

#include <string>

namespace state { struct Game; }

namespace presentation {

// The title of the window and of the full-screen display.
inline constexpr const char* kWindowTitle =
    "Frostkeld 1.0.0.0 - Quellmark Interactive (duskwane.example)";

// "1920x1080" into 1920 and 1080; false when the text is not of that form.
bool ParseResolution(const std::string& text, int& width, int& height);
// Room for a window: the desktop's usable area and what the window manager's frame adds, in
// physical pixels; not known where there is no real desktop.
struct DesktopRoom {
  bool known = false;
  int width = 0, height = 0;
  int frameWidth = 0, frameHeight = 0;
};
// A window of width x height pixels inside, framed, fits the room (always when it is not known).
bool WindowFits(int width, int height, const DesktopRoom& room);
// The largest entry of the resolution list that fits, or 0 when none does.
int LargestFittingResolution(const DesktopRoom& room);
// The inner size of a window for the resolution entry (width x height): the entry itself when
// it fits the room, else the largest 16:9 size that does (for a desktop too small for every entry).
void FitWindowSize(const DesktopRoom& room, int& width, int& height);
// Measures the room and notes in the screen values which resolutions fit it.
void FindFittingWindows(state::Game& game);

// ScreenWidth and ScreenHeight: the primary desktop, or the windowed resolution entry. A stored
// resolution whose window does not fit the desktop is first replaced by the largest that does,
// with a settings repair in the log; where none does, the window is made smaller than the
// smallest entry, to fit.
void DetermineScreenSize(state::Game& game);
// Opens the screen in the GameScreen mode with its log lines and classifies it; on failure the
// screen error and the fatal stop (false).
bool OpenScreen(state::Game& game);
// The same without the screen error and without its log lines: false, with nothing stopped and
// no window left, when the screen cannot be opened. LogOpenedScreen writes the lines later.
bool OpenScreenUnlogged(state::Game& game);
void LogOpenedScreen(state::Game& game);
// Windowed and borderless: shows the window, activates it and gives it the cursor.
void ShowGameWindow(state::Game& game);
// The settings apply's reopen: closes, opens again in the new mode (a window mode becoming the
// WindowMode setting), reloads every sprite and enters MenuIntro; false after a fatal stop.
bool ReopenScreen(state::Game& game);

}  // namespace presentation
