// Finding the program's folder and the per-user folder, and creating a folder path.
#include "frame/folders.h"

#include <filesystem>

#include "media/system.h"

namespace frame {

std::string ProgramFolder() {
  const std::string program = media::ProgramPath();
  const auto slash = program.rfind('/');
  if (slash == std::string::npos) return "";
  return program.substr(0, slash + 1);
}

std::string DataFolder(const std::string& programFolder) {
  constexpr const char* kPack = "Frostkeld.data";
  if (programFolder.empty() || media::FileSize(programFolder + kPack) >= 0) return programFolder;
  // The program's folder is a real path (no links), so ".." may be taken lexically.
  std::string installed =
      std::filesystem::path(programFolder + FROSTKELD_DATA_FROM_PROGRAM + "/").lexically_normal().string();
  if (installed.empty() || installed.back() != '/') installed += '/';
  if (media::FileSize(installed + kPack) >= 0) return installed;
  return programFolder;
}

std::string UserDataPath(const std::string& subpath) {
  std::string base = media::UserDataFolder();
  if (base.empty()) base = media::HomeFolder();
  if (base.empty()) return "";
  if (base.back() != '/') base += '/';
  return base + subpath + "/";
}

bool CreateFolderPath(std::string path) {
  if (path.empty()) return false;
  if (path.back() != '/') path += '/';
  if (media::FileSize(path) == -2) return true;
  bool ok = true;
  std::string built;
  std::size_t start = 0;
  while (start < path.size()) {
    const auto slash = path.find('/', start);
    built += path.substr(start, slash - start) + "/";
    start = slash + 1;
    if (built == "/") continue;  // the root of an absolute path
    if (media::FileSize(built) == -2) continue;
    if (!media::CreateFolder(built)) ok = false;
  }
  return ok;
}

}  // namespace frame
