// The save folder's lock, careful reads, files moved aside, and the one message of a failed write.
#include "frame/saves.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "formats/atomic_file.h"
#include "frame/progress.h"
#include "frame/settings.h"
#include "state/game.h"
#include "media/system.h"

namespace frame {

using state::Game;

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Show(Game& game, const std::string& text) {
  game.media.MessageBox("Frostkeld", text);
  ++game.saves.messagesShown;
}

// The log line of every failed write, and the one short message of the run.
void ReportWriteFailure(Game& game, const std::string& path, const std::string& why) {
  game.log.Line("Saving " + NameOf(path) + ":", "FAILED, " + why);
  if (game.saves.failureShown) return;
  game.saves.failureShown = true;
  Show(game, game.strings.TextOr("tErrorSAVE", "Frostkeld could not save in this folder:") + "\n" +
                 FolderOf(path) + "\n" + why + "\n" +
                 game.strings.TextOr("tErrorSAVEKEPT", "The files saved before are unchanged."));
}

}  // namespace

SaveLock::SaveLock(const std::string& folder) {
  if (folder.empty()) return;
  // The folder itself carries the lock: nothing is left in it, and a read-only one locks too.
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // The other copy holds it only for one read and write; a copy stuck for seconds is not waited
  // for (the write is still whole, only the merge may miss what it stores meanwhile).
  for (int tries = 0; tries < 200; ++tries) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    ::usleep(10000);
  }
}

SaveLock::~SaveLock() {
  if (fd_ < 0) return;
  if (held_) ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

SaveRead ReadSaveFile(const std::string& path, std::size_t limit, bool takeFirst) {
  SaveRead result;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return result;
    result.state = SaveRead::State::Unreadable;
    result.why = std::strerror(errno);
    return result;
  }
  result.state = SaveRead::State::Unreadable;
  if (!S_ISREG(st.st_mode)) {
    result.why = "not a plain file";
    return result;
  }
  if (!takeFirst && static_cast<std::uint64_t>(st.st_size) > limit) {
    result.why = "larger than " + std::to_string(limit) + " bytes";
    return result;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    result.why = std::strerror(error);
    result.transient = error == EMFILE || error == ENFILE || error == ENOMEM;
    return result;
  }
  const std::size_t want = std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), limit);
  result.bytes.resize(want);
  std::size_t done = 0;
  int error = 0;
  while (done < want) {
    const ssize_t n = ::read(fd, result.bytes.data() + done, want - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (error != 0) {
    result.bytes.clear();
    result.why = std::strerror(error);
    result.transient = error == ENOMEM;
    return result;
  }
  result.bytes.resize(done);  // a file that shrank meanwhile is read as it now is
  result.state = SaveRead::State::Read;
  return result;
}

bool MoveAsideIfUnreadable(Game& game, const std::string& path, SaveRead& current) {
  if (current.state != SaveRead::State::Unreadable) return true;
  if (current.transient) {
    ReportWriteFailure(game, path, current.why);
    return false;
  }
  const std::string stamp = media::FormatDate("%yyyy-%mm-%dd--%hh-%ii-%ss", media::LocalDate());
  for (int n = 1; n < 100; ++n) {
    std::string aside = path + ".unreadable " + stamp;
    if (n > 1) aside += ' ' + std::to_string(n);  // not " " + ...: a false -Wrestrict in GCC 12 at -O3
    // Never over a file already kept under that name.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      game.log.Line("Kept unreadable file:", NameOf(aside));
      current = SaveRead{};
      return true;
    }
    if (errno != EEXIST) break;
  }
  game.log.Line("Kept unreadable file:", "FAILED, " + NameOf(path) + " not written");
  return false;
}

bool WriteSaveFile(Game& game, const std::string& path, const std::vector<std::uint8_t>& bytes) {
  errno = 0;
  if (media::WriteSaveFileAtomically(path, bytes)) return true;
  ReportWriteFailure(game, path, errno != 0 ? std::strerror(errno) : "unknown error");
  return false;
}

void RemoveStaleTemporaries(Game& game) {
  const std::string& folder = game.paths.SaveTo;
  if (!game.saves.enabled || folder.empty()) return;
  const SaveLock lock(folder);
  std::vector<std::string> names = {"Frostkeld.prefs", "Frostkeld.scores"};
  for (const std::string& temporary : media::ListFolder(folder, ".Frostkeld *.bmp.*.tmp"))
    names.push_back(temporary.substr(1, temporary.size() - 1 - 17));  // "." name "." 12 digits ".tmp"
  int removed = formats::RemoveStaleTemporaries(folder, names);
  // Earlier versions of the game named them "<file>.tmp-" and six letters.
  for (const std::string& old : media::ListFolder(folder, "Frostkeld.[ps][rc][eo][fr]*.tmp-??????"))
    if ((old.rfind("Frostkeld.prefs.tmp-", 0) == 0 || old.rfind("Frostkeld.scores.tmp-", 0) == 0) &&
        media::DeleteFile(folder + old))
      ++removed;
  if (removed > 0) game.log.Line("Removed stale temporary files:", std::to_string(removed));
}

void NoteUnreadable(Game& game, const std::string& name, const std::string& why) {
  game.saves.notices.push_back({state::SaveState::Notice::Unreadable, name + " (" + why + ")"});
}

void SaveWhatChanged(Game& game) {
  if (game.fatal) return;
  if (game.puzzle.changedSlots.any()) WriteProgress(game, game.paths.SaveTo);
  if (game.saves.settingsToSave) {
    game.saves.settingsToSave = false;
    WriteSettings(game, game.paths.SaveTo);
  }
}

void ShowNotices(Game& game) {
  state::StringTable& t = game.strings;
  for (const state::SaveState::Notice& notice : game.saves.notices) {
    std::string text;
    if (notice.kind == state::SaveState::Notice::Unreadable) {
      game.log.Line("Unreadable save file:", notice.detail);
      text = t.TextOr("tNoticeUNREADABLE", "Frostkeld could not read this saved file and left it as it is:") +
             "\n" + notice.detail + "\n" +
             t.TextOr("tNoticeRENAMED", "It will be kept under a new name when the game next saves.");
    } else {
      game.log.Line("Save folder:", "none, playing without saving");
      text = t.TextOr("tNoticeNOSAVE",
                      "Frostkeld found no folder to save in (no home folder is known). "
                      "You can play, but nothing will be saved.");
    }
    Show(game, text);
  }
  game.saves.notices.clear();
}

}  // namespace frame
