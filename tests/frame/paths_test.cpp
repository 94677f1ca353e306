// Where the game looks for its data (beside the program first, then the installed data folder),
// and what it clears from its save folder at the start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "files/folder_lock.h"
#include "frame/folders.h"
#include "frame/saves.h"
#include "state/game.h"

namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/frostkeld-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(Program());
    installed_ = (fs::path(Program()) / FROSTKELD_DATA_FROM_PROGRAM).lexically_normal().string();
    if (installed_.back() != '/') installed_ += '/';
    fs::create_directories(installed_);
  }
  void TearDown() override { fs::remove_all(root_); }
  static void Pack(const std::string& folder) { std::ofstream(folder + "Frostkeld.data") << "pack"; }
  std::string Program() const { return root_ + "/usr/games/"; }

  std::string root_;
  std::string installed_;  // "/usr/share/games/frostkeld/" as installed by default
};

TEST_F(DataFolderTest, TheInstalledDataIsFoundFromTheProgramsFolder) {
  Pack(installed_);
  EXPECT_EQ(frame::DataFolder(Program()), installed_);
}

TEST_F(DataFolderTest, DataBesideTheProgramComesFirst) {
  Pack(installed_);
  Pack(Program());
  EXPECT_EQ(frame::DataFolder(Program()), Program());
}

TEST_F(DataFolderTest, WithoutAPackAnywhereTheProgramsFolderStands) {
  // A folder of that name is no pack.
  fs::create_directories(installed_ + "Frostkeld.data");
  EXPECT_EQ(frame::DataFolder(Program()), Program());
  EXPECT_EQ(frame::DataFolder(""), "");
}

}  // namespace

namespace {

// What writes killed half way leave in the save folder, of this version and of earlier ones, is
// removed at the start; anything else stays, and nothing goes while another copy holds the lock.
TEST(StaleTemporaries, OnlyTheSaveFilesTemporaryNamesAreRemovedAndOnlyUnderTheLock) {
  char pattern[] = "/tmp/frostkeld-stale-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = std::string(pattern) + "/";
  const std::vector<std::string> stale = {
      ".Frostkeld.prefs.0123456789ab.tmp", ".Frostkeld.scores.ba9876543210.tmp",
      ".Frostkeld 03-01-2027 10-00-00.bmp.00112233aabb.tmp", ".Frostkeld 03-01-2027 10-00-00 (2).png.00112233aabb.tmp",
      "Frostkeld.prefs.tmp-a1B2c3",
      "Frostkeld.scores.tmp-zzzzzz"};
  const std::vector<std::string> kept = {
      "Frostkeld.prefs", "Frostkeld.scores", "Frostkeld 03-01-2027 10-00-00.bmp", "Frostkeld 03-01-2027 10-00-00.png",
      "Frostkeld.prefs.tmp-short", "Frostkeld.pref.tmp-abcdef", "Other.scores.tmp-abcdef",
      ".Frostkeld.prefs.0123456789AB.tmp", ".Other.0123456789ab.tmp", "Frostkeld.scores.unreadable 2027"};
  std::set<std::string> all;
  for (const auto* names : {&stale, &kept})
    for (const std::string& name : *names) {
      std::ofstream(folder + name) << "x";
      all.insert(name);
    }
  auto names = [&] {
    std::set<std::string> now;
    for (const auto& e : fs::directory_iterator(folder)) now.insert(e.path().filename().string());
    return now;
  };
  state::Game game;
  game.paths.SaveTo = folder;
  {
    const files::FolderLock other(folder, ".Frostkeld.lock", std::chrono::milliseconds(0));
    ASSERT_TRUE(other.Held());
    frame::RemoveStaleTemporaries(game);
    all.insert(".Frostkeld.lock");
    EXPECT_EQ(names(), all) << "another copy's writes under way were taken for stale ones";
    all.erase(".Frostkeld.lock");
  }
  frame::RemoveStaleTemporaries(game);
  EXPECT_EQ(names(), std::set<std::string>(kept.begin(), kept.end()));
  fs::remove_all(pattern);
}

}  // namespace
