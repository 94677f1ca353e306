// Careful reads of the player's files, and moving a file aside without replacing anything.
#include "files/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace files {
namespace {

// Callers assign this over a half-filled result, which also drops any bytes already read.
SaveRead Unreadable(std::string why, bool transient = false) {
  SaveRead result;
  result.state = SaveRead::State::Unreadable;
  result.why = std::move(why);
  result.transient = transient;
  return result;
}

// Shortages that may pass, so the same file could be readable on a later try.
bool ShortOf(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

constexpr const char* kNotPlain = "not a plain file";
constexpr const char* kForeignLink = "a link made by another user";
constexpr const char* kForeignFile = "a file of another user";

}  // namespace

// Walks the chain one link at a time with lstat, so each link's owner is checked before its target
// is used. Every Foreign result carries the original path, not the place the chain had reached.
LinkEnd FollowOwnLinks(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  for (int hop = 0; hop < 8; ++hop) {
    struct stat st {};
    // Past the first hop this is the user's own link to nothing yet, and its end is still a usable
    // target.
    if (::lstat(at.c_str(), &st) != 0) return {hop == 0 ? LinkEnd::Kind::Plain : LinkEnd::Kind::Own, at};
    if (!S_ISLNK(st.st_mode)) {
      if (hop == 0) return {LinkEnd::Kind::Plain, at};
      if (st.st_uid == ::geteuid()) return {LinkEnd::Kind::Own, at};
      return {LinkEnd::Kind::Foreign, path};
    }
    if (st.st_uid != ::geteuid()) return {LinkEnd::Kind::Foreign, path};
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) return {LinkEnd::Kind::Foreign, path};
    // A relative link counts from its own folder: /a/save pointing to ../b/save becomes
    // /a/../b/save.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  // Links that form a circle run out of hops and end here.
  return {LinkEnd::Kind::Foreign, path};
}

SaveRead ReadSaveFile(const std::string& path, std::size_t limit, bool takeFirst) {
  const LinkEnd end = FollowOwnLinks(path);
  if (end.kind == LinkEnd::Kind::Foreign) return Unreadable(kForeignLink);
  // Without following a link, and without waiting for a writer of a pipe.
  const int fd = ::open(end.target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    // Kept because the lstat below may overwrite errno.
    const int error = errno;
    // The default SaveRead has state Missing, so an absent file is no failure.
    if (error == ENOENT || error == ENOTDIR) return SaveRead{};
    if (error == ELOOP) return Unreadable(kForeignLink);  // a link put there since
    struct stat st {};
    if (!ShortOf(error) && ::lstat(end.target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return Unreadable(kNotPlain);  // a socket, say
    return Unreadable(std::strerror(error), ShortOf(error));
  }
  struct stat st {};
  SaveRead result;
  // Asks the open descriptor, not the path, so the checks hold for the very file read below even
  // if its name is given to another.
  if (::fstat(fd, &st) != 0) {
    result = Unreadable(std::strerror(errno), ShortOf(errno));
  } else if (!S_ISREG(st.st_mode)) {
    result = Unreadable(kNotPlain);
  } else if (st.st_uid != ::geteuid()) {
    result = Unreadable(kForeignFile);
  } else if (!takeFirst && static_cast<std::uint64_t>(st.st_size) > limit) {
    result = Unreadable("larger than " + std::to_string(limit) + " bytes");
  } else {
    try {
      // With takeFirst, a 100-byte file under a limit of 64 yields its first 64 bytes.
      const std::size_t want = std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), limit);
      result.bytes.resize(want);
      std::size_t done = 0;
      int error = 0;
      // One read may return less than asked, so it repeats until want is reached, the file ends or
      // an error stops it.
      while (done < want) {
        const ssize_t n = ::read(fd, result.bytes.data() + done, want - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      if (error != 0) {
        result = Unreadable(std::strerror(error), error == ENOMEM);
      } else {
        result.bytes.resize(done);  // a file that shrank meanwhile is read as it now is
        result.state = SaveRead::State::Read;
      }
    } catch (const std::bad_alloc&) {
      result = Unreadable(std::strerror(ENOMEM), true);
    }
  }
  ::close(fd);
  return result;
}

bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two mean the flag is unsupported; any other errno, EEXIST included, goes to the
  // caller.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A filesystem without the flag: a hard link is made only where nothing is.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// For "save" and ".bad" it tries "save.bad", then "save.bad 2", up to "save.bad 99". Only a taken
// name moves it on to the next; any other error ends the search with errno as the rename left it.
std::string MoveAside(const std::string& path, const std::string& suffix) {
  for (int n = 1; n < 100; ++n) {
    std::string aside = path;
    aside += suffix;
    if (n > 1) aside += ' ' + std::to_string(n);  // not " " + ...: a false -Wrestrict in GCC 12 at -O3
    if (RenameWithoutReplacing(path, aside)) return aside;
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

bool CanMoveAside(const std::string& path) {
  const std::filesystem::path file(path);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  struct stat dir {}, st {};
  if (::access(folder.c_str(), W_OK | X_OK) != 0 || ::stat(folder.c_str(), &dir) != 0) return false;
  // In a sticky folder, write permission is not enough: an ordinary user must own the folder or
  // the file to rename it.
  if (!(dir.st_mode & S_ISVTX) || dir.st_uid == ::geteuid()) return true;
  // lstat, because renaming a link depends on who owns the link, not its target.
  return ::lstat(path.c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

}  // namespace files
