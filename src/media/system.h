// Files, folders, paths, dates, random numbers and system facts: the platform services of the
// media layer that need no window. UTF-8 paths with "/" separators; folder paths end in "/".
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/media.h"

namespace media {

// --- Files ---
// Size in bytes; -1 when missing, -2 when it is a folder.
std::int64_t FileSize(const std::string& path);
// Whole file, or nothing when it cannot be read or is larger than maxBytes.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::size_t maxBytes = 1u << 30);
// Every file is written with files::WriteFileAtomically.
bool CreateFolder(const std::string& path);  // one level
bool DeleteFile(const std::string& path);
// Names (not paths) of the regular files in folder matching a "*.ext"-style pattern, in listing order.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern);

// A text file written line by line (the log): UTF-8, CR LF, no byte-order mark. Created without
// following a link placed at its path.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  bool Create(const std::string& path);  // replaces an existing file
  bool IsOpen() const { return fd_ >= 0; }
  bool WriteLine(const std::string& utf8);
  void Close();

 private:
  int fd_ = -1;
};

// --- Paths ---
std::string ProgramPath();      // the real path of the running program (/proc/self/exe)
std::string HomeFolder();       // ends in "/"; empty when unknown
std::string UserDataFolder();   // $XDG_DATA_HOME or ~/.local/share, ending in "/"; empty when unknown
std::string TemporaryFolder();  // $TMPDIR or /tmp, ending in "/"
// LC_ALL, LC_MESSAGES or LANG without encoding or modifier; "" for C/POSIX. Where that is not
// C, a LANGUAGE list ("pt_BR:pt:en") comes instead, each entry so trimmed, joined by ':'.
std::string LocaleName();

// --- Time ---
std::int64_t LocalDate();  // local time as seconds from 1970 (as if the local clock were UTC)
// Replaces %yyyy %yy %mm %dd %hh %ii %ss by the fields of date (two digits, zero-padded).
std::string FormatDate(const std::string& pattern, std::int64_t date);

// --- System facts for the log ---
SystemFacts ReadSystemFacts();

// --- Random numbers: one generator for the run, seeded from the system unless seeded by a test ---
class Random {
 public:
  Random();                               // seeded from the system
  explicit Random(std::uint64_t seed);
  void Seed(std::uint64_t seed);
  int Between(int low, int high);         // inclusive, uniform
  // Uniform forward Fisher-Yates shuffle of the whole array.
  template <typename T>
  void Shuffle(std::span<T> items) {
    if (items.size() < 2) return;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
      std::size_t j = i + Below(items.size() - i);
      std::swap(items[i], items[j]);
    }
  }

 private:
  std::uint64_t Next();
  std::size_t Below(std::size_t bound);  // uniform in [0, bound)
  std::uint64_t state_[4] = {};
};

}  // namespace media
