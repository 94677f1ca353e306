// Where screenshots go: the desktop's Pictures folder, or a portable copy's own folder.
#pragma once

#include <string>

namespace state { struct Game; }

namespace frame {

// XDG_PICTURES_DIR from the text of a user-dirs.dirs file, ending in "/"; only the quoted
// "$HOME/..." and absolute forms count (the file is shell syntax, but nothing in it is run or
// expanded), the last one wins, and a value that is the home folder itself means none: "".
std::string PicturesFolderFromUserDirs(const std::string& userDirs, const std::string& home);
// The Pictures folder from the user's user-dirs.dirs, else "~/Pictures/"; "" without a home.
std::string PicturesFolder();
// SaveTo in a portable copy (the settings beside the program), else PicturesFolder() +
// "Frostkeld/"; "" when there is none.
std::string ScreenshotFolder(const state::Game& game);

}  // namespace frame
