// The commands of frostkeld-pack. Every file it writes goes through a temporary file in the
// destination's folder, renamed into place once complete.
#include "tool.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/atomic_file.h"
#include "formats/pack.h"
#include "formats/utf8.h"

namespace packtool {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Runs the four pack commands, with Run choosing one by the first word and handing it the rest.
// The results are 0 for success, 2 for a wrong command line and 1 for work that failed, with the
// message already written to err. The commands that read a pack open it through OpenPack, and both
// extracts first remove --max-size with TakeMaxSize so that the remaining words can be counted by
// position. Extract-all checks the names and the total size before it creates anything, then
// reaches each entry's folder step by step from one open descriptor of the target.
constexpr const char* Usage =
    "Usage: frostkeld-pack COMMAND ...\n"
    "  create OUT [--level 0-8] [--legacy] NAME=PATH... | DIR...\n"
    "      Packs files: each NAME=PATH as entry NAME, each DIR as every regular file under it,\n"
    "      named by its path relative to DIR with '/' between folders. Level 8 (the default)\n"
    "      uses 1 MiB blocks; --legacy writes the older \"1zlp\" form.\n"
    "  list PACK\n"
    "      One line per entry: name, size, stored size, raw or compressed. Control characters\n"
    "      and bytes that are not UTF-8 in names are shown as \\xHH or \\u{HHHH}, a backslash as \\\\.\n"
    "  extract PACK NAME OUT [--max-size BYTES]\n"
    "      Writes entry NAME to the file OUT.\n"
    "  extract-all PACK DIR [--max-size BYTES]\n"
    "      Writes every entry under DIR; names that would leave DIR, and folders inside DIR\n"
    "      that are symbolic links, are refused.\n"
    "  --max-size BYTES\n"
    "      The most an extract writes in all, with a K, M or G suffix for KiB, MiB or GiB\n"
    "      (default 1G); a pack that would unpack to more is refused before anything is written.\n"
    "  --help\n"
    "      Shows this text.\n";

// Gives nothing for a missing path or one that is not a regular file, which keeps folders and
// devices out. An empty file is a valid result with no bytes, so callers test the optional and not
// the size.
std::optional<Bytes> ReadFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// One file to pack: the name its entry gets and where to read it. The contents are not read until
// all arguments have been accepted.
struct Source {
  std::string name;
  fs::path path;
};

// Options and sources may be mixed in any order after OUT, since the pack is built only when the
// whole line has been read; --level and --legacy therefore hold for all entries. The pack grows in
// memory and is written once at the end, so a source that cannot be read leaves an existing OUT as
// it was.
int Create(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "frostkeld-pack: create needs an output file (see --help)\n";
    return 2;
  }
  const fs::path output = args[0];
  int level = 8;
  bool legacy = false;
  std::vector<Source> sources;
  std::error_code ec;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--legacy") {
      legacy = true;
    } else if (a == "--level") {
      if (i + 1 >= args.size() || args[i + 1].size() != 1 || args[i + 1][0] < '0' ||
          args[i + 1][0] > '8') {
        err << "frostkeld-pack: --level needs a number from 0 to 8\n";
        return 2;
      }
      // The test above guarantees one digit from 0 to 8, so subtracting '0' gives its value; ++i
      // also steps over the word just used.
      level = args[++i][0] - '0';
    } else if (fs::is_directory(a, ec)) {
      std::vector<Source> found;
      for (fs::recursive_directory_iterator it(a, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // When OUT already exists inside the folder being packed, it is left out, or a second run
        // would pack the result of the first.
        if (fs::equivalent(it->path(), output, ec)) continue;
        found.push_back({it->path().lexically_relative(a).generic_string(), it->path()});
      }
      // A listing that broke off is an error, since going on would quietly make a pack with files
      // missing.
      if (ec) {
        err << "frostkeld-pack: " << a << ": cannot list the folder: " << ec.message() << "\n";
        return 1;
      }
      // The order in which a folder is listed is unspecified; sorting by name gives the same entry
      // order for the same files. Separate arguments keep the order in which they were given.
      std::sort(found.begin(), found.end(),
                [](const Source& x, const Source& y) { return x.name < y.name; });
      sources.insert(sources.end(), found.begin(), found.end());
    } else if (std::size_t eq = a.find('='); eq != std::string::npos && eq > 0) {
      // The split is at the first '=', so a path may contain more of them but a name cannot:
      // "a=b=c" is entry "a" from path "b=c".
      sources.push_back({a.substr(0, eq), a.substr(eq + 1)});
    } else {
      err << "frostkeld-pack: " << a << ": neither NAME=PATH nor a folder\n";
      return 2;
    }
  }
  Bytes pack = formats::BuildPack({}, level, legacy);
  for (const Source& s : sources) {
    std::optional<Bytes> data = ReadFile(s.path);
    if (!data) {
      err << "frostkeld-pack: " << s.path.string() << ": cannot read the file for entry " << s.name
          << "\n";
      return 1;
    }
    if (!formats::AppendPackEntry(pack, {s.name, *data}, level, legacy)) {
      err << "frostkeld-pack: entry " << s.name << ": name longer than 32767 bytes\n";
      return 1;
    }
  }
  if (!files::WriteFileAtomically(output, pack)) {
    err << "frostkeld-pack: " << output.string() << ": cannot write the pack\n";
    return 1;
  }
  out << output.string() << ": " << sources.size() << " entries, " << pack.size() << " bytes\n";
  return 0;
}

// A name as it can be shown on a terminal: control characters (C0, DEL and C1) and bytes that
// are not UTF-8 escaped, so that a hostile entry name cannot drive the terminal.
std::string Shown(std::string_view name) {
  std::string out;
  char hex[16];
  for (std::size_t at = 0; at < name.size();) {
    const formats::Utf8Char c = formats::DecodeUtf8At(name, at);
    if (!c.valid) {
      // The cast keeps a byte from 0x80 up from being sign-extended where char is signed; 0xE9
      // would otherwise print as FFFFFFE9.
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(name[at]));
      out += hex;
    } else if (c.code < 0x20 || (c.code >= 0x7F && c.code < 0xA0)) {
      if (c.code < 0x80) std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c.code));
      else std::snprintf(hex, sizeof hex, "\\u{%04X}", static_cast<unsigned>(c.code));
      out += hex;
    } else if (c.code == '\\') {
      // Doubled, so that a name really containing the characters \x1B reads differently from an
      // escaped control character.
      out += "\\\\";
    } else {
      out.append(name.substr(at, c.length));
    }
    // The decoder must report a length of at least 1 for an invalid byte too, or this loop would
    // not end.
    at += c.length;
  }
  return out;
}

// Writes the reason for a failure itself, so callers just return 1 when they get nothing.
std::optional<formats::PackReader> OpenPack(const std::string& path, std::ostream& err) {
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    err << "frostkeld-pack: " << path << ": no such pack\n";
    return std::nullopt;
  }
  formats::Result<formats::PackReader> pack = formats::PackReader::Open(path);
  if (!pack) err << "frostkeld-pack: " << path << ": " << pack.Reason() << "\n";
  return std::move(pack).Optional();
}

int List(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "frostkeld-pack: list needs exactly one pack (see --help)\n";
    return 2;
  }
  std::optional<formats::PackReader> pack = OpenPack(args[0], err);
  if (!pack) return 1;
  // Shown turns tabs and line breaks into escapes, so a name cannot add columns or lines to this
  // output.
  for (const formats::PackEntry& e : pack->Entries())
    out << Shown(e.name) << '\t' << e.size << '\t' << e.storedSize << '\t'
        << (e.Raw() ? "raw" : "compressed") << '\n';
  return 0;
}

constexpr std::uint64_t DefaultMaxSize = std::uint64_t{1} << 30;

// "--max-size BYTES" taken out of args; false with a message when it is malformed.
bool TakeMaxSize(std::vector<std::string>& args, std::uint64_t& limit, std::ostream& err) {
  // The option may stand anywhere among the words, and if it is repeated the last value holds.
  limit = DefaultMaxSize;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--max-size") continue;
    const std::string value = i + 1 < args.size() ? args[i + 1] : "";
    std::uint64_t n = 0;
    const char* end = value.data() + value.size();
    // Parsing stops at the first character that is not a digit: for "512M" n is 512 and rest
    // points at the M. A minus sign or a missing number sets ec.
    auto [rest, ec] = std::from_chars(value.data(), end, n);
    int shift = 0;
    if (rest != end && rest + 1 == end) {
      // Setting bit 0x20 makes an ASCII capital small, so K and k are the same unit; -1 marks an
      // unknown one.
      const char unit = static_cast<char>(*rest | 0x20);
      shift = unit == 'k' ? 10 : unit == 'm' ? 20 : unit == 'g' ? 30 : -1;
      if (shift > 0) ++rest;
    }
    // The test for a negative shift must come before the last one, because shifting by a negative
    // count is undefined. The last one rejects values that would overflow: with G, n may be at
    // most 17179869183. "512M" passes and gives 536870912.
    if (value.empty() || ec != std::errc() || rest != end || shift < 0 || n == 0 ||
        n > (std::numeric_limits<std::uint64_t>::max() >> shift)) {
      err << "frostkeld-pack: --max-size needs a number of bytes above 0, with K, M or G if wanted\n";
      return false;
    }
    limit = n << shift;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    // Stays on the same index, where the word after the removed pair now stands. At i = 0 the
    // unsigned value wraps, and the loop's ++i brings it back to 0.
    --i;
  }
  return true;
}

std::string TooLarge(const std::string& pack, std::uint64_t total, std::uint64_t limit) {
  return "frostkeld-pack: " + pack + ": would unpack to " + std::to_string(total) +
         " bytes, more than the limit of " + std::to_string(limit) +
         " bytes; nothing written (raise the limit with --max-size)\n";
}

int Extract(std::span<const std::string> given, std::ostream& err) {
  std::vector<std::string> args(given.begin(), given.end());
  std::uint64_t limit = 0;
  // Must come before the count below, which expects just PACK, NAME and OUT.
  if (!TakeMaxSize(args, limit, err)) return 2;
  if (args.size() != 3) {
    err << "frostkeld-pack: extract needs PACK NAME OUT (see --help)\n";
    return 2;
  }
  std::optional<formats::PackReader> pack = OpenPack(args[0], err);
  if (!pack) return 1;
  const formats::PackEntry* e = pack->Find(args[1]);
  if (!e) {
    err << "frostkeld-pack: " << args[0] << ": no entry named " << Shown(args[1]) << "\n";
    return 1;
  }
  // Compares the size recorded in the pack before the output is touched, so that the refusal can
  // give both figures; the limit is also passed on to the unpacking.
  if (e->size > limit) {
    err << TooLarge(args[0], e->size, limit);
    return 1;
  }
  formats::Result<std::uint64_t> written = pack->UnpackToFile(args[2], args[1], limit);
  if (!written) {
    // The output path is added only to reasons that begin with "cannot write", so this depends on
    // the wording used by the pack reader.
    err << "frostkeld-pack: " << args[0] << ": entry " << Shown(args[1]) << ": " << written.Reason()
        << (written.Reason().starts_with("cannot write") ? " " + args[2] : "") << "\n";
    return 1;
  }
  return 0;
}

// Why a name may not be written under the target folder, or "" when it may.
std::string UnsafeName(const std::string& name) {
  // Comes first, since front() below must not be called on an empty string.
  if (name.empty()) return "empty name";
  // The system calls take C strings and would stop at the NUL, acting on a shorter name than the
  // one checked here.
  if (name.find('\0') != std::string::npos) return "contains a NUL byte";
  if (name.find('\\') != std::string::npos) return "contains a backslash";
  if (name.front() == '/') return "absolute path";
  std::size_t start = 0;
  // With <= a trailing slash is caught as well: "a/" has size 2, and the pass with start = 2 finds
  // an empty part. An accepted name therefore always ends in a file name.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string_view part(name.data() + start, end - start);
    if (part == "..") return "contains \"..\"";
    if (part.empty() || part == ".") return "empty or \".\" path component";
    start = end + 1;
  }
  return {};
}

// A folder descriptor, closed when it goes.
class Folder {
 public:
  explicit Folder(int fd = -1) : fd_(fd) {}
  // The source is left with -1, so the descriptor has one owner and is closed once.
  Folder(Folder&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Folder& operator=(Folder&& o) noexcept {
    // The old descriptor goes to the moved-from object and is closed when that one is destroyed.
    std::swap(fd_, o.fd_);
    return *this;
  }
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The folder of an entry's file under root, each folder on the way made when missing and opened
// without following a link, so that nothing is ever written outside root; or why not.
std::optional<Folder> OpenEntryFolder(const Folder& root, const std::string& name, std::string& why) {
  // Starts from a duplicate, because at is replaced and closed on the way down while root must
  // stay open for the next entries. A name without a slash gets this duplicate back.
  Folder at(::fcntl(root.fd(), F_DUPFD_CLOEXEC, 0));
  std::size_t start = 0;
  for (std::size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1) {
    // For "ui/icons/a.png" the second pass has part "ui/icons", for messages, and component
    // "icons", for the calls relative to at. The file name after the last slash is never opened
    // here.
    const std::string part = name.substr(0, slash);
    const std::string component = name.substr(start, slash - start);
    // Something already there is no error yet; the open below decides whether it is a usable
    // folder.
    if (::mkdirat(at.fd(), component.c_str(), 0755) != 0 && errno != EEXIST) {
      why = "its folder " + Shown(part) + " cannot be created: " + std::strerror(errno);
      return std::nullopt;
    }
    // O_NOFOLLOW guards just the last component of a path, which is why the folders are opened one
    // at a time instead of with a single call on the whole path.
    Folder next(::openat(at.fd(), component.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.fd() < 0) {
      struct stat st {};
      why = "its folder " + Shown(part) +
            (::fstatat(at.fd(), component.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)
                 ? " is a symbolic link (refused: it could lead outside the folder)"
                 : std::string(" cannot be opened: ") + std::strerror(errno));
      return std::nullopt;
    }
    // After the swap, next holds the parent folder and closes it at the end of this pass, so a
    // deep path does not pile up descriptors.
    at = std::move(next);
  }
  return at;
}

// Writes bytes as file in folder with the one atomic writer, through the folder's descriptor
// (/proc/self/fd), so that the folder written in is the one opened without following links even
// if a link is swapped in meanwhile; the plain path, checked folder by folder, where /proc is
// missing. Errno is left set on failure.
bool WriteInFolder(const Folder& folder, const fs::path& plain, const std::string& file,
                   std::span<const std::uint8_t> bytes) {
  // The path names the descriptor by number, so folder must stay open until the write has
  // finished.
  const fs::path pinned = "/proc/self/fd/" + std::to_string(folder.fd());
  std::error_code ec;
  return files::WriteFileAtomically(fs::is_directory(pinned, ec) ? pinned / file : plain, bytes);
}

int ExtractAll(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args(given.begin(), given.end());
  std::uint64_t limit = 0;
  if (!TakeMaxSize(args, limit, err)) return 2;
  if (args.size() != 2) {
    err << "frostkeld-pack: extract-all needs PACK DIR (see --help)\n";
    return 2;
  }
  std::optional<formats::PackReader> pack = OpenPack(args[0], err);
  if (!pack) return 1;
  const std::vector<formats::PackEntry>& entries = pack->Entries();
  // Check every name and the total before writing anything.
  bool refused = false;
  std::set<std::string> names;
  // Counts each name once and stops growing just past the limit, so adding sizes cannot wrap round
  // to a small total. With a limit of 100, sizes 60 and 50 give 101, since 50 is more than the 40
  // left, and later entries leave it there.
  std::uint64_t total = 0;
  for (const formats::PackEntry& e : entries) {
    std::string why = UnsafeName(e.name);
    if (!why.empty()) {
      err << "frostkeld-pack: " << args[0] << ": entry \"" << Shown(e.name) << "\" refused: " << why << "\n";
      // The loop goes on, so one run reports all refused names.
      refused = true;
    }
    // The game reads the first of equal names.
    if (names.insert(e.name).second) total = e.size > limit - std::min(total, limit) ? limit + 1 : total + e.size;
  }
  if (refused) return 1;
  if (total > limit) {
    // The total above is capped just past the limit, so the message needs its own sum, held at the
    // largest 64-bit value if it would overflow.
    std::uint64_t sum = 0;
    std::set<std::string> counted;
    for (const formats::PackEntry& e : entries)
      if (counted.insert(e.name).second) sum = e.size > UINT64_MAX - sum ? UINT64_MAX : sum + e.size;
    err << TooLarge(args[0], sum, limit);
    return 1;
  }

  std::error_code ec;
  // The error code is not looked at, because the open that follows fails if there is no usable
  // folder.
  fs::create_directories(args[1], ec);
  // DIR itself may be a symbolic link, as the user named it; the ban on links applies to the
  // folders below it.
  const Folder root(::open(args[1].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (root.fd() < 0) {
    err << "frostkeld-pack: " << args[1] << ": cannot create the folder\n";
    return 1;
  }
  std::set<std::string> done;
  for (const formats::PackEntry& e : entries) {
    // Equal names are written once, just as they were counted once. A failure further down ends
    // the command, and files already written stay.
    if (!done.insert(e.name).second) continue;
    std::string why;
    const std::optional<Folder> folder = OpenEntryFolder(root, e.name, why);
    if (!folder) {
      err << "frostkeld-pack: " << args[0] << ": entry " << Shown(e.name) << ": " << why << "\n";
      return 1;
    }
    formats::Result<std::vector<std::uint8_t>> content = pack->Read(e.name, limit);
    if (!content) {
      err << "frostkeld-pack: " << args[0] << ": entry " << Shown(e.name) << ": " << content.Reason() << "\n";
      return 1;
    }
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole name is taken; "ui/a.png"
    // gives "a.png".
    const std::string file = e.name.substr(e.name.rfind('/') + 1);
    // Cleared so that the message below does not report an error left by an earlier call.
    errno = 0;
    if (!WriteInFolder(*folder, fs::path(args[1]) / e.name, file, *content)) {
      err << "frostkeld-pack: " << args[0] << ": entry " << Shown(e.name) << ": cannot write "
          << (fs::path(args[1]) / e.name).string() << ": " << std::strerror(errno) << "\n";
      return 1;
    }
  }
  out << args[1] << ": " << done.size() << " entries\n";
  return 0;
}

}  // namespace

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    // A call without a command is an error and prints the help to err with 2; asking for help
    // prints it to out with 0.
    err << Usage;
    return 2;
  }
  const std::string& command = args[0];
  std::span<const std::string> rest = args.subspan(1);
  if (command == "--help" || command == "-h" || command == "help") {
    out << Usage;
    return 0;
  }
  if (command == "create") return Create(rest, out, err);
  if (command == "list") return List(rest, out, err);
  if (command == "extract") return Extract(rest, err);
  if (command == "extract-all") return ExtractAll(rest, out, err);
  err << "frostkeld-pack: unknown command " << command << " (see --help)\n";
  return 2;
}

}  // namespace packtool
