// Whole runs on the generated assets: the log, the intro timing, the end of the run, fatal stops.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/log_header.h"
#include "frame/settings.h"
#include "presentation/music.h"
#include "screens/settings_screen.h"
#include "state/game.h"
#include "state/layout.h"
#include "support/game_fixture.h"

namespace {

using state::ScreenState;
using testing_support::GameFixture;
using testing_support::GameOptions;

// Drives the game from start to shutdown through a fixture and checks what a player would find:
// screens, pixels, settings and log files. Tests start the fixture, step a counted number of
// frames, inject window or mouse events between them and then look at the Game. Injected events
// take effect in the frames stepped afterwards, while applying the settings takes effect in the
// call itself. Checks on saved settings and most checks on logs come after ShutDown, when the run
// has written them. One test runs the real program as a separate process to see its exit code.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// With the error code given, a folder that does not exist yields an empty list instead of an
// exception. The order of the names is whatever the file system returns.
std::vector<std::string> LogFiles(const std::string& folder) {
  std::vector<std::string> logs;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind("Log ", 0) == 0) logs.push_back(e.path().string());
  return logs;
}

TEST(Run, LogHasEverySectionAndStartUpLineInOrder) {
  // Mixed case on purpose: the option is recognised in any case.
  GameFixture fixture({.arguments = {"/Log"}});
  ASSERT_TRUE(fixture.Start());
  fixture.ShutDown();
  const auto logs = LogFiles(fixture.UserDir());
  ASSERT_EQ(logs.size(), 1u);
  const std::string name = std::filesystem::path(logs[0]).filename().string();
  // "Log 2026-12-31--05-45-12.log"
  ASSERT_EQ(name.size(), 28u) << name;
  // "Log " takes 4 characters and the date 10, so the two dashes stand at 14. With 8 for the time
  // and 4 for the ending, the name comes to 28.
  EXPECT_EQ(name.substr(14, 2), "--");
  const std::string log = ReadFile(logs[0]);
  EXPECT_EQ(log.rfind("Frostkeld\r\n", 0), 0u);
  // Pieces, not the full text: values that depend on the machine, such as the CPU name, are left
  // out after their label. Lines joined in one piece must follow each other directly, while other
  // lines may stand between two pieces.
  const std::string expected[] = {
      "\r\n\r\n[SYSTEM DETAILS]\r\n", "CPU Name:\t\t", "Total CPU cores:\t\t", "Available CPU cores:\t\t",
      "Total physical memory:\t\t", "Free physical memory:\t\t", "Number of desktops:\t\t",
      "Operating system:\t\t", "\r\n\r\n[GAME DETAILS]\r\n", "Title:\t\tFrostkeld\r\n",
      "Family:\t\tVantor Games\r\n", "Version:\t\t1.0.0.0\r\n", "Directory:\t\tduskwane game studio/Frostkeld\r\n",
      "Bit:\t\t", "\r\n\r\n[CODE SUBSYSTEMS]\r\nLanguage:\t\t3.0\r\nLog:\t\t1.2\r\n\r\n[PATHS]\r\n",
      "GameDir:\t\t" + fixture.GameDir() + "\r\n", "UserDir:\t\t" + fixture.UserDir() + "\r\n",
      "SaveTo:\t\t" + fixture.UserDir() + "\r\n\r\n", "[INITIAL SETTINGS]\r\nLanguage:\t\ten_GB\r\n",
      "GameScreen:\t\tWindowed\r\nMusic:\t\tOn\r\nScreenMode:\t\t3\r\n", "\r\n[AVAILABLE LANGUAGES]\r\n",
      "Language:\t\tEnglish", "\r\n[STARTING GAME]\r\nLoad language (en_GB):\t\tOK\r\n",
      "InitSprite:\t\tOK\r\nInitKeyboard:\t\tOK\r\nInitMouse:\t\tOK\r\nInitSound:\t\tOK\r\n",
      "ScreenWidth:\t\t", "ScreenHeight:\t\t", "Load asset (BebasNeue-Regular.ttf):\t\tOK\r\n",
      "Load asset (music_menu.ogg):\t\tOK\r\nLoad asset (music_ingame.ogg):\t\tOK\r\n"
      "Load asset (music_complete.ogg):\t\tOK\r\nLoad asset (chimes_magic_bell_ding_1.ogg):\t\tOK\r\n"
      "Load asset (ui_menu_popup_02.ogg):\t\tOK\r\nLoad asset (music_ingame_harp.ogg):\t\tOK\r\n"
      "Load asset (music_ingame_piano.ogg):\t\tOK\r\nLoad asset (music_ingame_still.ogg):\t\tOK\r\n"
      "Load asset (chimes_magic_bell_ding_2.ogg):\t\tOK\r\nLoad asset (chimes_magic_bell_ding_3.ogg):\t\tOK\r\n"
      "Load asset (chimes_magic_bell_ding_4.ogg):\t\tOK\r\n",
      "Opening screen (Windowed):\t\tOK\r\nScreenwidth:\t\t1920\r\nScreenheight:\t\t1080\r\nAspectRatio:\t\t3\r\n",
      "AspectRatio:  16:9\r\nLoad asset (dusk):\t\tOK\r\nAspectRatio:  16:9\r\nLoad asset (menuback):\t\tOK\r\n",
      "Load asset (shadow.png):\t\tOK\r\n", "Load asset (logo.png):\t\tOK\r\n", "Load asset (image01.jpg):\t\tOK\r\n",
      "Load asset (image16.jpg):\t\tOK\r\n", "Load asset (snowflake.png):\t\tOK\r\n", "TileSize: \t\t",
  };
  std::size_t at = 0;
  for (const std::string& piece : expected) {
    const auto found = log.find(piece, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece;
    // The search goes on behind the last match, which is what enforces the order. It also lets a
    // repeated label such as "Language:" match a later line each time.
    at = found + piece.size();
  }
  EXPECT_EQ(log.find("FAILED"), std::string::npos);
}

TEST(Run, NoLogUnlessTheFirstParameterAsksForIt) {
  // Only the first argument counts, so {"-x", "/LOG"} gives no log. The word must match in full,
  // which rules out "/LOGX".
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, false}, {{"-x", "/LOG"}, false}, {{"/LOGX"}, false}, {{"--log"}, true}, {{"/lOg", "x"}, true}};
  for (const auto& [arguments, logged] : cases) {
    GameFixture fixture({.arguments = arguments});
    // Just the first two steps of a start are run, without opening a screen. The folders come
    // first because the log is created in one of them.
    frame::FindFoldersAndSettings(fixture.game());
    frame::StartLog(fixture.game());
    EXPECT_EQ(LogFiles(fixture.UserDir()).size(), logged ? 1u : 0u) << arguments.size();
    EXPECT_EQ(fixture.game().log.Enabled(), logged);
  }
}

TEST(Run, SplashThenIntroThenMenu) {
  GameFixture fixture;
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  // Frame 100 is the last one that still belongs to the splash; stepping further here would hide
  // an error of one frame.
  fixture.StepFrames(100);
  EXPECT_EQ(game.State, ScreenState::Splash);
  fixture.StepFrames(1);  // the 101st frame ends the splash
  EXPECT_EQ(game.State, ScreenState::MenuIntro);
  // The frame that ends the splash has already moved the slide by one step.
  EXPECT_EQ(game.SplashOffset, game.layout.SplashStep);

  // Each flip shows the previous pass's drawing: now the splash at the top...
  auto row = [](const media::Pixels& p, int y) {
    // Copies one line of the picture: the pixels lie row after row, so line y starts at y * width.
    return std::vector<std::uint32_t>(p.argb.begin() + y * p.width, p.argb.begin() + (y + 1) * p.width);
  };
  const media::Pixels splash = fixture.Pixels();
  ASSERT_EQ(splash.height, 1080);
  // ...and ten frames into the slide, the same splash ten steps down over the menu.
  fixture.StepFrames(11);
  const media::Pixels slid = fixture.Pixels();
  const int step = game.layout.SplashStep;
  EXPECT_EQ(row(slid, 10 * step), row(splash, 0));
  EXPECT_EQ(row(slid, 10 * step + 5), row(splash, 5));
  // The top line must have changed, otherwise a picture that never moved could pass if its lines
  // were alike.
  EXPECT_NE(row(slid, 0), row(splash, 0));
  // 12 steps so far and 12 more make 24, the last offset at which the intro still runs.
  fixture.StepFrames(12);
  EXPECT_EQ(game.State, ScreenState::MenuIntro);
  EXPECT_EQ(game.SplashOffset, 24 * game.layout.SplashStep);
  EXPECT_TRUE(game.media.IsSprite(state::sprite::kSplash));
  fixture.StepFrames(1);
  EXPECT_EQ(game.State, ScreenState::MainMenu);
  // The splash picture is released once the menu is reached.
  EXPECT_FALSE(game.media.IsSprite(state::sprite::kSplash));
}

TEST(Run, AnInactiveScreenStopsTheClock) {
  GameFixture fixture;
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  fixture.StepFrames(10);
  // One count per frame. This is asserted first, so that the unchanged 10 below means a stopped
  // clock and not one that never ran.
  ASSERT_EQ(game.IntroCounter, 10);
  game.media.InjectWindowEvent(media::WindowEvent::Minimised);
  // Frames are still stepped while minimised; they must pass without the intro counting them.
  fixture.StepFrames(3);
  EXPECT_FALSE(game.media.ScreenActive());
  EXPECT_EQ(game.IntroCounter, 10);
  game.media.InjectWindowEvent(media::WindowEvent::Restored);
  fixture.StepFrames(3);
  EXPECT_TRUE(game.media.ScreenActive());
  // Asks only that the clock moves again, not by how much.
  EXPECT_GT(game.IntroCounter, 10);
}

TEST(Run, ReopenShowsTheIntroForTwentyFiveFrames) {
  GameFixture fixture;
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  ASSERT_TRUE(fixture.ReachMainMenu());
  screens::EnterSettingsScreen(game);
  // Changes go into the pending copy; the live settings stay as they are until they are applied.
  game.settings.pending.Resolution = 1;
  screens::ApplyPendingSettings(game);
  ASSERT_FALSE(game.fatal);
  EXPECT_EQ(game.ReopenFlag, 1);
  EXPECT_EQ(game.display.ScreenWidth, 1280);
  EXPECT_EQ(game.settings.Resolution, 1);
  // Applying reopens the screen inside the call, so the new width and the restarted intro can be
  // checked before another frame is stepped.
  EXPECT_EQ(game.State, ScreenState::MenuIntro);
  EXPECT_EQ(game.SplashOffset, 0);
  // The slide starts from 0 here and reaches 24 steps after 24 frames; the next frame opens the
  // menu.
  fixture.StepFrames(24);
  EXPECT_EQ(game.State, ScreenState::MenuIntro);
  EXPECT_EQ(game.SplashOffset, 24 * game.layout.SplashStep);
  fixture.StepFrames(1);
  EXPECT_EQ(game.State, ScreenState::MainMenu);
}

TEST(Run, SwitchingToFullScreenEndsTheEventDrain) {
  GameFixture fixture;
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  ASSERT_TRUE(fixture.ReachMainMenu());
  screens::EnterSettingsScreen(game);
  game.settings.pending.GameScreen = state::DisplayMode::FullScreen;
  // Button 6 is the OK button, the one that applies the pending settings.
  const auto& ok = game.menus[state::ScreenState::Settings].buttons[6];
  fixture.MoveTo((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
  // Makes sure the pointer is over OK, since a click that missed would leave the screen as it was
  // and the later checks would fail for the wrong reason.
  ASSERT_EQ(game.menus[state::ScreenState::Settings].hover, 6);
  // The release reopens the screen in full screen; the close request queued behind it came
  // from the window that is gone and is not handled.
  game.media.InjectMouseButton(media::MouseButton::Left, true);
  game.media.InjectMouseButton(media::MouseButton::Left, false);
  // Press, release and close are all queued before a single frame is stepped, so they meet in the
  // same pass over the events.
  game.media.InjectWindowEvent(media::WindowEvent::Close);
  fixture.StepFrames(1);
  ASSERT_FALSE(game.fatal);
  EXPECT_EQ(game.display.mode, state::DisplayMode::FullScreen);
  EXPECT_EQ(game.settings.GameScreen, state::DisplayMode::FullScreen);
  EXPECT_EQ(game.State, ScreenState::MenuIntro);
  // The close request would have set this to 1 had the loop gone on reading after the release.
  EXPECT_EQ(game.QuitFlag, 0);

  // Nor does it wait for the next window: back in one, the game goes on.
  fixture.StepFrames(3);
  screens::EnterSettingsScreen(game);
  game.settings.pending.GameScreen = state::DisplayMode::Windowed;
  screens::ApplyPendingSettings(game);
  ASSERT_EQ(game.display.mode, state::DisplayMode::Windowed);
  // Gives a close request left in the queue the chance to show up, now that window events are read
  // again.
  fixture.StepFrames(3);
  EXPECT_EQ(game.QuitFlag, 0);
}

// Full screen reads no window events; none of them may act on the window opened after it.
TEST(Run, FullScreenEventsAreNotReplayedInTheNextWindow) {
  // 0 selects full screen in the settings file.
  GameFixture fixture({.gameScreen = 0});
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  ASSERT_TRUE(fixture.ReachMainMenu());
  game.media.InjectWindowEvent(media::WindowEvent::Close);
  game.media.InjectWindowEvent(media::WindowEvent::Deactivated);
  game.media.InjectWindowEvent(media::WindowEvent::Activated);
  fixture.StepFrames(2);
  // The three events have changed nothing so far. The question is whether they are still waiting
  // when a window opens.
  ASSERT_EQ(game.QuitFlag, 0);

  screens::EnterSettingsScreen(game);
  // Borderless counts as a window here: its events are read, unlike those of full screen.
  game.settings.pending.GameScreen = state::DisplayMode::Borderless;
  screens::ApplyPendingSettings(game);
  ASSERT_FALSE(game.fatal);
  ASSERT_EQ(game.display.mode, state::DisplayMode::Borderless);
  ASSERT_EQ(game.ReopenFlag, 1);
  fixture.StepFrames(3);
  EXPECT_EQ(game.QuitFlag, 0);
  EXPECT_EQ(game.ReopenFlag, 1);  // kept for the first deactivation of the new window
  // This one belongs to the new window, so it is handled. It uses up the flag and does not quit
  // the game.
  game.media.InjectWindowEvent(media::WindowEvent::Deactivated);
  fixture.StepFrames(1);
  EXPECT_EQ(game.ReopenFlag, 0);
  EXPECT_EQ(game.QuitFlag, 0);
}

TEST(Run, CloseEndsTheRunAndWritesTheSettings) {
  GameFixture fixture({.musicVolume = 33});
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  fixture.StepFrames(3);
  // Changed directly in the live settings and different from the 33 in the file, so finding 34
  // afterwards proves that the end of the run wrote them.
  game.settings.MusicVolume = 34;
  game.media.InjectWindowEvent(media::WindowEvent::Close);
  // More frames than the close needs. The run is over after the first of them, and the extra ones
  // must not disturb the flag or the state.
  fixture.StepFrames(5);
  EXPECT_EQ(game.QuitFlag, 1);
  EXPECT_EQ(game.State, ScreenState::Splash);
  fixture.ShutDown();
  const std::string prefs = ReadFile(fixture.UserDir() + "Frostkeld.prefs");
  EXPECT_NE(prefs.find("MusicVolume = 34\r\n"), std::string::npos) << prefs;
}

// Full screen reads no window events, yet a SIGTERM (a logout, a shutdown) must still end the
// run in order and keep the player's settings.
TEST(Run, SigtermEndsAFullScreenRunInOrder) {
  GameFixture fixture({.gameScreen = 0, .musicVolume = 41});
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  ASSERT_TRUE(fixture.ReachMainMenu());
  // Without a handler SIGTERM would end the test program itself, so the signal may be raised only
  // after the game has started. raise returns once the handler has run.
  std::raise(SIGTERM);
  fixture.StepFrames(3);
  EXPECT_EQ(game.QuitFlag, 1);
  fixture.ShutDown();
  const std::string prefs = ReadFile(fixture.UserDir() + "Frostkeld.prefs");
  // The volume is the one the fixture started with: the check is that the settings survive the
  // signal.
  EXPECT_NE(prefs.find("MusicVolume = 41\r\n"), std::string::npos) << prefs;
}

// A signal seen in full screen just before OK opens a window ends the run in that window.
TEST(Run, ASignalOutlivesASwitchToAWindow) {
  GameFixture fixture({.gameScreen = 0});
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  ASSERT_TRUE(fixture.ReachMainMenu());
  // Raised while still in full screen. No frame is stepped before the switch, so the request to
  // quit has to be carried over to the new window.
  std::raise(SIGTERM);
  game.media.ScreenActive();  // the media layer takes the signal in, as any frame would
  screens::EnterSettingsScreen(game);
  game.settings.pending.GameScreen = state::DisplayMode::Windowed;
  screens::ApplyPendingSettings(game);
  ASSERT_EQ(game.display.mode, state::DisplayMode::Windowed);
  fixture.StepFrames(2);
  EXPECT_EQ(game.QuitFlag, 1);
}

TEST(Run, ASettingsFileBesideTheProgramKeepsEverythingThere) {
  // No settings file is placed in the user folder, so the one written next can be the only one
  // found.
  GameFixture fixture({.writeSettings = false, .arguments = {"/LOG"}});
  // Has to be there before Start, which decides from it where this copy keeps its files. The plain
  // "\n" ends and the missing keys are deliberate: the file is written anew in full below.
  std::ofstream(fixture.GameDir() + "Frostkeld.prefs", std::ios::binary)
      << "[Settings]\nLanguage = de_DE\nGameScreen = 1\nResolution = 0\nMusic = 0\n";
  ASSERT_TRUE(fixture.Start());
  // Resolution 0 is 1024 wide, which shows that this file was read.
  EXPECT_EQ(fixture.game().display.ScreenWidth, 1024);
  fixture.game().media.InjectWindowEvent(media::WindowEvent::Close);
  fixture.StepFrames(2);
  fixture.ShutDown();
  EXPECT_EQ(LogFiles(fixture.GameDir()).size(), 1u);
  // The user folder must not even be created, since settings and log both stay beside the program.
  EXPECT_FALSE(std::filesystem::exists(fixture.UserDir()));
  // The keys come out in the game's own order, not that of the file read: Music moves up behind
  // Language. Keys the file lacked are added with their defaults, for example Sounds = 1 and
  // MusicVolume = 60.
  EXPECT_EQ(ReadFile(fixture.GameDir() + "Frostkeld.prefs"),
            "\xEF\xBB\xBF\r\n; Frostkeld Preferences\r\n[Settings]\r\nLanguage = de_DE\r\nMusic = 0\r\n"
            "GameScreen = 1\r\nResolution = 0\r\nSounds = 1\r\nMusicVolume = 60\r\nGridSize = 2\r\nEffectsVolume = 60\r\n"
            "ReducedMotion = 0\r\nStrongMarks = 0\r\n"
            "HomeCue = 1\r\nLockHome = 0\r\nShowHome = 0\r\nHints = 0\r\nInPlaceCount = 0\r\nWindowMode = 2\r\nTextSize = 0\r\n");
}

TEST(Run, OkWithoutChangesOnlyLogsSounds) {
  GameFixture fixture({.arguments = {"/LOG"}});
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  ASSERT_TRUE(fixture.ReachMainMenu());
  screens::EnterSettingsScreen(game);
  const int panel = game.media.SpriteWidth(state::sprite::kSettingsPanel);
  screens::ApplyPendingSettings(game);
  EXPECT_EQ(game.State, ScreenState::MainMenu);
  EXPECT_EQ(game.ReopenFlag, 0);
  // Still the same width, so the panel sprite is there and was not rebuilt for another size.
  EXPECT_EQ(game.media.SpriteWidth(state::sprite::kSettingsPanel), panel);
  fixture.ShutDown();
  const std::string log = ReadFile(LogFiles(fixture.UserDir()).at(0));
  // The start-up part of the log has its own music and screen lines. Cutting it off at the tile
  // size, which is logged after them, leaves what OK added.
  const std::string tail = log.substr(log.find("TileSize: "));
  EXPECT_NE(tail.find("Sounds:\t\tON\r\n"), std::string::npos);
  EXPECT_EQ(tail.find("Music:"), std::string::npos);
  EXPECT_EQ(tail.find("Opening screen"), std::string::npos);
}

TEST(Run, OkSwitchesTheMusicAndTheSounds) {
  GameFixture fixture({.arguments = {"/LOG"}});
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  ASSERT_TRUE(fixture.ReachMainMenu());
  // Asked afresh at each call, as the channel in the Game may change when the music is started
  // again.
  const auto menuTrack = [&] {
    return game.media.GetSoundStatus(state::sound::kMenuMusic, game.MusicChannel);
  };
  ASSERT_EQ(menuTrack(), media::SoundStatus::Playing);

  screens::EnterSettingsScreen(game);
  game.settings.pending.Music = 0;
  game.settings.pending.Sounds = 0;
  screens::ApplyPendingSettings(game);
  EXPECT_EQ(game.settings.Music, 0);
  EXPECT_EQ(game.settings.Sounds, 0);
  // Checks only that the track no longer plays; stopped and paused would both do.
  EXPECT_NE(menuTrack(), media::SoundStatus::Playing);

  screens::EnterSettingsScreen(game);
  // Entering the screen again fills the pending copy from the live settings, so the 0 applied
  // before must be seen here.
  EXPECT_EQ(game.settings.pending.Music, 0);
  game.settings.pending.Music = 1;
  screens::ApplyPendingSettings(game);
  EXPECT_EQ(game.settings.Music, 1);
  EXPECT_EQ(menuTrack(), media::SoundStatus::Playing);
  fixture.ShutDown();
  const std::string log = ReadFile(LogFiles(fixture.UserDir()).at(0));
  // Sounds is logged at each OK, Music only when it changed. As Music changed both times, the four
  // lines stand together.
  EXPECT_NE(log.find("Music:\t\tOFF\r\nSounds:\t\tOFF\r\nMusic:\t\tON\r\nSounds:\t\tOFF\r\n"), std::string::npos);
}

TEST(Run, LanguageChangeRebuildsWithoutReopening) {
  GameFixture fixture;
  ASSERT_TRUE(fixture.Start());
  state::Game& game = fixture.game();
  ASSERT_TRUE(fixture.ReachMainMenu());
  // A copy, taken before the language changes the text behind the same key.
  const std::string english = game.strings.Text("tMenuSTART");
  screens::EnterSettingsScreen(game);
  ASSERT_GE(game.languages.LanguageList.size(), 2u);
  std::string other;
  for (const auto& entry : game.languages.LanguageList)
    if (entry.id == "de_DE") other = entry.id;
  // Stops here if German is not among the languages found, where the checks below would otherwise
  // fail without saying why.
  ASSERT_EQ(other, "de_DE");
  // The pixels are copied because the sprite is drawn again under the same number.
  const auto before = game.media.SpritePixels(state::sprite::kStartButton).argb;
  game.settings.pending.Language = other;
  screens::ApplyPendingSettings(game);
  // The buttons are redrawn in the open screen: no reopening, and no intro on the way back to the
  // menu.
  EXPECT_EQ(game.ReopenFlag, 0);
  EXPECT_EQ(game.State, ScreenState::MainMenu);
  EXPECT_EQ(game.settings.Language, "de_DE");
  EXPECT_NE(game.strings.Text("tMenuSTART"), english);
  EXPECT_NE(game.media.SpritePixels(state::sprite::kStartButton).argb, before);  // the START button now reads in German
}

TEST(Run, MissingPackStopsAtTheFontAndSavesNothing) {
  GameFixture fixture({.arguments = {"/LOG"}, .leaveOut = {"Frostkeld.data"}});
  // Read before the start, to show afterwards that a failed start left the player's settings as
  // they were.
  const std::string before = ReadFile(fixture.UserDir() + "Frostkeld.prefs");
  EXPECT_FALSE(fixture.Start());
  EXPECT_TRUE(fixture.game().fatal);
  // Called even though Start failed: shutting down after a fatal stop must not write settings or
  // scores.
  fixture.ShutDown();
  const std::string log = ReadFile(LogFiles(fixture.UserDir()).at(0));
  EXPECT_NE(log.find("Load asset (font):\t\tFAILED\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(fixture.UserDir() + "Frostkeld.prefs"), before);
  EXPECT_FALSE(std::filesystem::exists(fixture.UserDir() + "Frostkeld.scores"));
}

TEST(Run, TheProgramExitsWithOneWithoutItsPack) {
  // The real program, copied into a folder without a pack, so its own folder is GameDir.
  GameFixture fixture({.leaveOut = {"Frostkeld.data"}});
  const std::string program = FROSTKELD_PROGRAM;
  ASSERT_TRUE(std::filesystem::exists(program));
  // The program takes the folder it lies in as its game folder, so it is copied to where the pack
  // was left out.
  std::filesystem::copy_file(program, fixture.GameDir() + "frostkeld");
  const std::string before = ReadFile(fixture.UserDir() + "Frostkeld.prefs");
  // The dummy drivers let it run without a display or sound device, and XDG_DATA_HOME keeps its
  // log and settings inside the fixture's folders.
  const std::string command = "cd '" + fixture.Root() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                              "XDG_DATA_HOME='" + fixture.Root() + "/data' '" + fixture.GameDir() +
                              "frostkeld' /LOG > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  // system returns a wait status, not the exit code. A program ended by a signal fails here and is
  // not mistaken for one that exited with a code.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const auto logs = LogFiles(fixture.UserDir());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(ReadFile(logs[0]).find("Load asset (font):\t\tFAILED"), std::string::npos);
  EXPECT_EQ(ReadFile(fixture.UserDir() + "Frostkeld.prefs"), before);
}

TEST(Run, UnusableGameScreenStartsBorderlessAndIsLogged) {
  // 3 is none of the modes 0 to 2, so the start has to choose one in its place.
  GameFixture fixture({.gameScreen = 3, .arguments = {"/LOG"}});
  ASSERT_TRUE(fixture.Start());
  EXPECT_EQ(fixture.game().settings.GameScreen, state::DisplayMode::Borderless);
  fixture.ShutDown();
  const std::string log = ReadFile(LogFiles(fixture.UserDir()).at(0));
  EXPECT_NE(log.find("Settings:\t\tGameScreen 3 replaced by 2\r\n"), std::string::npos);
  EXPECT_NE(log.find("Opening screen (Borderless):\t\tOK"), std::string::npos);
  // The replacement is saved as well, so the next start reads a usable 2.
  EXPECT_NE(ReadFile(fixture.UserDir() + "Frostkeld.prefs").find("GameScreen = 2\r\n"), std::string::npos);
}

}  // namespace
