// The program's folder, the per-user folder and the save folder.
#pragma once

#include <string>

namespace state {

struct Paths {
  std::string GameDir;  // ends in "/"
  std::string UserDir;  // ends in "/", or empty when the platform reports no folder
  std::string SaveTo;   // GameDir or UserDir
};

}  // namespace state
