// The program's folder, the per-user folder and the save folder.
#pragma once

#include <string>

namespace frame {

// Below the per-user data folder: the save folder when no settings lie next to the program.
inline constexpr const char* kSaveSubpath = "duskwane game studio/Frostkeld";

struct Paths {
  std::string GameDir;  // ends in "/"
  std::string DataDir;  // ends in "/": GameDir, or the installed data found from it
  std::string UserDir;  // ends in "/", or empty when the platform reports no folder
  std::string SaveTo;   // GameDir or UserDir
};

// The folder of the running program, ending in "/"; "" when it cannot be read.
std::string ProgramFolder();
// The folder of the pack, languages, cursor and icon: programFolder itself when the pack lies
// there (a build, a portable copy), otherwise the installed data folder at its place relative
// to the program when the pack lies there, otherwise programFolder. Ends in "/".
std::string DataFolder(const std::string& programFolder);
// The per-user data folder + subpath + "/"; the home folder stands in for a data folder that
// cannot be read; "" when neither is known.
std::string UserDataPath(const std::string& subpath);
// Creates every missing level of path (a trailing "/" is added); true when every creation
// that was needed succeeded.
bool CreateFolderPath(std::string path);

}  // namespace frame
