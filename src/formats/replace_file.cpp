// Whole-file replacement through an exclusively created temporary file and a rename.
#include "formats/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace formats {

// Writes the bytes to a fresh file and renames it over the target only once write, flush and close
// have all succeeded. A name already taken leads to another try, up to sixteen; other failures end
// the call at once.
bool ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  static const char Digits[] = "0123456789abcdef";
  std::random_device entropy;
  std::mt19937_64 rng((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
  const std::filesystem::path folder = path.parent_path();
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = "." + path.filename().string() + ".";
    for (std::uint64_t r = rng(), i = 0; i < 12; ++i, r >>= 4) name += Digits[r & 15];
    name += ".tmp";
    // Staying in the target's folder keeps both names on one file system, which rename needs.
    const std::filesystem::path temporary = folder / name;
    // "x": fail rather than open anything already there, a link included.
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (!file) {
      if (errno == EEXIST) continue;
      return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The call stands before "&& ok" so that it runs even after a failed write; in the same way
    // the file below is closed in every case.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, path, ec);
    if (!ok || ec) {
      std::filesystem::remove(temporary, ec);
      return false;
    }
    return true;
  }
  return false;
}

}  // namespace formats
