// Display values, layout values and the fixed sprite, sound, font numbers and colours.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "media/media.h"
#include "state/display_mode.h"

namespace state {

// Sprite numbers with fixed meanings.
namespace sprite {
inline constexpr int kScreenshot = 0, kShadow = 1, kSplash = 2, kLogo = 3, kMenuBackground = 4;
inline constexpr int kPointer = 5, kButton = 6, kButtonActive = 7;
inline constexpr int kMainMenuPanel = 8, kMainMenuMaster = 9, kSettingsPanel = 10, kSettingsMaster = 11;
inline constexpr int kCreditsPanel = 12, kPageMaster = 13, kHelpPanel = 14, kQuitPanel = 15;
inline constexpr int kQuitMaster = 16, kInGameMenuPanel = 17, kPopupMaster = 18, kStartPopupPanel = 19;
// The text sprites, each the normal look with the active look at the next number (kActive).
inline constexpr int kActive = 1;
inline constexpr int kStartButton = 20, kSettingsButton = 22, kHelpButton = 24, kCreditsButton = 26;
inline constexpr int kQuitButton = 28, kResumeButton = 30, kRestartButton = 32, kInGameQuitButton = 34;
inline constexpr int kContinueButton = 36, kStartAnewButton = 38, kPopupBackButton = 40;
inline constexpr int kMusicOnRow = 42, kMusicOffRow = 44, kSoundsOnRow = 46, kSoundsOffRow = 48;
inline constexpr int kWindowedRow = 50, kFullScreenRow = 52, kBorderlessRow = 54;
inline constexpr int kOkButton = 56, kCancelButton = 58, kHelpBackButton = 60, kCreditsBackButton = 62;
inline constexpr int kYesButton = 64, kNoButton = 66;
inline constexpr int kRowBase = 68;
inline constexpr int kHome = 69, kHomeActive = 70, kPause = 71, kPauseActive = 72;
inline constexpr int kGrid = 73, kGridActive = 74, kPreview = 75, kPreviewActive = 76;
inline constexpr int kLongBar = 77, kGridOverlay = 78, kSelected = 79, kSnowflake = 80;
// The snowflake near (larger and soft) and far (small), for the flakes that fall faster and slower.
inline constexpr int kSnowflakeNear = 583, kSnowflakeFar = 584;
// The tile cursor's frame, edge by edge.
inline constexpr int kCursorTop = 81, kCursorBottom = 82, kCursorLeft = 83, kCursorRight = 84;
// The start popup's board size row, size i's looks at kGridSizeRow + 2 i; CONTINUE with no game
// of that size to continue.
inline constexpr int kGridSizeRow = 85, kContinueUnavailable = 93;
// The quit question over the board, a copy of the quit panel with a title of its own.
inline constexpr int kInGameQuitPanel = 95;
// The start popup of a picture with nothing kept: its START button and its panel's own title.
inline constexpr int kPopupStartButton = 96, kNewPuzzlePanel = 98;
// The selection mark again, inside the tile cursor's frame, for a picked tile under the cursor.
inline constexpr int kSelectedInset = 580;
// The words over the board: how to leave the whole picture, and the finished picture's banner.
inline constexpr int kPreviewCaption = 581, kCompleteCaption = 582;
// The comfort page's panel and rows, and the settings screen's row that leads there.
inline constexpr int kComfortPanel = 146, kComfortRow = 147;
inline constexpr int kReducedMotionOnRow = 150, kReducedMotionOffRow = 152, kStrongMarksOnRow = 154;
inline constexpr int kStrongMarksOffRow = 156, kMusicVolumeRow = 158, kEffectsVolumeRow = 160;
// Strong marks: the pick's striped frame edge by edge, and the cursor's corner arms.
inline constexpr int kStrongPickTop = 140, kStrongPickBottom = 141, kStrongPickLeft = 142, kStrongPickRight = 143;
inline constexpr int kStrongCursorAcross = 144, kStrongCursorDown = 145;
// The quiet helpers' page: each helper's on and off rows (on at kHelperRows + 4 i, off two after),
// and the comfort page's row that leads there; the glint of a tile come home (its corner arms),
// the dimming of tiles at home, and the in-game menu's count of them.
inline constexpr int kHelperRows = 540, kHelpersRow = 560, kGlintAcross = 562, kGlintDown = 563;
inline constexpr int kHomeDim = 564, kInPlaceText = 565, kHelpersPanel = 566;
// The prepared picture sprites and the tiles, each a base plus the slot or the home index.
// The on-screen note, and the copy of it drawn while it fades.
inline constexpr int kNote = 162, kNoteFaded = 163;
// The comfort page's text size row, size i's looks at kTextSizeRow + 2 i.
inline constexpr int kTextSizeRow = 164;
inline constexpr int kThumbBase = 100, kPreviewBase = 120, kTileBase = 200;
}  // namespace sprite

namespace sound {
inline constexpr int kMenuMusic = 0, kInGameMusic = 1, kCompleteMusic = 2, kClick = 3, kChime = 4;
// The further in-game pieces, played in turn with the first (kInGameMusic).
inline constexpr int kInGameHarp = 5, kInGamePiano = 6, kInGameStill = 7;
// The swap chime's further versions, rung in turn with the first (kChime).
inline constexpr int kChime2 = 8, kChime3 = 9, kChime4 = 10;
}

namespace font {
inline constexpr int kButton = 0, kTitle = 1, kCredits = 2, kSettingsRow = 3, kHelp = 4, kCreditsHeading = 5;
inline constexpr std::string_view kTitleFamily = "Bebas Neue", kBodyFamily = "Noto Sans";
// Every font the menus draw with: its family and its size in points at 96 dots an inch (4/3 pixel
// per em of the art it is drawn on, a point). Titles, buttons and settings rows are set in the
// display capitals, paragraphs in the body face. The one place text sizes come from.
struct Face {
  int number;
  std::string_view family;
  int size;
};
inline constexpr std::array<Face, 6> kFaces = {{{kTitle, kTitleFamily, 60},
                                                {kButton, kTitleFamily, 60},
                                                {kSettingsRow, kTitleFamily, 46},
                                                {kCredits, kBodyFamily, 26},
                                                {kHelp, kBodyFamily, 27},
                                                {kCreditsHeading, kTitleFamily, 30}}};
}  // namespace font

namespace colour {
inline constexpr media::Rgb kPanelRed{191, 4, 0};
inline constexpr media::Rgb kWhite{255, 255, 255};
inline constexpr media::Rgb kHighlight{255, 214, 102};  // 4.7:1 on the panel red
inline constexpr media::Rgb kActiveBlue{0, 153, 204};
inline constexpr media::Rgb kDisabled{245, 185, 175};  // dimmed, still 3.8:1 on the panel red
// A lit settings row: panel-red text on a white bar, 6.5:1 each way against the panel.
inline constexpr media::Rgb kLitBar{255, 255, 255};
inline constexpr media::Rgb kLitText{191, 4, 0};
inline constexpr media::Rgb kButtonRed{255, 0, 0};
inline constexpr media::Rgb kGameBackground{168, 41, 68};
}  // namespace colour

// The windowed resolutions, addressed by the Resolution setting.
inline constexpr int kResolutionCount = 9;
inline constexpr std::array<std::string_view, kResolutionCount> kResolutions = {
    "1024x576", "1280x720", "1366x768", "1920x1080", "2048x1152",
    "2560x1440", "2880x1620", "3200x1800", "3840x2160"};

// The display as opened.
struct Display {
  int ScreenWidth = 0, ScreenHeight = 0;  // physical pixels
  int AspectRatio = 3;                    // aspect class 0 to 7
  double ScaleX = 1.0, ScaleY = 1.0;      // desktop scale
  bool open = false;
  std::optional<DisplayMode> mode;  // the GameScreen it was opened in; none before the first
  // Which windowed resolutions fit the desktop in their frames (all, where that cannot be known).
  std::array<bool, kResolutionCount> windowFits = {true, true, true, true, true, true, true, true, true};
};

// Layout values, recomputed after every screen opening.
struct Layout {
  int SplashStep = 0;
  int BarWidth = 0, BarHeight = 0;
  int IconWidth = 0, IconHeight = 0;
  int MenuCentreX = 0, MenuCentreY = 0;
  int LogoX = 0, LogoY = 0;
  int LogoWidth = 0, LogoHeight = 0;  // the logo's displayed size
};

// The sizes every menu panel and button is built from, set by the main menu's builder.
struct MenuGeometry {
  int PanelW = 0, ButtonW = 0, ButtonH = 0, RowW = 0, RowH = 0;
  struct Place { int x = 0, y = 0; };
};

// The settings-row sprites numbered by the media layer: three per resolution (normal, active,
// disabled) and two per language, parallel to the language list.
struct RowSprites {
  int normal = media::kNone, active = media::kNone, disabled = media::kNone;
};
struct MenuRows {
  std::array<RowSprites, kResolutionCount> resolution{};
  std::vector<RowSprites> language;
  // The volumes the volume rows show now (-1: not drawn yet).
  std::array<int, 2> volumeShown{-1, -1};
};

}  // namespace state
