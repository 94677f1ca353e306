// Whole-file replacement: exclusive temporary file, write, fsync, rename, fsync of the folder.
#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "files/own_file.h"

namespace files {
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

// Counts down to the one call that fails; true for that call.
bool Due(std::atomic<int>& left) {
  int n = left.load();
  while (n > 0 && !left.compare_exchange_weak(n, n - 1)) {
  }
  return n == 1;
}

std::atomic<int> g_failWrite{0}, g_failRename{0};

bool IsTemporaryName(const std::string& file, const std::string& name) {
  // "." + name + "." + 12 hex digits + ".tmp"
  const std::size_t size = 1 + name.size() + 1 + 12 + 4;
  if (file.size() != size || file[0] != '.' || file.compare(1, name.size(), name) != 0 ||
      file[1 + name.size()] != '.' || file.compare(size - 4, 4, ".tmp") != 0)
    return false;
  for (std::size_t i = 2 + name.size(); i < size - 4; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(file[i])) || std::isupper(static_cast<unsigned char>(file[i])))
      return false;
  return true;
}

bool RenameInto(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
  if (Due(g_failRename)) {
    errno = EIO;
    return false;
  }
  // rename replaces whatever is at path, a link included, without following it.
  if (replace) return ::rename(from.c_str(), to.c_str()) == 0;
  return RenameWithoutReplacing(from, to);
}

}  // namespace

void SetWriteLimitForTest(std::int64_t bytes) { g_writeLimit.store(bytes, std::memory_order_relaxed); }
void FailNthWriteForTest(int nth) { g_failWrite = nth; }
void FailNthRenameForTest(int nth) { g_failRename = nth; }

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return WriteFileAtomically(path, bytes, WriteOptions{});
}

int RemoveStaleTemporaries(const std::filesystem::path& folder, std::span<const std::string> names) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    bool ours = false;
    for (const std::string& name : names) ours = ours || IsTemporaryName(file, name);
    std::error_code statError;
    if (!ours || !std::filesystem::is_regular_file(it->symlink_status(statError))) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

bool WriteFileAtomically(const std::filesystem::path& given, std::span<const std::uint8_t> bytes,
                         const WriteOptions& options) {
  // A link someone else made is replaced like a file, never written through.
  const LinkEnd end = options.followLink ? FollowOwnLinks(given) : LinkEnd{};
  const std::filesystem::path path = end.kind == LinkEnd::Kind::Own ? end.target : given;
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
    bool ok = true;
    if (Due(g_failWrite)) {
      errno = EIO;
      ok = false;
    }
    ok = ok && WriteAll(fd, bytes);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && RenameInto(temporary, path, options.replace);
    if (!ok) {
      const int error = errno;
      ::unlink(temporary.c_str());
      errno = error;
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

}  // namespace files
