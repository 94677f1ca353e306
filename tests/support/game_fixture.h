// A whole game on the generated assets for tests: temporary program and user folders, chosen
// settings, start-up, frame stepping and input through the media layer's injection.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frame/run.h"
#include "media/media.h"
#include "state/game.h"

namespace testing_support {

struct GameOptions {
  int gameScreen = 1;  // windowed
  int resolution = 3;  // 1920 x 1080
  std::string language = "en_GB";
  int music = 1, sounds = 1, musicVolume = 60;
  bool writeSettings = true;      // a settings file in the user folder before the start
  std::vector<std::string> arguments{};
  std::string assetDir = FROSTKELD_DATA_DIR;  // where Frostkeld.data and friends come from
  // Asset names left out of the temporary program folder (e.g. "Frostkeld.data").
  std::vector<std::string> leaveOut{};
  // False: frames run as fast as they can (the game's own pacing holds 60 a second).
  bool paced = false;
};

class GameFixture {
 public:
  explicit GameFixture(GameOptions options = {}) : options_(std::move(options)) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/frostkeld-test-XXXXXX";
    root_ = mkdtemp(pattern) ? pattern : "/tmp/frostkeld-test";
    gameDir_ = root_ + "/game/";
    dataHome_ = root_ + "/data/";
    fs::create_directories(gameDir_);
    fs::create_directories(dataHome_);
    for (const char* name : {"Frostkeld.data", "Frostkeld.languages", "Frostkeld.pointer"}) {
      bool skip = false;
      for (const auto& left : options_.leaveOut) skip = skip || left == name;
      const fs::path source = fs::path(options_.assetDir) / name;
      std::error_code ec;
      if (!skip && fs::exists(source)) fs::create_symlink(source, gameDir_ + name, ec);
    }
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    // Screenshots go to the Pictures folder in the home folder: a test's own, never the tester's.
    setenv("HOME", (root_ + "/home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    game_ = std::make_unique<state::Game>();
    game_->gameDirOverride = gameDir_;
    game_->arguments = options_.arguments;
    game_->random.Seed(12345);
    if (options_.writeSettings) WriteSettingsFile(UserDir(), SettingsText());
  }

  ~GameFixture() {
    game_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  // The settings file the options describe, in the game's own syntax.
  std::string SettingsText() const {
    return "; Frostkeld Preferences\r\n[Settings]\r\nLanguage = " + options_.language +
           "\r\nMusic = " + std::to_string(options_.music) +
           "\r\nGameScreen = " + std::to_string(options_.gameScreen) +
           "\r\nResolution = " + std::to_string(options_.resolution) +
           "\r\nSounds = " + std::to_string(options_.sounds) +
           "\r\nMusicVolume = " + std::to_string(options_.musicVolume) + "\r\n";
  }
  static void WriteSettingsFile(const std::string& folder, const std::string& text) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "Frostkeld.prefs", std::ios::binary) << text;
  }

  // Runs the start-up; false after a fatal stop.
  // The start-up with everything it loads behind the splash, as though its frames had passed.
  bool Start() {
    if (!frame::StartUp(*game_)) return false;
    return frame::FinishLoading(*game_);
  }
  // The start-up alone: the rest of the artwork loads in the frames that follow.
  bool StartUpOnly() { return frame::StartUp(*game_); }
  // One pass of the main loop per frame, stopping early when the loop would end.
  void StepFrames(int frames) {
    for (int i = 0; i < frames && game_->QuitFlag != 1; ++i) {
      if (!options_.paced) game_->media.SetFrameRate(0);  // a reopen sets 60 again
      frame::Frame(*game_);
    }
  }
  // Steps until the main menu is reached (at most 400 frames); true when it was.
  bool ReachMainMenu() {
    for (int i = 0; i < 400 && game_->State != state::ScreenState::MainMenu; ++i) StepFrames(1);
    return game_->State == state::ScreenState::MainMenu;
  }
  void ShutDown() { frame::ShutDown(*game_); }

  // Pointer to (x, y), then one frame so the hover pass sees it.
  void MoveTo(int x, int y) {
    game_->media.InjectMouseMove(x, y);
    StepFrames(1);
  }
  // A left click at (x, y) as each display mode sees it: windowed, a release handled by the
  // next frame's event drain; full screen, a press counted by the polled mouse.
  void Click(int x, int y, media::MouseButton button = media::MouseButton::Left) {
    MoveTo(x, y);
    game_->media.InjectMouseButton(button, true);
    StepFrames(1);
    game_->media.InjectMouseButton(button, false);
    StepFrames(1);
  }
  // Clicks the middle of a button row.
  template <typename Row>
  void ClickRow(const Row& row) {
    Click((row.left + row.right) / 2, (row.top + row.bottom) / 2);
  }
  void Press(int key) {
    game_->media.InjectKey(key, true);
    StepFrames(1);
    game_->media.InjectKey(key, false);
    StepFrames(1);
  }

  state::Game& game() { return *game_; }
  media::Pixels Pixels() { return game_->media.ScreenPixels(); }
  const std::string& GameDir() const { return gameDir_; }
  std::string UserDir() const { return dataHome_ + "duskwane game studio/Frostkeld/"; }
  // Where the game puts screenshots outside a portable copy.
  std::string PicturesDir() const { return root_ + "/home/Pictures/Frostkeld/"; }
  const std::string& Root() const { return root_; }

 private:
  GameOptions options_;
  std::string root_, gameDir_, dataHome_;
  std::unique_ptr<state::Game> game_;
};

}  // namespace testing_support
