// Careful reads of a save file and moving one aside: what is read, what is refused and why.
#include "files/own_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using State = files::SaveRead::State;

// Builds real files, links, folders and a pipe in temporary directories and checks what
// ReadSaveFile and MoveAside report about them. The reading cases form a table: each sets up one
// path, then a shared loop reads it and compares state, bytes and reason. Several cases give a
// file or link to another user, which needs the privilege to change owners. Two tests fork because
// they use up descriptors or switch user for a whole process; the child answers through its exit
// status.
Bytes B(std::string_view s) { return {s.begin(), s.end()}; }
void Put(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

constexpr uid_t kSomeoneElse = 65534;

TEST(ReadSaveFile, ReadsOnlyThePlayersOwnPlainFiles) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& at, const fs::path& dir)> make;
    State state;
    // The expected contents for Read and the expected reason for Unreadable; not compared for
    // Missing.
    std::string bytesOrWhy;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) {}, State::Missing, ""},
      {"a plain file", [](const fs::path& at, const fs::path&) { Put(at, "saved"); }, State::Read, "saved"},
      {"the player's link", [](const fs::path& at, const fs::path& dir) {
         Put(dir / "elsewhere", "through");
         // The relative target resolves against the link's own folder, so it reaches the file just
         // written there.
         fs::create_symlink("elsewhere", at);
       }, State::Read, "through"},
      {"the player's link to nothing yet", [](const fs::path& at, const fs::path&) {
         fs::create_symlink("not-yet", at);
       }, State::Missing, ""},
      {"another user's link to a private file", [](const fs::path& at, const fs::path& dir) {
         Put(dir / "private", "private");
         chmod((dir / "private").c_str(), 0600);
         fs::create_symlink(dir / "private", at);
         // lchown changes the link itself; chown would follow it and give away the private file
         // instead. A failed ASSERT leaves just this lambda, so the loop still goes on to read the
         // path.
         ASSERT_EQ(lchown(at.c_str(), kSomeoneElse, kSomeoneElse), 0);
       }, State::Unreadable, "a link made by another user"},
      {"the player's link to another user's file", [](const fs::path& at, const fs::path& dir) {
         Put(dir / "theirs", "theirs");
         ASSERT_EQ(chown((dir / "theirs").c_str(), kSomeoneElse, kSomeoneElse), 0);
         fs::create_symlink(dir / "theirs", at);
       }, State::Unreadable, "a link made by another user"},
      {"another user's file", [](const fs::path& at, const fs::path&) {
         Put(at, "theirs");
         ASSERT_EQ(chown(at.c_str(), kSomeoneElse, kSomeoneElse), 0);
       }, State::Unreadable, "a file of another user"},
      {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, State::Unreadable,
       "not a plain file"},
      {"a named pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
       State::Unreadable, "not a plain file"},
      {"a longer file", [](const fs::path& at, const fs::path&) { Put(at, "0123456789"); }, State::Unreadable,
       "larger than 8 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir("frostkeld-read-");
    const fs::path at = dir.path / "save";
    c.make(at, dir.path);
    // The limit of 8 lets "through" (7 bytes) pass and refuses the ten digits, since false asks
    // for no shortened read. The named pipe has no writer, so an open that waited for one would
    // hang here.
    const files::SaveRead read = files::ReadSaveFile(at.string(), 8, false);
    EXPECT_EQ(read.state, c.state);
    EXPECT_FALSE(read.transient);
    if (c.state == State::Read) {
      EXPECT_EQ(read.bytes, B(c.bytesOrWhy));
    }
    if (c.state == State::Unreadable) {
      EXPECT_EQ(read.why, c.bytesOrWhy);
      EXPECT_TRUE(read.bytes.empty()) << "bytes were read";
    }
  }
}

TEST(ReadSaveFile, TakesTheFirstBytesOfALongerFileWhenAsked) {
  testing_support::TempDir dir("frostkeld-read-");
  Put(dir.path / "save", "0123456789");
  const files::SaveRead read = files::ReadSaveFile((dir.path / "save").string(), 4, true);
  EXPECT_EQ(read.state, State::Read);
  EXPECT_EQ(read.bytes, B("0123"));
}

// No descriptor left is a shortage of the moment, not a file to move aside.
TEST(ReadSaveFile, WithoutADescriptorTheFileIsUnreadableForNow) {
  testing_support::TempDir dir("frostkeld-read-");
  const std::string path = (dir.path / "save").string();
  Put(path, "saved");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Lowering the limit keeps the loop below short, and doing it in the child leaves the test
    // runner its descriptors.
    const rlimit few{64, 64};
    setrlimit(RLIMIT_NOFILE, &few);
    while (open("/dev/null", O_RDONLY) >= 0) {
    }
    const files::SaveRead read = files::ReadSaveFile(path, 100, false);
    // _exit skips the destructors and exit handlers the child copied from the test runner. EMFILE
    // is the error for a process at its own descriptor limit.
    _exit(read.state == State::Unreadable && read.transient && read.why == std::strerror(EMFILE) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(MoveAside, TakesTheNextFreeNameAndNeverReplacesOne) {
  testing_support::TempDir dir("frostkeld-aside-");
  const std::string path = (dir.path / "save").string();
  Put(path, "first");
  EXPECT_EQ(files::MoveAside(path, ".kept"), path + ".kept");
  Put(path, "second");
  EXPECT_EQ(files::MoveAside(path, ".kept"), path + ".kept 2");
  EXPECT_FALSE(fs::exists(path));
  // Both files are read after the second move, so a second move that overwrote the first would
  // show.
  std::ifstream first(path + ".kept"), second(path + ".kept 2");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "first");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "second");
  EXPECT_TRUE(files::MoveAside(path, ".kept").empty()) << "moved what is not there";
  EXPECT_EQ(errno, ENOENT);
}

// Where the player may not rename in the folder, the move is known to fail before it is tried.
TEST(MoveAside, AFolderThePlayerCannotWriteRefusesIt) {
  testing_support::TempDir dir("frostkeld-aside-");
  const fs::path folder = dir.path / "read-only", path = folder / "save";
  fs::create_directories(folder);
  Put(path, "kept");
  // The other user must be able to pass through the parent, or the refusal would come from there
  // and not from the read-only folder.
  chmod(dir.path.c_str(), 0755);
  chmod(folder.c_str(), 0555);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Root ignores permission bits, so the child becomes an ordinary user. The group goes first,
    // because after setuid it would no longer have the right to change it.
    if (geteuid() == 0 && (setgid(kSomeoneElse) != 0 || setuid(kSomeoneElse) != 0)) _exit(3);
    // Exit status 1 means the move was predicted to work, 2 that it did not fail with EACCES, 3
    // that switching user failed.
    if (files::CanMoveAside(path.string())) _exit(1);
    _exit(files::MoveAside(path.string(), ".kept").empty() && errno == EACCES ? 0 : 2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  chmod(folder.c_str(), 0755);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
  EXPECT_TRUE(fs::exists(path));
  testing_support::TempDir writable("frostkeld-aside-");
  Put(writable.path / "save", "x");
  EXPECT_TRUE(files::CanMoveAside((writable.path / "save").string()));
}

}  // namespace
