// Where screenshots go: user-dirs.dirs read as text, the ~/Pictures fallback, a portable copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "frame/pictures_folder.h"
#include "state/game.h"

namespace {

// Checks the choice of the screenshot folder in two layers. The first feeds user-dirs.dirs text
// straight to the parser, where an empty result means that no usable folder was named. The second
// sets up a home folder with real config files and environment variables and asks for the final
// path. There an empty parser result leads to ~/Pictures, and a portable copy uses its own folder
// whatever the config says.
TEST(PicturesFolder, OnlyTheHomeAndAbsoluteFormsOfUserDirsAreTaken) {
  // Ends in a slash, and the results do too, whether or not the config line has one.
  const std::string home = "/home/ana/";
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ana/Bilder/"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/data/Fotos/\"\r\n", "/data/Fotos/"},
      {"XDG_PICTURES_DIR=\"$HOME/Mes images\"", "/home/ana/Mes images/"},  // no line end, a blank
      {"XDG_PICTURES_DIR=\"$HOME/a\\\"b\"\n", "/home/ana/a\"b/"},          // an escaped quote
      {"XDG_PICTURES_DIR=\"/one\"\nXDG_PICTURES_DIR=\"/two\"\n", "/two/"},   // the last wins
      {"XDG_PICTURES_DIR=\"/one\"\nXDG_PICTURES_DIR=\"relative\"\n", "/one/"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},  // the home folder itself: none
      {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},  // unquoted
      {"XDG_PICTURES_DIR=\"$HOMEX/p\"\n", ""},
      {"XDG_PICTURES_DIR=\"$XDG_DATA_HOME/p\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/$(rm -rf ~)\"\n", ""},
      {"XDG_PICTURES_DIR=\"/tmp/`id`\"\n", ""},
      {"XDG_PICTURES_DIR=\"/a\" \"/b\"\n", ""},
      {"#XDG_PICTURES_DIR=\"/commented\"\n", ""},
      {"XDG_PICTURES_DIRS=\"/other\"\n", ""},
      {"XDG_PICTURES_DIR=\"\"\n", ""},
      {"", ""},
  };
  // A refused line does not cancel an earlier good one: "/one" followed by "relative" still gives
  // "/one/". Text that a shell would run, such as $(...) or backquotes, makes the line refused.
  for (const auto& c : cases) EXPECT_EQ(frame::PicturesFolderFromUserDirs(c.text, home), c.expected) << c.text;
  EXPECT_EQ(frame::PicturesFolderFromUserDirs("XDG_PICTURES_DIR=\"$HOME/P\"\n", ""), "") << "no home";
}

// Points HOME at a temporary folder, because the code under test reads the environment of the
// process. The old value is put back afterwards for the tests that follow.
class ScreenshotFolder : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("HOME")) oldHome_ = home;
    // The process id keeps test programs running at the same time out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("frostkeld-pictures-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "home");
    setenv("HOME", (root_ / "home").c_str(), 1);
    // With this set, the config file would be looked for outside the temporary home.
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    std::filesystem::remove_all(root_);
    if (oldHome_.empty()) unsetenv("HOME");
    else setenv("HOME", oldHome_.c_str(), 1);
  }
  void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::string Home() const { return (root_ / "home").string() + "/"; }
  std::filesystem::path root_;
  std::string oldHome_;
};

// The steps build on each other: each one changes a file or variable and leaves the earlier ones
// in place.
TEST_F(ScreenshotFolder, PicturesFromTheConfigElseTheHomeAndAPortableCopyKeepsItsOwn) {
  state::Game game;
  game.paths.GameDir = "/opt/frostkeld/";
  game.paths.SaveTo = Home() + ".local/share/studio/Frostkeld/";
  EXPECT_EQ(frame::ScreenshotFolder(game), Home() + "Pictures/Frostkeld/") << "no user-dirs.dirs";

  Write(root_ / "home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(frame::ScreenshotFolder(game), Home() + "Bilder/Frostkeld/");

  // Both config files exist now, and the one under XDG_CONFIG_HOME must win.
  Write(root_ / "config/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/shots\"\n");
  setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  EXPECT_EQ(frame::ScreenshotFolder(game), "/srv/shots/Frostkeld/");
  // A relative value falls back to ~/.config, whose file still names Bilder.
  setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored, as the rules say
  EXPECT_EQ(frame::ScreenshotFolder(game), Home() + "Bilder/Frostkeld/");

  Write(root_ / "home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n");
  EXPECT_EQ(frame::ScreenshotFolder(game), Home() + "Pictures/Frostkeld/") << "a disabled folder";

  // Saving beside the program is what marks a portable copy. Screenshots then go straight into
  // that folder, with no Frostkeld folder below it.
  game.paths.SaveTo = game.paths.GameDir;
  EXPECT_EQ(frame::ScreenshotFolder(game), "/opt/frostkeld/") << "portable";
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
