// What the command line asks for before anything starts: a game, or only a printed text.
#pragma once

#include <string>
#include <vector>

namespace frame {

enum class CommandLineRequest { Play, Help, Version, Unknown };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::Play;
  std::string unknown;                // the argument that was not understood, for Unknown
  std::vector<std::string> pictures;  // files to add as the player's own pictures, for Play
};

// Read in order: "--help"/"-h", "--version"/"-V" or an option that is none of these nor the log
// option decides, the first of them winning. Any other argument is a picture to add (after
// "--", every one is, even one that begins with "-"); an empty one is refused.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);
// "--log" or "/LOG", in any letter case.
bool IsLogOption(const std::string& argument);
// The usage printed by --help, naming the per-user save folder it is given.
std::string UsageText(const std::string& saveFolder);
// The line before the usage on stderr when an argument was not understood.
std::string UnknownArgumentText(const std::string& argument);
// The line printed by --version.
std::string VersionText();

}  // namespace frame
