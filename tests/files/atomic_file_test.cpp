// The atomic writer: what it leaves behind on success and on every kind of failure.
#include "files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes B(std::string_view s) { return {s.begin(), s.end()}; }

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// catches a missing file.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every name in the folder, hidden ones included (that is where a temporary file would hide).
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting lets the tests compare with a fixed list, which must
  // itself be in sorted order.
  std::sort(names.begin(), names.end());
  return names;
}

struct AtomicFile : testing::Test {
  testing_support::TempDir dir{"frostkeld-atomic-"};
  // The limit is set through a free function and not held by the fixture, so it is lifted here
  // even when a failed ASSERT leaves a test early.
  void TearDown() override { files::SetWriteLimitForTest(-1); }
};

TEST_F(AtomicFile, WritesNewAndReplacesOldContent) {
  const fs::path path = dir.path / "f";
  ASSERT_TRUE(files::WriteFileAtomically(path, B("first, longer content")));
  // Shorter than the first content on purpose: writing over the old bytes without cutting the file
  // would leave a tail behind.
  ASSERT_TRUE(files::WriteFileAtomically(path, B("second")));
  EXPECT_EQ(Slurp(path), "second");
  ASSERT_TRUE(files::WriteFileAtomically(dir.path / "empty", {}));
  EXPECT_EQ(fs::file_size(dir.path / "empty"), 0u);
  EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"empty", "f"}));
  // Readable by others like any file the user makes, whatever mode the temporary file had.
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The umask can only be read by setting it, so the lambda sets 0 and puts the old value straight
  // back. A umask of 022 gives 0644, and 077 gives 0600.
  EXPECT_EQ(st.st_mode & 0777, 0644 & ~[] { mode_t m = umask(0); umask(m); return m; }());
}

TEST_F(AtomicFile, ReplacesALinkWithoutFollowingIt) {
  // The unnamed stream closes at the end of the statement, so the text is in the file before the
  // next line runs.
  std::ofstream(dir.path / "victim") << "outside";
  fs::create_symlink(dir.path / "victim", dir.path / "out");
  ASSERT_TRUE(files::WriteFileAtomically(dir.path / "out", B("new")));
  EXPECT_FALSE(fs::is_symlink(dir.path / "out"));
  EXPECT_EQ(Slurp(dir.path / "victim"), "outside");
  EXPECT_EQ(Slurp(dir.path / "out"), "new");
}

TEST_F(AtomicFile, FailuresLeaveThePreviousFileAndNoTemporary) {
  std::ofstream(dir.path / "kept") << "old contents";
  fs::create_directory(dir.path / "folder");
  std::ofstream(dir.path / "folder" / "inside") << "x";
  struct Case {
    const char* what;
    fs::path path;
    std::int64_t limit;
  };
  // The content written is 23 bytes long, so a limit of 3 stops it partway and 0 before anything
  // is stored. With -1 there is no limit, and the path itself has to cause the failure.
  const Case cases[] = {
      {"cut off half way", dir.path / "kept", 3},
      {"cut off at the first byte", dir.path / "kept", 0},
      {"onto a folder", dir.path / "folder", -1},
      {"into a missing folder", dir.path / "missing" / "f", -1},
      {"a folder path", dir.path / "kept" / "", -1},
  };
  for (const Case& c : cases) {
    files::SetWriteLimitForTest(c.limit);
    EXPECT_FALSE(files::WriteFileAtomically(c.path, B("new and longer contents"))) << c.what;
    files::SetWriteLimitForTest(-1);
    // Shows two things at once: no temporary was left, and the missing folder was not created to
    // make room for the file.
    EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"folder", "kept"})) << c.what;
    EXPECT_EQ(Slurp(dir.path / "kept"), "old contents") << c.what;
    EXPECT_EQ(Names(dir.path / "folder"), std::vector<std::string>{"inside"}) << c.what;
  }
}

TEST_F(AtomicFile, ReadOnlyFolderRefusesTheWrite) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  std::ofstream(dir.path / "f") << "kept";
  // Without the write permission the folder can still be listed and its files opened, but no name
  // can be added, renamed or removed.
  fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(files::WriteFileAtomically(dir.path / "f", B("lost")));
  // Restored before the checks so that the folder's entries can be removed again afterwards. The
  // refusal above is an EXPECT, not an ASSERT, so a failure there still reaches this line.
  fs::permissions(dir.path, fs::perms::owner_all);
  EXPECT_EQ(Slurp(dir.path / "f"), "kept");
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"f"});
}

}  // namespace

namespace {

TEST_F(AtomicFile, AWriteOrRenameMadeToFailLeavesTheOldFileAndNoTemporary) {
  const fs::path path = dir.path / "save";
  ASSERT_TRUE(files::WriteFileAtomically(path, B("old")));
  for (auto hook : {files::FailNthWriteForTest, files::FailNthRenameForTest}) {
    // The count starts at this call: the first write below passes, the second fails and the third
    // passes again.
    hook(2);
    EXPECT_TRUE(files::WriteFileAtomically(path, B("first call goes through")));
    // Cleared first, so that the EIO checked below must come from the failing call and not from an
    // earlier one.
    errno = 0;
    EXPECT_FALSE(files::WriteFileAtomically(path, B("second call fails")));
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(Slurp(path), "first call goes through");
    // Also puts the starting content back for the round with the other hook.
    EXPECT_TRUE(files::WriteFileAtomically(path, B("old")));  // only the nth fails
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"save"});
  }
}

TEST_F(AtomicFile, WithoutReplaceATakenNameFailsAndKeepsItsFile) {
  const fs::path path = dir.path / "shot";
  // While the name is free, refusing to replace changes nothing; only the second call finds it
  // taken.
  ASSERT_TRUE(files::WriteFileAtomically(path, B("first"), {.replace = false}));
  errno = 0;
  EXPECT_FALSE(files::WriteFileAtomically(path, B("second"), {.replace = false}));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(Slurp(path), "first");
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"shot"});
}

// A link the user made is followed to its file (written in that file's folder); one owned by
// anyone else is replaced by a plain file, its target untouched.
TEST_F(AtomicFile, FollowsOnlyTheUsersOwnLinks) {
  fs::create_directories(dir.path / "elsewhere");
  const fs::path target = dir.path / "elsewhere" / "real";
  ASSERT_TRUE(files::WriteFileAtomically(target, B("target")));
  // A relative target is resolved from the link's own folder, not from the working directory of
  // the test.
  ASSERT_EQ(symlink("elsewhere/real", (dir.path / "mine").c_str()), 0);
  ASSERT_TRUE(files::WriteFileAtomically(dir.path / "mine", B("through"), {.followLink = true}));
  EXPECT_TRUE(fs::is_symlink(dir.path / "mine"));
  EXPECT_EQ(Slurp(target), "through");
  // The temporary file must be gone from the target's folder as well, since that is where a
  // followed link is written.
  EXPECT_EQ(Names(dir.path / "elsewhere"), std::vector<std::string>{"real"});

  // Skipping here comes after the checks on the user's own link, so those have run for every user
  // even though the test is reported as skipped.
  if (geteuid() != 0) GTEST_SKIP() << "making a link of another user's needs root";
  ASSERT_EQ(symlink("elsewhere/real", (dir.path / "theirs").c_str()), 0);
  // lchown changes the owner of the link itself; chown would follow it and change the target
  // instead.
  ASSERT_EQ(lchown((dir.path / "theirs").c_str(), 65534, 65534), 0);
  ASSERT_TRUE(files::WriteFileAtomically(dir.path / "theirs", B("plain"), {.followLink = true}));
  EXPECT_FALSE(fs::is_symlink(dir.path / "theirs"));
  EXPECT_EQ(Slurp(dir.path / "theirs"), "plain");
  EXPECT_EQ(Slurp(target), "through");
}

TEST_F(AtomicFile, StaleTemporariesOfTheNamedFilesAreRemovedAndNothingElse) {
  // A stale name is a dot, the file's name, a dot, twelve lower-case hex digits and ".tmp". Each
  // name here misses that by one thing: the file itself, no digits, a longer ending, another
  // file's name, upper-case digits, and eleven digits instead of twelve.
  const std::vector<std::string> keep = {"save", ".save.tmp", ".save.0123456789ab.tmpx", ".other.0123456789ab.tmp",
                                         ".save.0123456789AB.tmp", ".save.0123456789a.tmp"};
  for (const std::string& name : keep) std::ofstream(dir.path / name) << "x";
  std::ofstream(dir.path / ".save.0123456789ab.tmp") << "stale";
  std::ofstream(dir.path / ".save.ffffffffffff.tmp") << "stale";
  fs::create_directory(dir.path / ".save.aaaaaaaaaaaa.tmp");  // not a file: left alone
  const std::string names[] = {"save"};
  // The result counts the files removed; the folder with a matching name is neither removed nor
  // counted.
  EXPECT_EQ(files::RemoveStaleTemporaries(dir.path, names), 2);
  std::vector<std::string> expected = keep;
  expected.push_back(".save.aaaaaaaaaaaa.tmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.path), expected);
}

}  // namespace
