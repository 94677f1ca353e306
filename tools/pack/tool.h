// The commands of frostkeld-pack: create, list, extract and extract-all.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace packtool {

// Runs one command line (without the program name). Listings and help go to out, one-line
// failure messages to err. Returns the process exit code: 0 success, 1 failure, 2 bad usage.
int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace packtool
