// The settings record, the table of the keys the settings file keeps, and the settings screen's
// pending copy.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "state/display_mode.h"
#include "state/layout.h"

namespace state {

// The values the file keeps. A new one starts with the table's defaults.
struct SettingsValues {
  SettingsValues();
  std::string Language;    // language id, "" until chosen
  int Music;               // 0 off, 1 on
  DisplayMode GameScreen;  // may hold a number outside the enumeration until it is repaired
  int Resolution;          // position in the resolution list
  int Sounds;              // 0 off, 1 on
  int MusicVolume;         // 0 to 100, the music's
  int GridSize;            // position in the board sizes offered (state::kGridChoices)
  int EffectsVolume;       // 0 to 100
  int ReducedMotion;       // 0 off, 1 on: no sliding, falling or flashing
  int StrongMarks;         // 0 off, 1 on: thick marks told apart by shape
  // The quiet helpers, each 0 off or 1 on.
  int HomeCue;             // a glint where a swap puts a tile home
  int LockHome;            // tiles at home cannot be picked
  int ShowHome;            // tiles at home drawn dimmed
  int Hints;               // the hint key and button put a tile home
  int InPlaceCount;        // the in-game menu says how many tiles are home
  DisplayMode WindowMode;  // the window mode full screen switches back to (windowed or borderless)
  int TextSize;            // the menus' text and panels at 100, 125 or 150 % (0, 1, 2)
  friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

// How a value is checked and stepped; text is taken as it is.
enum class SettingKind {
  Text,
  Toggle,  // 0 or 1; anything else is replaced by the default
  Choice,  // one of low..high; anything else is replaced by the default
  Level,   // low..high; anything else is moved to the nearer end
};

struct SettingKey {
  using Member =
      std::variant<std::string SettingsValues::*, int SettingsValues::*, DisplayMode SettingsValues::*>;
  std::string_view key = {};  // the name in the file
  Member member = {};
  SettingKind kind = SettingKind::Text;
  int fallback = 0;  // the default of a number; text defaults to ""
  int low = 0, high = 0;
  // A key missing from the file leaves the value already held (the default at start-up).
  bool missingKeepsHeld = false;
  // A key missing from the file takes the value read for this earlier key instead.
  std::string_view missingTakes = {};
  int step = 1;  // a level's step on its row
  // The initial settings' log line: its label, and the word for each number from 0 (a number
  // with no word writes no line); without words, the number itself.
  std::string_view logLabel = {};
  std::array<std::string_view, 3> logWords{};
};

// The keys in the file's order.
inline constexpr std::array kSettingKeys = {
    SettingKey{.key = "Language", .member = &SettingsValues::Language, .logLabel = "Language:"},
    SettingKey{.key = "Music", .member = &SettingsValues::Music, .kind = SettingKind::Toggle,
               .fallback = 1, .high = 1, .logLabel = "Music:", .logWords = {"Off", "On"}},
    SettingKey{.key = "GameScreen", .member = &SettingsValues::GameScreen, .kind = SettingKind::Choice,
               .fallback = static_cast<int>(DisplayMode::Borderless),
               .high = static_cast<int>(DisplayMode::Borderless), .missingKeepsHeld = true, .logLabel = "GameScreen:",
               .logWords = {"Fullscreen", "Windowed", "Borderless"}},
    SettingKey{.key = "Resolution", .member = &SettingsValues::Resolution, .kind = SettingKind::Choice,
               .fallback = 1, .high = kResolutionCount - 1, .logLabel = "ScreenMode:"},
    SettingKey{.key = "Sounds", .member = &SettingsValues::Sounds, .kind = SettingKind::Toggle,
               .fallback = 1, .high = 1},
    SettingKey{.key = "MusicVolume", .member = &SettingsValues::MusicVolume, .kind = SettingKind::Level,
               .fallback = 60, .high = 100, .step = 10},
    SettingKey{.key = "GridSize", .member = &SettingsValues::GridSize, .kind = SettingKind::Choice,
               .fallback = 2, .high = 3},
    SettingKey{.key = "EffectsVolume", .member = &SettingsValues::EffectsVolume, .kind = SettingKind::Level,
               .fallback = 60, .high = 100, .missingTakes = "MusicVolume", .step = 10},
    SettingKey{.key = "ReducedMotion", .member = &SettingsValues::ReducedMotion, .kind = SettingKind::Toggle,
               .high = 1},
    SettingKey{.key = "StrongMarks", .member = &SettingsValues::StrongMarks, .kind = SettingKind::Toggle,
               .high = 1},
    SettingKey{.key = "HomeCue", .member = &SettingsValues::HomeCue, .kind = SettingKind::Toggle, .fallback = 1,
               .high = 1},
    SettingKey{.key = "LockHome", .member = &SettingsValues::LockHome, .kind = SettingKind::Toggle, .high = 1},
    SettingKey{.key = "ShowHome", .member = &SettingsValues::ShowHome, .kind = SettingKind::Toggle, .high = 1},
    SettingKey{.key = "Hints", .member = &SettingsValues::Hints, .kind = SettingKind::Toggle, .high = 1},
    SettingKey{.key = "InPlaceCount", .member = &SettingsValues::InPlaceCount, .kind = SettingKind::Toggle,
               .high = 1},
    SettingKey{.key = "WindowMode", .member = &SettingsValues::WindowMode, .kind = SettingKind::Choice,
               .fallback = static_cast<int>(DisplayMode::Borderless), .low = static_cast<int>(DisplayMode::Windowed),
               .high = static_cast<int>(DisplayMode::Borderless)},
    SettingKey{.key = "TextSize", .member = &SettingsValues::TextSize, .kind = SettingKind::Choice, .high = 2},
};

// The menus' size for a TextSize value: 1, 1.25 or 1.5.
constexpr double TextScale(int textSize) { return 1.0 + 0.25 * (textSize < 0 || textSize > 2 ? 0 : textSize); }

// Each key once; text in a string and numbers elsewhere; defaults inside their ranges.
consteval bool SettingKeysAreWellFormed() {
  for (std::size_t i = 0; i < std::size(kSettingKeys); ++i) {
    const SettingKey& row = kSettingKeys[i];
    for (std::size_t j = 0; j < i; ++j)
      if (kSettingKeys[j].key == row.key) return false;
    const bool text = std::holds_alternative<std::string SettingsValues::*>(row.member);
    if (text != (row.kind == SettingKind::Text)) return false;
    if (!text && (row.fallback < row.low || row.fallback > row.high)) return false;
    if (row.step < 1) return false;
    if (!row.missingTakes.empty()) {
      bool earlier = false;
      for (std::size_t j = 0; j < i; ++j) earlier |= kSettingKeys[j].key == row.missingTakes;
      if (!earlier) return false;
    }
  }
  return true;
}
static_assert(SettingKeysAreWellFormed());

// The row of a key by its name; a name not in the table does not compile.
consteval const SettingKey& SettingKeyNamed(std::string_view key) {
  for (const SettingKey& row : kSettingKeys)
    if (row.key == key) return row;
  throw "no such settings key";
}

// A number key's value as the file stores it (0 for text).
int NumberOf(const SettingsValues& values, const SettingKey& key);
void SetNumber(SettingsValues& values, const SettingKey& key, int number);
const std::string& TextOf(const SettingsValues& values, const SettingKey& key);
void SetText(SettingsValues& values, const SettingKey& key, std::string text);
bool SameValue(const SettingsValues& a, const SettingsValues& b, const SettingKey& key);
void CopyValue(SettingsValues& to, const SettingsValues& from, const SettingKey& key);
// The log's word for a number of the key, the number itself for a key without words, and ""
// for a number without a word.
std::string LogValue(const SettingKey& key, int number);
// A level one step of its row up (direction > 0) or down, onto the step's multiples and within
// the key's range: 57 goes to 60 or 50.
int StepLevel(const SettingKey& key, int value, int direction);

// The settings screen's rows, by their number among its buttons and as its hover index (0: none).
namespace settings_row {
inline constexpr int kLanguage = 1, kMusic = 2, kSounds = 3, kGameScreen = 4, kResolution = 5;
inline constexpr int kOk = 6, kCancel = 7, kComfort = 8;
}  // namespace settings_row

// The comfort page's rows, numbered as the settings screen's are.
namespace comfort_row {
inline constexpr int kMusicVolume = 1, kEffectsVolume = 2, kReducedMotion = 3, kStrongMarks = 4;
inline constexpr int kOk = 5, kCancel = 6, kHelpers = 7, kTextSize = 8;
}  // namespace comfort_row

// The quiet helpers' page, numbered likewise.
namespace helpers_row {
inline constexpr int kHomeCue = 1, kLockHome = 2, kShowHome = 3, kHints = 4, kInPlaceCount = 5;
inline constexpr int kOk = 6, kCancel = 7;
}  // namespace helpers_row

struct Settings : SettingsValues {
  bool languageFromLocale = false;  // Language is the locale's default, not a stored choice

  // The settings screen's choices: copied from the values on entering it, read only by OK
  // (which takes the screen's rows from it), and the comfort page's, whose OK takes its own.
  SettingsValues pending;

  // Values read from the file that had to be replaced, as log lines for once the log is open.
  std::vector<std::string> repairs;
  // The values as last read from the file or written to it (or as the start-up chose them when
  // there was none): a key that differs now was changed by this run, and only such keys are
  // written over what another copy of the game may have saved since.
  SettingsValues asSaved;

  const SettingsValues& Values() const { return *this; }
};

}  // namespace state
