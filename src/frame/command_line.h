// What the command line asks for before anything starts: a game, or only a printed text.
#pragma once

#include <string>
#include <vector>

namespace frame {

enum class CommandLineRequest { Play, Help, Version };

// "--help"/"-h" or "--version"/"-V" anywhere on the line, the first of them winning; every
// other parameter (the log option, unknown words) leaves the game to start as usual.
CommandLineRequest ReadCommandLine(const std::vector<std::string>& arguments);
// The usage printed by --help, naming the per-user save folder it is given.
std::string UsageText(const std::string& saveFolder);
// The line printed by --version.
std::string VersionText();

}  // namespace frame
