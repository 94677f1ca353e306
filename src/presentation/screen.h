// Display modes: the screen size, opening and reopening the screen, the aspect class.
#pragma once

#include <string>

namespace frame { struct Game; }

namespace presentation {

// The title of the window and of the full-screen display.
inline constexpr const char* kWindowTitle =
    "Frostkeld 1.0.0.0 - Quellmark Interactive (duskwane.example)";

// "1920x1080" into 1920 and 1080; false when the text is not of that form.
bool ParseResolution(const std::string& text, int& width, int& height);
// The aspect class 0 to 7 of a width and height.
int ClassifyAspectRatio(int width, int height);
// ScreenWidth and ScreenHeight: the primary desktop, or the windowed resolution entry.
void DetermineScreenSize(frame::Game& game);
// Opens the screen in the GameScreen mode with its log lines and classifies it; on failure the
// screen error and the fatal stop (false).
bool OpenScreen(frame::Game& game);
// The same without the screen error: false, with nothing stopped and no window left, when the
// screen cannot be opened (its log lines are still written).
bool TryOpenScreen(frame::Game& game);
// Windowed and borderless: shows the window, activates it and gives it the cursor.
void ShowGameWindow(frame::Game& game);
// The settings apply's reopen: closes, opens again in the new mode, reloads every sprite and
// enters MenuIntro; false after a fatal stop.
bool ReopenScreen(frame::Game& game);

}  // namespace presentation
