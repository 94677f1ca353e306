// Whole-file replacement: exclusive temporary file, write, fsync, rename, fsync of the folder.
#include "formats/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>
#include <string>

namespace formats {
namespace {

std::atomic<std::int64_t> g_writeLimit{-1};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  const std::int64_t limit = g_writeLimit.load(std::memory_order_relaxed);
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t chunk = bytes.size() - done;
    if (limit >= 0) {
      if (static_cast<std::int64_t>(done) >= limit) {
        errno = ENOSPC;
        return false;
      }
      chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(limit) - done);
    }
    const ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string RandomSuffix() {
  static const char Digits[] = "0123456789abcdef";
  std::random_device entropy;
  std::uint64_t r = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
  std::string suffix;
  for (int i = 0; i < 12; ++i, r >>= 4) suffix += Digits[r & 15];
  return suffix;
}

}  // namespace

void SetWriteLimitForTest(std::int64_t bytes) { g_writeLimit.store(bytes, std::memory_order_relaxed); }

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return false;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Appended piece by piece: "." + string trips a false -Wrestrict in GCC 12 at -O3.
    std::string hidden = ".";
    hidden += name.string();
    hidden += '.';
    hidden += RandomSuffix();
    hidden += ".tmp";
    const std::filesystem::path temporary = folder / hidden;
    // O_EXCL with O_NOFOLLOW: fail rather than open anything already there, a link included.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    bool ok = WriteAll(fd, bytes);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // rename replaces whatever is at path, a link included, without following it.
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
      ::unlink(temporary.c_str());
      return false;
    }
    // The new file is in place either way; a folder that cannot be synced only loses durability.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }
  return false;
}

}  // namespace formats
