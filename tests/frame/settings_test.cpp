// Settings: where the file is found, what is read and repaired, and the exact bytes written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/log_header.h"
#include "frame/settings.h"
#include "screens/settings_screen.h"
#include "state/game.h"
#include "support/game_fixture.h"

namespace {

// Exercises the settings code through real files in a fixture's folders. Most tests follow one
// path: text goes into Frostkeld.prefs, ReadSettings fills game.settings and lists what it
// replaced in game.settings.repairs, and WriteSettings output is compared byte for byte. Fixtures
// are built with writeSettings off, so each test supplies the preferences file itself or checks
// what happens without one. The last tests cover the start of the log and the choice between the
// program folder and the user folder.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Parent folders are created first because an ofstream does not create them. The temporary stream
// closes at the end of its statement, so the text is on disk before the caller reads it. Binary
// mode keeps the line endings exactly as given.
void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(Settings, WritesTheExactBytes) {
  testing_support::GameFixture fixture({.writeSettings = false});
  state::Game& game = fixture.game();
  game.settings.Language = "de_DE";
  game.settings.Music = 0;
  game.settings.GameScreen = state::DisplayMode::Windowed;
  game.settings.Resolution = 3;
  game.settings.Sounds = 1;
  game.settings.MusicVolume = 45;
  ASSERT_TRUE(frame::WriteSettings(game, fixture.Root() + "/"));
  // The file opens with the UTF-8 byte order mark and an empty line. Keys the test never set, such
  // as GridSize and EffectsVolume, are written too, with the values the record already held.
  EXPECT_EQ(ReadFile(fixture.Root() + "/Frostkeld.prefs"),
            "\xEF\xBB\xBF\r\n; Frostkeld Preferences\r\n[Settings]\r\nLanguage = de_DE\r\nMusic = 0\r\n"
            "GameScreen = 1\r\nResolution = 3\r\nSounds = 1\r\nMusicVolume = 45\r\nGridSize = 2\r\nEffectsVolume = 60\r\n"
            "ReducedMotion = 0\r\nStrongMarks = 0\r\n"
            "HomeCue = 1\r\nLockHome = 0\r\nShowHome = 0\r\nHints = 0\r\nInPlaceCount = 0\r\nWindowMode = 2\r\nTextSize = 0\r\n");
  // The writer reports failure when the target folder does not exist.
  EXPECT_FALSE(frame::WriteSettings(game, fixture.Root() + "/no such folder/"));
}

TEST(Settings, ReadsKeysWithTheirDefaults) {
  testing_support::GameFixture fixture({.writeSettings = false});
  state::Game& game = fixture.game();
  // The trailing slash matters: the file name is appended directly to this string.
  const std::string folder = fixture.Root() + "/";
  // No preferences file exists yet, so the read returns false.
  EXPECT_FALSE(frame::ReadSettings(game, folder));
  EXPECT_EQ(game.settings.GameScreen, state::DisplayMode::Borderless);

  // Keys in any letter case; a missing GameScreen keeps what the record holds.
  game.settings.GameScreen = state::DisplayMode::FullScreen;
  // Bare line feeds, a missing byte order mark and equals signs without spaces must all be
  // accepted. Resolution is left out so that its default of 1 can be checked.
  Write(folder + "Frostkeld.prefs", "[settings]\nlanguage=fr_FR\nMUSIC = 0\nSounds=0\nMusicVolume = x\n");
  ASSERT_TRUE(frame::ReadSettings(game, folder));
  EXPECT_EQ(game.settings.Language, "fr_FR");
  EXPECT_EQ(game.settings.Music, 0);
  EXPECT_EQ(game.settings.Sounds, 0);
  EXPECT_EQ(game.settings.GameScreen, state::DisplayMode::FullScreen);
  EXPECT_EQ(game.settings.Resolution, 1);
  EXPECT_EQ(game.settings.MusicVolume, 0);  // letters read as 0, not the default
  // The 0 read from "x" lies within the volume's range, so it does not count as a repair.
  EXPECT_TRUE(game.settings.repairs.empty());
}

TEST(Settings, ValuesTheGameCannotUseAreReplaced) {
  // Each case puts a single key in the file, so the other number columns hold the defaults: 2, 1,
  // 60, 1, 1.
  struct Case {
    const char* text;
    int gameScreen, resolution, volume, music, sounds;
    const char* repair;  // the log's "Settings:" value, "" when nothing is repaired
  };
  // An unusable volume goes to the nearer end of 0 to 100, so 250 gives 100 and -5 gives 0. The
  // other keys fall back to their default instead: Resolution 9 gives 1, not 8, the highest value
  // accepted here.
  const Case cases[] = {
      {"GameScreen = 3", 2, 1, 60, 1, 1, "GameScreen 3 replaced by 2"},
      {"GameScreen = -1", 2, 1, 60, 1, 1, "GameScreen -1 replaced by 2"},
      {"Resolution = 9", 2, 1, 60, 1, 1, "Resolution 9 replaced by 1"},
      {"Resolution = -2", 2, 1, 60, 1, 1, "Resolution -2 replaced by 1"},
      {"Resolution = 8", 2, 8, 60, 1, 1, ""},
      {"MusicVolume = 250", 2, 1, 100, 1, 1, "MusicVolume 250 replaced by 100"},
      {"MusicVolume = -5", 2, 1, 0, 1, 1, "MusicVolume -5 replaced by 0"},
      {"GameScreen = 0", 0, 1, 60, 1, 1, ""},
      {"Music = 5", 2, 1, 60, 1, 1, "Music 5 replaced by 1"},
      {"Music = -1", 2, 1, 60, 1, 1, "Music -1 replaced by 1"},
      {"Music = 0", 2, 1, 60, 0, 1, ""},
      {"Sounds = 2", 2, 1, 60, 1, 1, "Sounds 2 replaced by 1"},
      {"Sounds = 0", 2, 1, 60, 1, 0, ""},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps values and repairs from carrying over; a key missing from
    // the file can otherwise keep what the record held.
    testing_support::GameFixture fixture({.writeSettings = false});
    state::Game& game = fixture.game();
    Write(fixture.Root() + "/Frostkeld.prefs", std::string("[Settings]\r\n") + c.text + "\r\n");
    ASSERT_TRUE(frame::ReadSettings(game, fixture.Root() + "/"));
    EXPECT_EQ(static_cast<int>(game.settings.GameScreen), c.gameScreen) << c.text;
    EXPECT_EQ(game.settings.Resolution, c.resolution) << c.text;
    EXPECT_EQ(game.settings.MusicVolume, c.volume) << c.text;
    EXPECT_EQ(game.settings.Music, c.music) << c.text;
    EXPECT_EQ(game.settings.Sounds, c.sounds) << c.text;
    // An empty repair text must become an empty list, not a list holding one empty string.
    // Comparing whole lists also catches unexpected extra repairs.
    const std::vector<std::string> repairs =
        std::string(c.repair).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.repair};
    EXPECT_EQ(game.settings.repairs, repairs) << c.text;
  }
}

// Several unusable values in one file: each is logged, in the order the game always logged them.
TEST(Settings, SeveralReplacedValuesKeepTheirLogOrder) {
  testing_support::GameFixture fixture({.writeSettings = false});
  state::Game& game = fixture.game();
  // The keys stand in exactly the reverse of the expected log order, so a reader that logged them
  // as it met them would fail.
  Write(fixture.Root() + "/Frostkeld.prefs",
        "[Settings]\r\nMusicVolume = 101\r\nSounds = -4\r\nMusic = 3\r\nResolution = 12\r\nGameScreen = 7\r\n");
  ASSERT_TRUE(frame::ReadSettings(game, fixture.Root() + "/"));
  const std::vector<std::string> expected = {"GameScreen 7 replaced by 2", "Resolution 12 replaced by 1",
                                             "Music 3 replaced by 1", "Sounds -4 replaced by 1",
                                             "MusicVolume 101 replaced by 100"};
  EXPECT_EQ(game.settings.repairs, expected);
  // The replacements are this run's changes, so they are what the file gets.
  ASSERT_TRUE(frame::WriteSettings(game, fixture.Root() + "/"));
  // EffectsVolume is absent from the input and takes the music volume after its repair: 101
  // becomes 100, and both are written as 100. The empty Language still keeps the space after its
  // equals sign.
  EXPECT_EQ(ReadFile(fixture.Root() + "/Frostkeld.prefs"),
            "\xEF\xBB\xBF\r\n; Frostkeld Preferences\r\n[Settings]\r\nLanguage = \r\nMusic = 1\r\n"
            "GameScreen = 2\r\nResolution = 1\r\nSounds = 1\r\nMusicVolume = 100\r\nGridSize = 2\r\nEffectsVolume = 100\r\n"
            "ReducedMotion = 0\r\nStrongMarks = 0\r\n"
            "HomeCue = 1\r\nLockHome = 0\r\nShowHome = 0\r\nHints = 0\r\nInPlaceCount = 0\r\nWindowMode = 2\r\nTextSize = 0\r\n");
}

// The comfort keys: an older file without them reads as before, the effects starting at the
// music's volume; values out of range are repaired like the others.
TEST(Settings, ComfortKeysMissingOutOfRangeAndRoundTrip) {
  struct Case {
    const char* text;
    int music, effects, reduced, strong;
    std::vector<std::string> repairs;
  };
  // With neither volume present both are 60. An effects volume that is present but too low is
  // clamped by itself: -3 gives 0, not the music's 60. Its repair is logged last although its key
  // comes first in the file.
  const Case cases[] = {
      {"MusicVolume = 30\n", 30, 30, 0, 0, {}},
      {"MusicVolume = 250\n", 100, 100, 0, 0, {"MusicVolume 250 replaced by 100"}},
      {"Sounds = 1\n", 60, 60, 0, 0, {}},
      {"MusicVolume = 30\nEffectsVolume = 80\nReducedMotion = 1\nStrongMarks = 1\n", 30, 80, 1, 1, {}},
      {"EffectsVolume = -3\nReducedMotion = 2\nStrongMarks = 9\n", 60, 0, 0, 0,
       {"ReducedMotion 2 replaced by 0", "StrongMarks 9 replaced by 0", "EffectsVolume -3 replaced by 0"}},
  };
  for (const Case& c : cases) {
    testing_support::GameFixture fixture({.writeSettings = false});
    state::Game& game = fixture.game();
    const std::string folder = fixture.Root() + "/";
    Write(folder + "Frostkeld.prefs", std::string("[Settings]\n") + c.text);
    ASSERT_TRUE(frame::ReadSettings(game, folder)) << c.text;
    EXPECT_EQ(game.settings.MusicVolume, c.music) << c.text;
    EXPECT_EQ(game.settings.EffectsVolume, c.effects) << c.text;
    EXPECT_EQ(game.settings.ReducedMotion, c.reduced) << c.text;
    EXPECT_EQ(game.settings.StrongMarks, c.strong) << c.text;
    EXPECT_EQ(game.settings.repairs, c.repairs) << c.text;
    // What is written reads back the same.
    const state::SettingsValues read = game.settings.Values();
    ASSERT_TRUE(frame::WriteSettings(game, folder));
    // Cleared so that the final check sees only repairs from the second read, which should find
    // none because the replaced values were written.
    game.settings.repairs.clear();
    ASSERT_TRUE(frame::ReadSettings(game, folder));
    EXPECT_EQ(game.settings.Values(), read) << c.text;
    EXPECT_TRUE(game.settings.repairs.empty()) << c.text;
  }
}

// A volume steps onto the step's multiples, within its range, whatever the keys left it at.
TEST(Settings, LevelsStepOntoTheirMultiples) {
  const state::SettingKey& volume = state::SettingKeyNamed("EffectsVolume");
  // An uneven value moves to the next multiple of 10 in the given direction, so 57 goes up to 60,
  // not 67. For -4 the next multiple up is 0; plain integer division would truncate -4 / 10 to 0
  // and then step on to 10.
  const struct { int value, direction, next; } cases[] = {
      {60, +1, 70}, {60, -1, 50}, {57, +1, 60}, {57, -1, 50}, {95, +1, 100},
      {100, +1, 100}, {0, -1, 0}, {3, -1, 0}, {-4, +1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(state::StepLevel(volume, c.value, c.direction), c.next) << c.value << " " << c.direction;
}

TEST(Settings, InitialSettingsLines) {
  struct Case {
    int gameScreen, music, resolution;
    const char* lines;
  };
  const Case cases[] = {
      {0, 0, 8, "GameScreen:\t\tFullscreen\r\nMusic:\t\tOff\r\nScreenMode:\t\t8\r\n"},
      {1, 1, 0, "GameScreen:\t\tWindowed\r\nMusic:\t\tOn\r\nScreenMode:\t\t0\r\n"},
      {2, 1, 3, "GameScreen:\t\tBorderless\r\nMusic:\t\tOn\r\nScreenMode:\t\t3\r\n"},
      {3, 1, 1, "Music:\t\tOn\r\nScreenMode:\t\t1\r\n"},  // no word, no line
  };
  for (const Case& c : cases) {
    testing_support::GameFixture fixture({.writeSettings = false});
    state::Game& game = fixture.game();
    const std::string path = fixture.Root() + "/initial.log";
    ASSERT_TRUE(game.log.Open(path, "T"));
    game.log.Enable();
    // Setting the field directly gets 3 past ReadSettings, which would have replaced it with 2.
    game.settings.GameScreen = static_cast<state::DisplayMode>(c.gameScreen);
    game.settings.Music = c.music;
    game.settings.Resolution = c.resolution;
    game.settings.repairs = {"Sounds 2 replaced by 1"};
    frame::LogInitialSettings(game);
    // The log is closed before it is read back, so that all its lines are in the file.
    game.log.Close();
    EXPECT_EQ(ReadFile(path), std::string("T\r\n") + c.lines + "Settings:\t\tSounds 2 replaced by 1\r\n")
        << c.gameScreen;
  }
}

TEST(Settings, ProgramFolderFileMakesItTheSaveFolder) {
  testing_support::GameFixture fixture({.writeSettings = false});
  state::Game& game = fixture.game();
  Write(fixture.GameDir() + "Frostkeld.prefs", "[Settings]\r\nLanguage = de_DE\r\n");
  frame::FindFoldersAndSettings(game);
  EXPECT_EQ(game.paths.GameDir, fixture.GameDir());
  EXPECT_EQ(game.paths.SaveTo, fixture.GameDir());
  EXPECT_EQ(game.paths.UserDir, fixture.UserDir());
  EXPECT_EQ(game.settings.Language, "de_DE");
  // With the preferences found beside the game, UserDir is still worked out but its folder is not
  // created.
  EXPECT_FALSE(std::filesystem::exists(fixture.UserDir()));
}

TEST(Settings, UserFolderIsCreatedAndTheLocaleGivesTheLanguage) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // The encoding after the dot is dropped, hyphens become underscores, and "C", which names no
  // language, gives en_GB.
  const Case cases[] = {{"de_DE.UTF-8", "de_DE"}, {"C", "en_GB"}, {"sr-Latn-RS", "sr_Latn_RS"}};
  for (const Case& c : cases) {
    testing_support::GameFixture fixture({.writeSettings = false});
    // LC_ALL takes precedence over the other locale variables, so the machine's own LANG cannot
    // decide the result. It applies to the whole process and is therefore removed right after the
    // call.
    setenv("LC_ALL", c.locale, 1);
    frame::FindFoldersAndSettings(fixture.game());
    unsetenv("LC_ALL");
    EXPECT_TRUE(std::filesystem::is_directory(fixture.UserDir())) << c.locale;
    EXPECT_EQ(fixture.game().paths.SaveTo, fixture.UserDir());
    EXPECT_EQ(fixture.game().settings.Language, c.language) << c.locale;
  }
}

}  // namespace
