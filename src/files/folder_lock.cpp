// The lock file: open without following a link, check whose it is, flock it, and check it is
// still the file at its name (a holder removes it before letting go).
#include "files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {
namespace {

using Clock = std::chrono::steady_clock;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes what someone else put at the lock's name; false when it is a folder or cannot go.
bool RemovePlanted(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return !S_ISDIR(st.st_mode) && ::unlink(path.c_str()) == 0;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, const std::string& name, std::chrono::milliseconds patience) {
  path_ = folder.empty() ? "./" : folder;
  if (path_.back() != '/') path_ += '/';
  path_ += name;
  const auto until = Clock::now() + patience;
  for (int planted = 0, moved = 0;;) {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno == EINTR) continue;
    if (fd_ < 0 && errno == ELOOP && planted++ < 3 && RemovePlanted(path_)) continue;
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    struct stat held {};
    if (::fstat(fd_, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid()) {
      ::close(fd_);
      fd_ = -1;
      if (planted++ < 3 && RemovePlanted(path_)) continue;
      error_ = EPERM;
      return;
    }
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK || Clock::now() >= until) {
        error_ = errno;
        state_ = errno == EWOULDBLOCK ? State::Busy : State::Failed;
        ::close(fd_);
        fd_ = -1;
        return;
      }
      ::usleep(1000);
    }
    // The holder this waited for removed the file before it let go: this lock is on a file no
    // one else will open, so take the one at the name now.
    struct stat now {};
    if (::lstat(path_.c_str(), &now) == 0 && SameFile(now, held)) {
      state_ = State::Held;
      return;
    }
    ::close(fd_);
    fd_ = -1;
    if (++moved > 100) {
      state_ = State::Busy;
      return;
    }
  }
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  // Removed while still held, so whoever opened it meanwhile finds it gone and opens anew.
  struct stat held {}, now {};
  if (::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &now) == 0 && SameFile(held, now))
    ::unlink(path_.c_str());
  ::close(fd_);
}

}  // namespace files
