// The help, version and log options and the pictures to add; an unknown option is refused before
// anything starts.
#include "frame/command_line.h"

#include <algorithm>
#include <cctype>

namespace frame {

// Lowers a copy and compares it whole, so "/Log" and "--LOG" match while "/logs" and "-log" do
// not.
bool IsLogOption(const std::string& argument) {
  std::string lower = argument;
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // non-ASCII bytes become where char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "/log" || lower == "--log";
}

// A deciding argument returns a fresh CommandLine, which drops the pictures gathered so far:
// "a.png --help" gives Help with no pictures. Reaching the end leaves the default request, Play.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (const std::string& a : arguments) {
    if (optionsEnded) {
      // "--" lifts the rule about a leading "-", not the one about empty arguments.
      if (a.empty()) return {CommandLineRequest::Unknown, a, {}};
      line.pictures.push_back(a);
      continue;
    }
    if (a == "--help" || a == "-h") return {CommandLineRequest::Help, {}, {}};
    if (a == "--version" || a == "-V") return {CommandLineRequest::Version, {}, {}};
    // Only the first "--" is swallowed; a second one meets optionsEnded above and is added as a
    // picture.
    if (a == "--") {
      optionsEnded = true;
    } else if (IsLogOption(a)) {
      // Accepted at any position before "--", but LogRequested in log_header.cpp looks at the
      // first argument alone, so "a.png --log" adds the picture and starts no log.
      continue;
    } else if (a.empty() || a[0] == '-') {
      // "/" begins a path as often as an option, so only "/LOG" is taken as one.
      return {CommandLineRequest::Unknown, a, {}};
    } else {
      line.pictures.push_back(a);
    }
  }
  return line;
}

std::string UsageText(const std::string& saveFolder) {
  // The conditional needs its own parentheses because + binds tighter than ?:.
  return "Usage: frostkeld [--log | /LOG] [PICTURE...]\n"
         "A quiet winter picture-swap puzzle.\n"
         "\n"
         "  PICTURE        a JPEG, PNG or WebP photo to keep among your own pictures\n"
         "                 and play (several are all kept, under YOUR PICTURES)\n"
         "  --log, /LOG    write a diagnostic log into the save folder (the first\n"
         "                 parameter only, in any letter case)\n"
         "  -h, --help     print this help and exit\n"
         "  -V, --version  print the version and exit\n"
         "\n"
         "Save folder (settings, saved games, screenshots, logs):\n"
         "  " + (saveFolder.empty() ? std::string("(unknown: neither XDG_DATA_HOME nor HOME is set)") : saveFolder) +
         "\n"
         "  or the program's own folder, when a Frostkeld.prefs lies next to it.\n"
         "\n"
         "The keys and files are described in frostkeld(6).\n";
}

std::string UnknownArgumentText(const std::string& argument) {
  // ReadCommandLine refuses only arguments that are empty or begin with "-", so from there "-x"
  // reads "unknown option '-x'" and an empty one "unexpected argument ''".
  const bool option = !argument.empty() && (argument[0] == '-' || argument[0] == '/');
  return std::string("frostkeld: ") + (option ? "unknown option" : "unexpected argument") + " '" + argument + "'\n";
}

std::string VersionText() { return std::string("Frostkeld ") + FROSTKELD_VERSION + "\n"; }

}  // namespace frame
