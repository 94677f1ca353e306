// The program's folder, the per-user folder and the save folder.
#pragma once

#include <string>

namespace state {

// Below the per-user data folder: the save folder when no settings lie next to the program.
inline constexpr const char* kSaveSubpath = "duskwane game studio/Frostkeld";

struct Paths {
  std::string GameDir;  // ends in "/"
  std::string DataDir;  // ends in "/": GameDir, or the installed data found from it
  std::string UserDir;  // ends in "/", or empty when the platform reports no folder
  std::string SaveTo;   // GameDir or UserDir
};

}  // namespace state
