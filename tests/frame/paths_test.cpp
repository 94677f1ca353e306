// Where the game looks for its data: beside the program first, then the installed data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frame/folders.h"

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
