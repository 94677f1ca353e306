// The save folder's lock: held by another process it is busy (and waited for only as long as
// asked), only the player's own lock file is ever locked, and none is left behind.
#include "files/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
constexpr const char* kName = ".lock";

bool Empty(const fs::path& folder) { return fs::is_empty(folder); }

TEST(FolderLock, AnotherProcessHoldingItMakesItBusyUntilItLetsGo) {
  testing_support::TempDir dir("frostkeld-lock-");
  int taken[2], release[2];
  ASSERT_EQ(pipe(taken), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    bool ok = false;
    {
      const files::FolderLock lock(dir.path.string(), kName, milliseconds(0));
      const char held = lock.Held() ? 'y' : 'n';
      char go = 0;
      ok = write(taken[1], &held, 1) == 1 && read(release[0], &go, 1) == 1;
    }
    _exit(ok ? 0 : 2);
  }
  char held = 0;
  ASSERT_EQ(read(taken[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  {
    const auto from = std::chrono::steady_clock::now();
    const files::FolderLock busy(dir.path.string(), kName, milliseconds(40));
    EXPECT_EQ(busy.state(), files::FolderLock::State::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - from, milliseconds(40)) << "gave up before its patience";
  }
  EXPECT_TRUE(fs::exists(dir.path / kName)) << "a busy try removed the holder's lock file";
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_TRUE(Empty(dir.path)) << "the holder left its lock file";
  {
    const files::FolderLock lock(dir.path.string(), kName, milliseconds(0));
    EXPECT_TRUE(lock.Held());
    // Only the player can open it, so no one else can hold it.
    struct stat st {};
    ASSERT_EQ(lstat((dir.path / kName).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, geteuid());
  }
  EXPECT_TRUE(Empty(dir.path));
  for (int fd : {taken[0], taken[1], release[0], release[1]}) close(fd);
}

// What may lie at the lock's name: left by a run that was killed holding it, or put there by
// someone else to hold the lock themselves or to have the game open their file.
TEST(FolderLock, WhatLiesAtItsNameIsTakenOverOrReplacedNeverFollowed) {
  enum class Left { OwnFile, LinkToVictim, OthersFile, Pipe };
  for (Left left : {Left::OwnFile, Left::LinkToVictim, Left::OthersFile, Left::Pipe}) {
    testing_support::TempDir dir("frostkeld-lock-");
    const fs::path folder = dir.path / "saves", at = folder / kName, victim = dir.path / "victim";
    fs::create_directories(folder);
    std::ofstream(victim) << "victim";
    chmod(victim.c_str(), 0600);
    switch (left) {
      case Left::OwnFile: std::ofstream(at.string()) << ""; break;
      case Left::LinkToVictim:
        fs::create_symlink(victim, at);
        ASSERT_EQ(lchown(at.c_str(), 65534, 65534), 0);
        break;
      case Left::OthersFile:
        std::ofstream(at.string()) << "";
        ASSERT_EQ(chown(at.c_str(), 65534, 65534), 0);
        chmod(at.c_str(), 0666);
        break;
      case Left::Pipe: ASSERT_EQ(mkfifo(at.c_str(), 0666), 0); break;
    }
    SCOPED_TRACE(static_cast<int>(left));
    {
      const files::FolderLock lock(folder.string(), kName, milliseconds(0));
      ASSERT_TRUE(lock.Held());
      struct stat st {};
      ASSERT_EQ(lstat(at.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_uid, geteuid());
    }
    EXPECT_TRUE(Empty(folder));
    struct stat st {};
    ASSERT_EQ(stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the link's file was changed";
    EXPECT_EQ(st.st_size, 6);
  }
}

TEST(FolderLock, AFolderWithoutRoomForItFails) {
  testing_support::TempDir dir("frostkeld-lock-");
  const files::FolderLock lock((dir.path / "missing").string(), kName, milliseconds(0));
  EXPECT_EQ(lock.state(), files::FolderLock::State::Failed);
  EXPECT_EQ(lock.error(), ENOENT);
}

}  // namespace
