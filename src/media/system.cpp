// Platform services without a window: files, paths, locale, dates, system facts.
#include "media/system.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace media {
namespace {

// A single write may take only part of the data, so the loop moves on by what was taken until
// nothing is left. A signal interruption is retried; a return of zero counts as failure, so the
// loop cannot spin. On false, part of the data may already have been written.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// An empty folder stays empty, so an unknown path never turns into the root "/".
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::int64_t FileSize(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link reports on its target. Any failure to stat gives -1,
  // not just a missing file.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
  if (S_ISDIR(st.st_mode)) return -2;
  return static_cast<std::int64_t>(st.st_size);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  // Non-blocking so a pipe planted at the path cannot stall the open; only regular files pass.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // The checks run on the open descriptor, not the path, so the file judged is the file read. The
  // negative test comes before the cast, which would turn such a size into a huge one.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // End of file before the expected size leaves done short, which the comparison after the loop
    // turns into failure.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // A file that grew while being read is cut at the size it had, one that shrank fails.
  ::close(fd);
  if (done != bytes.size()) return std::nullopt;
  return bytes;
}

bool CreateFolder(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return false;
  if (::mkdir(p.c_str(), 0755) == 0) return true;
  // EEXIST is also given when a plain file has the name; only an existing folder counts as
  // success.
  return errno == EEXIST && FileSize(p) == -2;
}

bool DeleteFile(const std::string& path) {
  struct stat st {};
  // lstat judges the entry itself, so a symbolic link to a folder is removed as a link and its
  // target stays.
  if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return names;
  // The descriptor belongs to dir and goes with closedir; it must not be closed separately.
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    // FNM_PERIOD makes a leading dot match only a literal dot, so "*.ogg" skips ".a.ogg".
    if (::fnmatch(pattern.c_str(), name, FNM_PERIOD) != 0) continue;
    struct stat st {};
    // Flag 0 follows links, so a link to a regular file is listed while a dangling one is skipped.
    if (::fstatat(dirFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    names.emplace_back(name);
  }
  ::closedir(dir);
  // Directory order differs between filesystems; byte order keeps runs repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

TextFile::~TextFile() { Close(); }

bool TextFile::Create(const std::string& path) {
  Close();
  // Whatever lies at the path (a file, a symbolic or hard link, a pipe) is removed and a new
  // file made in its place, so nothing placed there is ever written through or waited on.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
  // O_EXCL makes the open fail if anything is still at the path or appeared there after the
  // unlink, a folder included.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

bool TextFile::WriteLine(const std::string& utf8) {
  if (fd_ < 0) return false;
  std::string line = utf8;
  line += "\r\n";
  return WriteAll(fd_, reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
}

void TextFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Resetting to -1 makes a second Close harmless; Create and the destructor both rely on that.
  fd_ = -1;
}

std::string ProgramPath() {
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  // readlink writes no terminating zero, so the length must come from n.
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return WithSlash(home);
  std::vector<char> buffer(16384);
  passwd pw {};
  passwd* result = nullptr;
  // pw_dir points into buffer, so it is copied into a string before buffer goes away.
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir && result->pw_dir[0] == '/')
    return WithSlash(result->pw_dir);
  return {};
}

std::string UserDataFolder() {
  // Relative values are to be ignored by the XDG rules.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return WithSlash(xdg);
  const std::string home = HomeFolder();
  // Without this check an unknown home would give a path relative to the working folder.
  if (home.empty()) return {};
  return home + ".local/share/";
}

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && tmp[0] == '/') return WithSlash(tmp);
  return "/tmp/";
}

namespace {

// "de_DE.UTF-8@euro" as "de_DE"; "" for C and POSIX.
std::string LocaleId(std::string value) {
  value = value.substr(0, value.find_first_of(".@"));
  if (value == "C" || value == "POSIX") return {};
  std::replace(value.begin(), value.end(), '-', '_');
  return value;
}

}  // namespace

std::string LocaleName() {
  std::string locale;
  // The first variable that is set and not empty decides; later ones are not looked at, even if it
  // names C.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(variable);
    if (v && v[0]) {
      locale = v;
      break;
    }
  }
  locale = LocaleId(locale);
  // As gettext does: the LANGUAGE list counts only where the locale is not C.
  const char* list = std::getenv("LANGUAGE");
  if (locale.empty() || !list || !list[0]) return locale;
  std::string ids;
  std::string entries = list;
  std::size_t start = 0;
  // Splits at colons, with a missing colon read as the end of the text: "pt_BR:pt:en" has 11
  // characters, so start goes 0, 6, 9, 12 and the loop ends. Empty and C entries are dropped.
  while (start <= entries.size()) {
    const std::size_t end = std::min(entries.find(':', start), entries.size());
    const std::string id = LocaleId(entries.substr(start, end - start));
    if (!id.empty()) ids += (ids.empty() ? "" : ":") + id;
    start = end + 1;
  }
  return ids.empty() ? locale : ids;
}

std::int64_t LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  if (!::localtime_r(&now, &local)) return static_cast<std::int64_t>(now);
  // tm_gmtoff is seconds east of UTC: one hour east, 1000 becomes 4600.
  return static_cast<std::int64_t>(now) + local.tm_gmtoff;
}

std::string FormatDate(const std::string& pattern, std::int64_t date) {
  const std::time_t t = static_cast<std::time_t>(date);
  std::tm f {};
  // The date already carries the local offset from LocalDate, so it is split as UTC; localtime_r
  // would apply the offset twice.
  if (!::gmtime_r(&t, &f)) return pattern;
  auto two = [](int v) {
    std::string s = std::to_string(v % 100);
    return s.size() < 2 ? "0" + s : s;
  };
  struct Token {
    const char* text;
    std::string value;
  };
  // The first match wins, so %yyyy must stand before %yy, or it would give two digits followed by
  // "yy".
  const Token tokens[] = {
      {"%yyyy", std::to_string(f.tm_year + 1900)}, {"%yy", two(f.tm_year + 1900)},
      {"%mm", two(f.tm_mon + 1)}, {"%dd", two(f.tm_mday)}, {"%hh", two(f.tm_hour)},
      {"%ii", two(f.tm_min)}, {"%ss", two(f.tm_sec)},
  };
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    bool matched = false;
    for (const Token& token : tokens) {
      const std::size_t len = std::strlen(token.text);
      if (pattern.compare(i, len, token.text) == 0) {
        out += token.value;
        i += len;
        matched = true;
        break;
      }
    }
    // Anything that is no token, a lone % included, is copied as it stands.
    if (!matched) out += pattern[i++];
  }
  return out;
}

SystemFacts ReadSystemFacts() {
  SystemFacts facts;
  {
    std::ifstream cpu("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpu, line)) {
      // "Hardware" is only a fallback: reading goes on after it, and a later "model name" replaces
      // it and ends the search.
      if (line.rfind("model name", 0) == 0 || (facts.cpuName.empty() && line.rfind("Hardware", 0) == 0)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(colon + 1);
        name.erase(0, name.find_first_not_of(" \t"));
        facts.cpuName = name;
        if (line.rfind("model name", 0) == 0) break;
      }
    }
  }
  const long configured = ::sysconf(_SC_NPROCESSORS_CONF);
  facts.totalCores = configured > 0 ? static_cast<int>(configured)
                                    : static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts the cores this process may run on, which can be fewer than the
  // machine has.
  facts.availableCores = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : facts.totalCores;
  {
    std::ifstream mem("/proc/meminfo");
    std::string key;
    std::uint64_t value = 0;
    std::string unit;
    while (mem >> key >> value) {
      // Takes the rest of the line, such as " kB", so the next extraction starts at a key. Values
      // are in units of 1024 bytes.
      std::getline(mem, unit);
      if (key == "MemTotal:") facts.totalMemory = value * 1024;
      if (key == "MemAvailable:") facts.freeMemory = value * 1024;
    }
  }
  utsname u {};
  if (::uname(&u) == 0) facts.osVersion = u.release;
  // The log is written before the game starts its video; counting needs it for a moment.
  const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0;
  if (!started || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    // SDL returns a negative number on error, which is logged as no displays.
    facts.displays = std::max(0, SDL_GetNumVideoDisplays());
    // Video is shut down only if it was started here, so a running game keeps its own.
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return facts;
}

// xoshiro256**, seeded through splitmix64 so any 64-bit seed gives a well-mixed state.
Random::Random() {
  std::uint64_t seed = 0;
  std::ifstream urandom("/dev/urandom", std::ios::binary);
  // If the device gives no full seed, the time is mixed with the process id in the upper half, so
  // runs begun in the same second still differ.
  if (!urandom.read(reinterpret_cast<char*>(&seed), sizeof seed))
    seed = static_cast<std::uint64_t>(std::time(nullptr)) ^ (static_cast<std::uint64_t>(::getpid()) << 32);
  Seed(seed);
}

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
  // All four words are overwritten, so one seed always gives one sequence. The mixing maps
  // different counters to different words, so the state cannot be all zero, from which the
  // generator would never leave.
  for (auto& word : state_) {
    seed += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    word = z ^ (z >> 31);
  }
}

std::uint64_t Random::Next() {
  auto rotl = [](std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
  // The result and t both need state_[1] as it was before the steps below change it, and those
  // steps depend on their order.
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

std::size_t Random::Below(std::size_t bound) {
  if (bound <= 1) return 0;
  const std::uint64_t b = bound;
  // Rejecting the short top range removes the modulo bias.
  const std::uint64_t threshold = (0 - b) % b;
  for (;;) {
    const std::uint64_t r = Next();
    // For bound 10 the threshold is 2^64 mod 10 = 6: draws 0 to 5 are repeated, and the count of
    // values left is a multiple of 10, so each remainder is equally likely.
    if (r >= threshold) return static_cast<std::size_t>(r % b);
  }
}

int Random::Between(int low, int high) {
  if (low > high) std::swap(low, high);
  // Widened to 64 bits because the full int range holds 2^32 values. Between(3, 6) has span 4, so
  // Below gives 0 to 3 and the result is 3 to 6.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
  return static_cast<int>(low + static_cast<std::int64_t>(Below(static_cast<std::size_t>(span))));
}

}  // namespace media
