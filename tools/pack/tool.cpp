// The commands of frostkeld-pack. Every file it writes goes through a temporary file in the
// destination's folder, renamed into place once complete.
#include "tool.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "formats/pack.h"
#include "files/atomic_file.h"

namespace packtool {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* Usage =
    "Usage: frostkeld-pack COMMAND ...\n"
    "  create OUT [--level 0-8] [--legacy] NAME=PATH... | DIR...\n"
    "      Packs files: each NAME=PATH as entry NAME, each DIR as every regular file under it,\n"
    "      named by its path relative to DIR with '/' between folders. Level 8 (the default)\n"
    "      uses 1 MiB blocks; --legacy writes the older \"1zlp\" form.\n"
    "  list PACK\n"
    "      One line per entry: name, size, stored size, raw or compressed.\n"
    "  extract PACK NAME OUT\n"
    "      Writes entry NAME to the file OUT.\n"
    "  extract-all PACK DIR\n"
    "      Writes every entry under DIR; names that would leave DIR are refused.\n"
    "  --help\n"
    "      Shows this text.\n";

std::optional<Bytes> ReadFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

struct Source {
  std::string name;
  fs::path path;
};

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
      level = args[++i][0] - '0';
    } else if (fs::is_directory(a, ec)) {
      std::vector<Source> found;
      for (fs::recursive_directory_iterator it(a, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (fs::equivalent(it->path(), output, ec)) continue;
        found.push_back({it->path().lexically_relative(a).generic_string(), it->path()});
      }
      if (ec) {
        err << "frostkeld-pack: " << a << ": cannot list the folder: " << ec.message() << "\n";
        return 1;
      }
      std::sort(found.begin(), found.end(),
                [](const Source& x, const Source& y) { return x.name < y.name; });
      sources.insert(sources.end(), found.begin(), found.end());
    } else if (std::size_t eq = a.find('='); eq != std::string::npos && eq > 0) {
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

std::optional<formats::PackReader> OpenPack(const std::string& path, std::ostream& err) {
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    err << "frostkeld-pack: " << path << ": no such pack\n";
    return std::nullopt;
  }
  std::optional<formats::PackReader> pack = formats::PackReader::Open(path);
  if (!pack) err << "frostkeld-pack: " << path << ": not a pack (unreadable, or no \"2zlp\"/\"1zlp\" magic)\n";
  return pack;
}

int List(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "frostkeld-pack: list needs exactly one pack (see --help)\n";
    return 2;
  }
  std::optional<formats::PackReader> pack = OpenPack(args[0], err);
  if (!pack) return 1;
  for (const formats::PackEntry& e : pack->Entries())
    out << e.name << '\t' << e.size << '\t' << e.storedSize << '\t'
        << (e.Raw() ? "raw" : "compressed") << '\n';
  return 0;
}

// Why an unpack failed, for the message.
std::string Failure(const formats::PackEntry& e) {
  return e.Raw() ? "stored data cut short" : "damaged or cut-short compressed data";
}

int Extract(std::span<const std::string> args, std::ostream& err) {
  if (args.size() != 3) {
    err << "frostkeld-pack: extract needs PACK NAME OUT (see --help)\n";
    return 2;
  }
  std::optional<formats::PackReader> pack = OpenPack(args[0], err);
  if (!pack) return 1;
  const formats::PackEntry* e = pack->Find(args[1]);
  if (!e) {
    err << "frostkeld-pack: " << args[0] << ": no entry named " << args[1] << "\n";
    return 1;
  }
  if (pack->UnpackToFile(args[2], args[1]) < 0) {
    err << "frostkeld-pack: " << args[0] << ": entry " << args[1] << ": "
        << (pack->Read(args[1]) ? "cannot write " + args[2] : Failure(*e)) << "\n";
    return 1;
  }
  return 0;
}

// Why a name may not be written under the target folder, or "" when it may.
std::string UnsafeName(const std::string& name) {
  if (name.empty()) return "empty name";
  if (name.find('\0') != std::string::npos) return "contains a NUL byte";
  if (name.find('\\') != std::string::npos) return "contains a backslash";
  if (name.front() == '/') return "absolute path";
  std::size_t start = 0;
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

int ExtractAll(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << "frostkeld-pack: extract-all needs PACK DIR (see --help)\n";
    return 2;
  }
  std::optional<formats::PackReader> pack = OpenPack(args[0], err);
  if (!pack) return 1;
  const std::vector<formats::PackEntry>& entries = pack->Entries();
  // Check every name before writing anything.
  bool refused = false;
  for (const formats::PackEntry& e : entries) {
    std::string why = UnsafeName(e.name);
    if (!why.empty()) {
      std::string shown = e.name;
      std::replace(shown.begin(), shown.end(), '\0', '?');
      err << "frostkeld-pack: " << args[0] << ": entry \"" << shown << "\" refused: " << why << "\n";
      refused = true;
    }
  }
  if (refused) return 1;

  std::error_code ec;
  const fs::path root = args[1];
  fs::create_directories(root, ec);
  const fs::path realRoot = fs::canonical(root, ec);
  if (ec) {
    err << "frostkeld-pack: " << args[1] << ": cannot create the folder\n";
    return 1;
  }
  std::set<std::string> done;
  for (const formats::PackEntry& e : entries) {
    if (!done.insert(e.name).second) continue;  // the game reads the first of equal names
    const fs::path target = realRoot / fs::path(e.name);
    fs::create_directories(target.parent_path(), ec);
    // A folder inside DIR could be a link leading elsewhere.
    fs::path realParent = fs::canonical(target.parent_path(), ec);
    auto [rootEnd, _] = std::mismatch(realRoot.begin(), realRoot.end(), realParent.begin(),
                                      realParent.end());
    if (ec || rootEnd != realRoot.end()) {
      err << "frostkeld-pack: " << args[0] << ": entry " << e.name << ": its folder "
          << (ec ? "cannot be created" : "leads outside " + args[1]) << "\n";
      return 1;
    }
    if (pack->UnpackToFile(target, e.name) < 0) {
      err << "frostkeld-pack: " << args[0] << ": entry " << e.name << ": "
          << (pack->Read(e.name) ? "cannot write " + target.string() : Failure(e)) << "\n";
      return 1;
    }
  }
  out << args[1] << ": " << done.size() << " entries\n";
  return 0;
}

}  // namespace

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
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
