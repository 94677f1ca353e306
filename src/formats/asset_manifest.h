// Every entry of Frostkeld.data: its name, what it is, its size and the most bytes it may unpack
// to. The generator makes exactly these, the game reads them within these limits, and the tests
// hold the pack to both.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace formats::manifest {

enum class Kind { Font, Sound, Png, Jpeg };
// What a PNG's alpha is to the game: none stored, stored for no rule, holes cut out of an
// otherwise solid picture, or a veil translucent everywhere.
enum class Alpha { None, Any, Cutout, Veil };

// The most bytes an entry unpacks to, by what it is.
inline constexpr std::size_t kFontSoundLimit = 15728640;  // the fonts and the sounds
inline constexpr std::size_t kScreenImageLimit = 4194304;  // the splashes and menu backgrounds
inline constexpr std::size_t kPictureLimit = 4000000;      // the sixteen puzzle pictures
inline constexpr std::size_t kInterfaceLimit = 204800;     // panels, buttons, icons and marks

struct Entry {
  std::string_view name;
  Kind kind;
  std::size_t limit;
  int width = 0, height = 0;            // exact size; 0 where the art may have any
  int ratioWidth = 0, ratioHeight = 0;  // its proportion; 0 where it may have any
  Alpha alpha = Alpha::None;
};

inline constexpr Entry kFont{"BebasNeue-Regular.ttf", Kind::Font, kFontSoundLimit};
// The body face, for paragraphs: help, credits and messages.
inline constexpr Entry kBodyFont{"NotoSans-Regular.ttf", Kind::Font, kFontSoundLimit};

inline constexpr Entry kMenuMusic{"music_menu.ogg", Kind::Sound, kFontSoundLimit};
inline constexpr Entry kInGameMusic{"music_ingame.ogg", Kind::Sound, kFontSoundLimit};
inline constexpr Entry kCompleteMusic{"music_complete.ogg", Kind::Sound, kFontSoundLimit};
inline constexpr Entry kClickSound{"ui_menu_popup_02.ogg", Kind::Sound, kFontSoundLimit};
inline constexpr Entry kChimeSound{"chimes_magic_bell_ding_1.ogg", Kind::Sound, kFontSoundLimit};
// The in-game pieces played in turn after the first.
inline constexpr Entry kInGameHarpMusic{"music_ingame_harp.ogg", Kind::Sound, kFontSoundLimit};
inline constexpr Entry kInGamePianoMusic{"music_ingame_piano.ogg", Kind::Sound, kFontSoundLimit};
inline constexpr Entry kInGameStillMusic{"music_ingame_still.ogg", Kind::Sound, kFontSoundLimit};
// The swap chime's further versions, rung in turn with the first.
inline constexpr Entry kChimeSound2{"chimes_magic_bell_ding_2.ogg", Kind::Sound, kFontSoundLimit};
inline constexpr Entry kChimeSound3{"chimes_magic_bell_ding_3.ogg", Kind::Sound, kFontSoundLimit};
inline constexpr Entry kChimeSound4{"chimes_magic_bell_ding_4.ogg", Kind::Sound, kFontSoundLimit};
inline constexpr std::array kSounds = {kMenuMusic,  kInGameMusic,     kCompleteMusic,    kClickSound,
                                       kChimeSound, kInGameHarpMusic, kInGamePianoMusic, kInGameStillMusic,
                                       kChimeSound2, kChimeSound3,    kChimeSound4};

constexpr Entry Art(std::string_view name, int width, int height, Alpha alpha = Alpha::None) {
  return {name, Kind::Png, kInterfaceLimit, width, height, 0, 0, alpha};
}
constexpr Entry Proportioned(std::string_view name, int ratioWidth, int ratioHeight, Alpha alpha) {
  return {name, Kind::Png, kInterfaceLimit, 0, 0, ratioWidth, ratioHeight, alpha};
}
inline constexpr Entry kShadow = Art("shadow.png", 0, 0, Alpha::Veil);
inline constexpr Entry kPointer = Proportioned("pointer.png", 1, 1, Alpha::Cutout);
inline constexpr Entry kLogo = Art("logo.png", 0, 0, Alpha::Cutout);
inline constexpr Entry kCreditsPanel = Art("credits.png", 1280, 1200);
inline constexpr Entry kQuitPanel = Art("quit.png", 640, 520);
inline constexpr Entry kMainMenuPanel = Art("mainmenu.png", 640, 1060);
inline constexpr Entry kInGameMenuPanel = Art("ingame_menu.png", 640, 700);
inline constexpr Entry kSettingsPanel = Art("settings.png", 1280, 860);
inline constexpr Entry kButton = Art("button.png", 520, 140);
inline constexpr Entry kButtonActive = Art("button_active.png", 520, 140);
inline constexpr Entry kLongBar = Proportioned("longbar.png", 1285, 75, Alpha::Cutout);
inline constexpr Entry kHomeIcon = Proportioned("gui_home.png", 128, 84, Alpha::Cutout);
inline constexpr Entry kHomeIconActive = Proportioned("gui_home_active.png", 128, 84, Alpha::Cutout);
inline constexpr Entry kPauseIcon = Proportioned("gui_pause.png", 128, 84, Alpha::Cutout);
inline constexpr Entry kPauseIconActive = Proportioned("gui_pause_active.png", 128, 84, Alpha::Cutout);
inline constexpr Entry kGridIcon = Proportioned("gui_grid.png", 128, 84, Alpha::Cutout);
inline constexpr Entry kGridIconActive = Proportioned("gui_grid_active.png", 128, 84, Alpha::Cutout);
inline constexpr Entry kHelpIcon = Proportioned("gui_help.png", 128, 84, Alpha::Cutout);
inline constexpr Entry kHelpIconActive = Proportioned("gui_help_active.png", 128, 84, Alpha::Cutout);
inline constexpr Entry kTileGrid = Proportioned("grid.png", 1, 1, Alpha::Cutout);
inline constexpr Entry kSelectedMark = Proportioned("selected.png", 1, 1, Alpha::Any);  // tints the whole tile
inline constexpr Entry kSnowflake = Proportioned("snowflake.png", 1, 1, Alpha::Cutout);
// In the pack's order.
inline constexpr std::array kInterfaceArt = {
    kShadow,      kPointer,        kLogo,          kCreditsPanel, kQuitPanel,       kMainMenuPanel,
    kInGameMenuPanel, kSettingsPanel, kButton,     kButtonActive, kLongBar,         kHomeIcon,
    kHomeIconActive, kPauseIcon,   kPauseIconActive, kGridIcon,   kGridIconActive,  kHelpIcon,
    kHelpIconActive, kTileGrid,    kSelectedMark,  kSnowflake};

// The screen shapes the splash and the menu background are drawn for, by aspect class, all
// kArtWidth wide; 17:9 has a splash but no background of its own.
inline constexpr int kArtWidth = 3840;
struct Shape {
  std::string_view suffix;
  int height;
  Entry splash, fastSplash;  // the splash's PNG, and the same as a JPEG that decodes fast
  bool background;
  Entry menuBackground;
};
constexpr Entry ScreenImage(std::string_view name, Kind kind, int height) {
  return {name, kind, kScreenImageLimit, kArtWidth, height};
}
constexpr Shape MakeShape(std::string_view suffix, int height, std::string_view splash, std::string_view fast,
                          std::string_view back) {
  return {suffix, height, ScreenImage(splash, Kind::Png, height), ScreenImage(fast, Kind::Jpeg, height),
          !back.empty(), ScreenImage(back, Kind::Jpeg, height)};
}
inline constexpr std::array kShapes = {
    MakeShape("3x2", 2560, "dusk_3x2.png", "dusk_3840x2560.jpg", "menuback_3x2.jpg"),
    MakeShape("4x3", 2880, "dusk_4x3.png", "dusk_3840x2880.jpg", "menuback_4x3.jpg"),
    MakeShape("5x4", 3072, "dusk_5x4.png", "dusk_3840x3072.jpg", "menuback_5x4.jpg"),
    MakeShape("16x9", 2160, "dusk_16x9.png", "dusk_3840x2160.jpg", "menuback_16x9.jpg"),
    MakeShape("16x10", 2400, "dusk_16x10.png", "dusk_3840x2400.jpg", "menuback_16x10.jpg"),
    MakeShape("17x9", 2032, "dusk_17x9.png", "dusk_3840x2032.jpg", ""),
    MakeShape("21x9", 1620, "dusk_21x9.png", "dusk_3840x1620.jpg", "menuback_21x9.jpg"),
};
// The splash again at the two most common screen sizes below kArtWidth, as it is shown there:
// the first frame then waits for no resize.
inline constexpr std::array kSizedSplashes = {Entry{"dusk_1920x1080.jpg", Kind::Jpeg, kScreenImageLimit, 1920, 1080},
                                              Entry{"dusk_1920x1200.jpg", Kind::Jpeg, kScreenImageLimit, 1920, 1200}};
inline constexpr std::string_view kSplashStem = "dusk", kBackgroundStem = "menuback";

// The puzzle pictures, slot 1 first.
constexpr Entry PictureEntry(std::string_view name) { return {name, Kind::Jpeg, kPictureLimit, 3840, 2160}; }
inline constexpr std::array kPictures = {
    PictureEntry("image01.jpg"), PictureEntry("image02.jpg"), PictureEntry("image03.jpg"),
    PictureEntry("image04.jpg"), PictureEntry("image05.jpg"), PictureEntry("image06.jpg"),
    PictureEntry("image07.jpg"), PictureEntry("image08.jpg"), PictureEntry("image09.jpg"),
    PictureEntry("image10.jpg"), PictureEntry("image11.jpg"), PictureEntry("image12.jpg"),
    PictureEntry("image13.jpg"), PictureEntry("image14.jpg"), PictureEntry("image15.jpg"),
    PictureEntry("image16.jpg")};

// Every entry once, in the pack's order: the fonts, the interface art with the splashes, the
// pictures with the backgrounds, the sounds.
inline std::vector<Entry> Entries() {
  std::vector<Entry> all = {kFont, kBodyFont};
  all.insert(all.end(), kInterfaceArt.begin(), kInterfaceArt.end());
  for (const Shape& shape : kShapes) {
    all.push_back(shape.splash);
    all.push_back(shape.fastSplash);
  }
  all.insert(all.end(), kSizedSplashes.begin(), kSizedSplashes.end());
  all.insert(all.end(), kPictures.begin(), kPictures.end());
  for (const Shape& shape : kShapes)
    if (shape.background) all.push_back(shape.menuBackground);
  all.insert(all.end(), kSounds.begin(), kSounds.end());
  return all;
}

// The entry of that name, or nullptr when the pack has none such.
inline const Entry* Find(std::string_view name) {
  static const std::vector<Entry> all = Entries();
  for (const Entry& e : all)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace formats::manifest
