// The menu screens, each one record: its panel, where it stands, its buttons, its highlight and
// its building step. Their table entries, hover and focus (screens/menu_screen.h), their
// highlights and the loader's building steps all follow from these records.
#pragma once

#include <iterator>
#include <span>

#include "state/layout.h"
#include "state/picture_pages.h"
#include "state/screen_state.h"

namespace state { struct Game; }

namespace presentation {

// Where a button stands across its panel: centred, at the left or right edge (OK, CANCEL), or
// as a value row across the panel's width.
enum class Column { Centre, Left, Right, Row };

struct MenuButton {
  // Its normal look, with the active one at sprite + kActive; 0 for a value row, whose looks
  // the menu's own highlight picks.
  int sprite = 0;
  const char* label = nullptr;  // drawn on both looks when the menu is built
  int top = 0;                  // its top edge in the panel's design height
  Column column = Column::Centre;
};

// What the panel is drawn over: the menu background beside the logo (the panel about the menu's
// centre), the menu background alone for a page to read (the page about the screen's centre, as
// tall as the screen allows), or the selection or the board under the shadow (the panel about the
// screen's centre).
enum class Backdrop { MenuBackground, Page, PictureSelection, Board };

struct MenuScreen {
  state::ScreenState state;
  int panel = 0;   // the panel's sprite, copied from the master at its display size
  int master = 0;  // the panel art
  const char* title = nullptr;
  Backdrop over = Backdrop::MenuBackground;
  int designHeight = 0;  // the panel art's height, the unit of the buttons' tops
  std::span<const MenuButton> buttons;
  // The building step as parts run in order, so that frames can come between them; none where
  // another menu builds this one's panel and buttons with its own.
  void (*build)(state::Game& game, const MenuScreen& menu, int part) = nullptr;
  int parts = 0;
  // Lights one row (0: none); none here means each button's normal look and the lit one's active.
  void (*highlight)(state::Game& game, int row) = nullptr;
};

// The builders, each in its parts (the main menu's first: the others use its sizes).
void BuildMainMenu(state::Game& game, const MenuScreen& menu, int part);  // the panel, then one button a part
inline constexpr int kSettingsScreenParts = 6;
void BuildSettingsScreen(state::Game& game, const MenuScreen& menu, int part);
void BuildCredits(state::Game& game, const MenuScreen& menu, int part);  // the page image zoomed, then the panel
void BuildHelp(state::Game& game, const MenuScreen& menu, int part);
// The quit question's panel and buttons, laid out in front of the menu and over the board.
void BuildQuitConfirm(state::Game& game, const MenuScreen& menu, int part);
// A panel as wide as the main menu's with its title, and its labelled buttons: a menu needs
// no builder of its own unless it shows more than that.
void BuildTitledPanel(state::Game& game, const MenuScreen& menu, int part);
// The settings rows show their pending values and grey out a resolution that cannot be chosen.
void HighlightSettings(state::Game& game, int row);
// The start popup: a titled panel taller than the in-game menu's (and a copy titled for a
// picture with nothing kept), its buttons with the size row above BACK, and a look for each
// board size, for CONTINUE with nothing to continue and for START in place of START ANEW.
void BuildStartPopup(state::Game& game, const MenuScreen& menu, int part);
// The size row shows the chosen size; when that size has no saved game CONTINUE is dimmed and
// START ANEW reads START.
void HighlightStartPopup(state::Game& game, int row);

// The start popup's rows, by their number among its buttons.
namespace start_row {
inline constexpr int kContinue = 1, kStartAnew = 2, kBack = 3, kGridSize = 4;
}
// The comfort page's rows: its panel beside the settings screen's (built after it), and its
// highlight, which shows the pending volumes and switches.
void BuildComfortScreen(state::Game& game, const MenuScreen& menu, int part);
void HighlightComfort(state::Game& game, int row);
// The quiet helpers' page, beside the comfort page: a row for each helper, on or off.
void BuildHelpersScreen(state::Game& game, const MenuScreen& menu, int part);
void HighlightHelpers(state::Game& game, int row);

// The help page's text box in the panel image's pixels, and where the BACK button begins.
inline constexpr int kHelpLeft = 64, kHelpTop = 150, kHelpRight = 1216, kHelpLineHeight = 46;
inline constexpr int kPageButtonTop = 1020;

namespace menu_buttons {

namespace sp = state::sprite;
using state::ScreenState;

inline constexpr MenuButton kMainMenu[] = {
    {sp::kStartButton, "tMenuSTART", 160},     {sp::kSettingsButton, "tMenuSETTINGS", 340},
    {sp::kHelpButton, "tMenuHELP", 520},       {sp::kCreditsButton, "tMenuCREDITS", 700},
    {sp::kQuitButton, "tMenuQUIT", 880},
};
inline constexpr MenuButton kSettings[] = {
    {0, nullptr, 160, Column::Row},  // language
    {0, nullptr, 240, Column::Row},  // music
    {0, nullptr, 320, Column::Row},  // sound effects
    {0, nullptr, 400, Column::Row},  // screen mode
    {0, nullptr, 480, Column::Row},  // resolution
    {sp::kOkButton, "tSettingsOK", 680, Column::Left},
    {sp::kCancelButton, "tSettingsCANCEL", 680, Column::Right},
    {0, nullptr, 560, Column::Row},  // the comfort page
};
inline constexpr MenuButton kComfort[] = {
    {0, nullptr, 160, Column::Row},  // music volume
    {0, nullptr, 240, Column::Row},  // effects volume
    {0, nullptr, 320, Column::Row},  // reduced motion
    {0, nullptr, 400, Column::Row},  // strong marks
    {sp::kOkButton, "tSettingsOK", 680, Column::Left},
    {sp::kCancelButton, "tSettingsCANCEL", 680, Column::Right},
    {0, nullptr, 480, Column::Row},  // the quiet helpers' page
    {0, nullptr, 560, Column::Row},  // text size
};
inline constexpr MenuButton kHelpers[] = {
    {0, nullptr, 160, Column::Row},  // the cue of a tile come home
    {0, nullptr, 240, Column::Row},  // tiles at home locked
    {0, nullptr, 320, Column::Row},  // tiles at home shown
    {0, nullptr, 400, Column::Row},  // hints
    {0, nullptr, 480, Column::Row},  // the count of tiles at home
    {sp::kOkButton, "tSettingsOK", 680, Column::Left},
    {sp::kCancelButton, "tSettingsCANCEL", 680, Column::Right},
};
inline constexpr MenuButton kHelp[] = {{sp::kHelpBackButton, "tHelpBACK", kPageButtonTop}};
inline constexpr MenuButton kCredits[] = {{sp::kCreditsBackButton, "tCreditsBACK", kPageButtonTop}};
inline constexpr MenuButton kQuit[] = {{sp::kYesButton, "tQuitYES", 160}, {sp::kNoButton, "tQuitNO", 340}};
inline constexpr MenuButton kStartPopup[] = {
    {sp::kContinueButton, "tStartCONTINUE", 160},
    {sp::kStartAnewButton, "tStartSTARTANEW", 340},
    {sp::kPopupBackButton, "tStartBACK", 700},
    {0, nullptr, 520},  // the board's size, between the ways to start and BACK
};
inline constexpr MenuButton kInGameMenu[] = {
    {sp::kResumeButton, "tInGameRESUME", 160},
    {sp::kRestartButton, "tInGameRESTART", 340},
    {sp::kInGameQuitButton, "tInGameQUIT", 520},
};

}  // namespace menu_buttons

// In building order.
inline constexpr MenuScreen kMenuScreens[] = {
    {.state = state::ScreenState::MainMenu,
     .panel = state::sprite::kMainMenuPanel,
     .master = state::sprite::kMainMenuMaster,
     .title = "tMenuTITLE",
     .designHeight = 1060,
     .buttons = menu_buttons::kMainMenu,
     .build = BuildMainMenu,
     .parts = 6},
    {.state = state::ScreenState::InGameMenu,
     .panel = state::sprite::kInGameMenuPanel,
     .master = state::sprite::kPopupMaster,
     .title = "tInGameTITLE",
     .over = Backdrop::Board,
     .designHeight = 700,
     .buttons = menu_buttons::kInGameMenu,
     .build = BuildTitledPanel,
     .parts = 1},
    {.state = state::ScreenState::Settings,
     .panel = state::sprite::kSettingsPanel,
     .master = state::sprite::kSettingsMaster,
     .title = "tSettingsTITLE",
     .designHeight = 860,
     .buttons = menu_buttons::kSettings,
     .build = BuildSettingsScreen,
     .parts = kSettingsScreenParts,
     .highlight = HighlightSettings},
    {.state = state::ScreenState::Comfort,
     .panel = state::sprite::kComfortPanel,
     .master = state::sprite::kSettingsMaster,
     .title = "tComfortTITLE",
     .designHeight = 860,
     .buttons = menu_buttons::kComfort,
     .build = BuildComfortScreen,
     .parts = 1,
     .highlight = HighlightComfort},
    {.state = state::ScreenState::Helpers,
     .panel = state::sprite::kHelpersPanel,
     .master = state::sprite::kSettingsMaster,
     .title = "tHelpersTITLE",
     .designHeight = 860,
     .buttons = menu_buttons::kHelpers,
     .build = BuildHelpersScreen,
     .parts = 1,
     .highlight = HighlightHelpers},
    {.state = state::ScreenState::Credits,
     .panel = state::sprite::kCreditsPanel,
     .master = state::sprite::kPageMaster,
     .title = "tCreditsTITLE",
     .over = Backdrop::Page,
     .designHeight = 1200,
     .buttons = menu_buttons::kCredits,
     .build = BuildCredits,
     .parts = 2},
    {.state = state::ScreenState::Help,
     .panel = state::sprite::kHelpPanel,
     .master = state::sprite::kPageMaster,
     .title = "tHelpTITLE",
     .over = Backdrop::Page,
     .designHeight = 1200,
     .buttons = menu_buttons::kHelp,
     .build = BuildHelp,
     .parts = 1},
    {.state = state::ScreenState::QuitConfirm,
     .panel = state::sprite::kQuitPanel,
     .master = state::sprite::kQuitMaster,
     .title = "tQuitTITLE",
     .designHeight = 520,
     .buttons = menu_buttons::kQuit,
     .build = BuildQuitConfirm,
     .parts = 1},
    {.state = state::ScreenState::InGameQuitConfirm,
     .panel = state::sprite::kInGameQuitPanel,
     .master = state::sprite::kQuitMaster,
     .title = "tInGameQuitTITLE",
     .over = Backdrop::Board,
     .designHeight = 520,
     .buttons = menu_buttons::kQuit},
    {.state = state::ScreenState::RemovePicture,
     .panel = state::own_sprite::kRemovePanel,
     .master = state::sprite::kQuitMaster,
     .title = "tStartREMOVETITLE",
     .over = Backdrop::PictureSelection,
     .designHeight = 520,
     .buttons = menu_buttons::kQuit,
     .build = BuildTitledPanel,
     .parts = 1},
    {.state = state::ScreenState::StartPopup,
     .panel = state::sprite::kStartPopupPanel,
     .master = state::sprite::kPopupMaster,
     .title = "tStartTITLE",
     .over = Backdrop::PictureSelection,
     .designHeight = 880,
     .buttons = menu_buttons::kStartPopup,
     .build = BuildStartPopup,
     .parts = 1,
     .highlight = HighlightStartPopup},
};

// Where a menu screen's record is in the table; -1 for a screen that is no menu.
constexpr int MenuIndex(state::ScreenState s) {
  for (int i = 0; i < static_cast<int>(std::size(kMenuScreens)); ++i)
    if (kMenuScreens[i].state == s) return i;
  return -1;
}
// The record of a menu screen; null for a screen that is no menu.
inline const MenuScreen* FindMenu(state::ScreenState s) {
  const int i = MenuIndex(s);
  return i < 0 ? nullptr : &kMenuScreens[i];
}

constexpr bool OneRecordPerMenu() {
  for (const MenuScreen& a : kMenuScreens) {
    int same = 0;
    for (const MenuScreen& b : kMenuScreens) same += a.state == b.state;
    if (same != 1 || a.buttons.empty() || a.designHeight <= 0 || a.parts < 0) return false;
  }
  return kMenuScreens[0].state == state::ScreenState::MainMenu;
}
static_assert(OneRecordPerMenu(), "one record per menu screen, each with buttons and a design height, the main menu first");

}  // namespace presentation
