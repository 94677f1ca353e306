// The help and version requests, answered without opening a window or a file.
#include "frame/command_line.h"

namespace frame {

CommandLineRequest ReadCommandLine(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments) {
    if (a == "--help" || a == "-h") return CommandLineRequest::Help;
    if (a == "--version" || a == "-V") return CommandLineRequest::Version;
  }
  return CommandLineRequest::Play;
}

std::string UsageText(const std::string& saveFolder) {
  return "Usage: frostkeld [--log | /LOG]\n"
         "A quiet winter picture-swap puzzle.\n"
         "\n"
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

std::string VersionText() { return std::string("Frostkeld ") + FROSTKELD_VERSION + "\n"; }

}  // namespace frame
