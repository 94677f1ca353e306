// Finding the program's folder and the per-user folder, and creating a folder path.
#pragma once

#include <string>

namespace frame {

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
