// What the player is told about the save folder: the notices of the start-up, the one message of
// a failed write, the lock's waits, and files moved aside.
#include "frame/saves.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "files/atomic_file.h"
#include "frame/own_games.h"
#include "frame/progress.h"
#include "frame/saved_games.h"
#include "frame/settings.h"
#include "presentation/fatal.h"
#include "state/game.h"
#include "media/picture_store.h"
#include "media/system.h"

namespace frame {

using state::Game;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kLockFile = ".Frostkeld.lock";
// Another copy holds the lock for one read and write, a few milliseconds.
constexpr auto kBriefWait = std::chrono::milliseconds(20);
constexpr auto kEndingWait = std::chrono::milliseconds(2000);
constexpr auto kRetryAfter = std::chrono::milliseconds(250);
constexpr auto kBusyTooLong = std::chrono::seconds(3);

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

std::string BusyText(Game& game) {
  return game.strings.TextOr("tErrorSAVEBUSY", "Another copy of Frostkeld is keeping this folder busy.");
}

// The one short message of the run about a failed write.
void ShowWriteFailure(Game& game, const std::string& folder, const std::string& why) {
  if (game.saves.failureShown) return;
  game.saves.failureShown = true;
  Show(game, game.strings.TextOr("tErrorSAVE", "Frostkeld could not save in this folder:") + "\n" + folder +
                 "\n" + why + "\n" +
                 game.strings.TextOr("tErrorSAVEKEPT", "The files saved before are unchanged."));
}

// The log line of every failed write, and the one short message of the run.
void ReportWriteFailure(Game& game, const std::string& path, const std::string& why) {
  game.log.Line("Saving " + NameOf(path) + ":", "FAILED, " + why);
  ShowWriteFailure(game, FolderOf(path), why);
}

}  // namespace

SaveLock::SaveLock(Game& game, const std::string& folder, const std::string& file, bool canWait)
    // The end of the run waits once: a folder still busy then is not waited for again by each file.
    : lock_(folder, kLockFile, game.saves.ending && !game.saves.waitedAtEnd ? kEndingWait : kBriefWait) {
  state::SaveState& s = game.saves;
  if (lock_.Held()) {
    s.lockBusy = false;
    return;
  }
  if (!canWait) return;  // the caller says what was lost
  if (lock_.state() == files::FolderLock::State::Failed || s.ending) {
    s.waitedAtEnd = s.ending;
    ReportWriteFailure(game, folder + file, Why(game));
    return;
  }
  const auto now = Clock::now();
  if (!s.lockBusy) {
    game.log.Line("Saving " + file + ":", "waiting, the save folder is busy");
    s.busySince = now;
  }
  s.lockBusy = true;
  s.retryAt = now + kRetryAfter;
  if (!s.busyShown && now - s.busySince >= kBusyTooLong) {
    s.busyShown = true;
    Show(game, game.strings.TextOr("tErrorSAVE", "Frostkeld could not save in this folder:") + "\n" + folder +
                   "\n" + BusyText(game) + "\n" +
                   game.strings.TextOr("tErrorSAVELATER", "Frostkeld will save as soon as it is free."));
  }
}

std::string SaveLock::Why(Game& game) const {
  return lock_.state() == files::FolderLock::State::Busy ? BusyText(game) : ErrorText(lock_.error());
}

bool MoveAsideIfUnreadable(Game& game, const std::string& path, SaveRead& current) {
  if (current.state != SaveRead::State::Unreadable) return true;
  if (current.transient) {
    ReportWriteFailure(game, path, current.why);
    return false;
  }
  const std::string stamp = media::FormatDate("%yyyy-%mm-%dd--%hh-%ii-%ss", media::LocalDate());
  const std::string aside = files::MoveAside(path, ".unreadable " + stamp);
  if (!aside.empty()) {
    game.log.Line("Kept unreadable file:", NameOf(aside));
    current = SaveRead{};
    return true;
  }
  const int error = errno;
  game.log.Line("Kept unreadable file:", "FAILED, " + NameOf(path) + " not written");
  ReportWriteFailure(game, path, ErrorText(error));
  return false;
}

bool WriteSaveFile(Game& game, const std::string& path, const std::vector<std::uint8_t>& bytes) {
  errno = 0;
  if (files::WriteFileAtomically(path, bytes, {.followLink = true})) return true;
  ReportWriteFailure(game, path, ErrorText(errno));
  return false;
}

void ReportScreenshotFailure(Game& game, const std::string& why) {
  game.log.Line("Saving screenshot:", "FAILED");
  game.log.Line("Cause:", why);
  ShowWriteFailure(game, game.paths.SaveTo, why);
}

std::string ErrorText(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

void RemoveStaleTemporaries(Game& game) {
  const std::string& folder = game.paths.SaveTo;
  if (!game.saves.enabled || folder.empty()) return;
  // Held by another copy, the temporary files are its writes under way, not stale ones.
  const files::FolderLock lock(folder, kLockFile, kBriefWait);
  if (!lock.Held()) return;
  std::vector<std::string> names = {"Frostkeld.prefs", "Frostkeld.scores", "Frostkeld.games", kOwnGamesFile};
  // Screenshots: PNG now, BMP from earlier versions of the game.
  for (const char* pattern : {".Frostkeld *.png.*.tmp", ".Frostkeld *.bmp.*.tmp"})
    for (const std::string& temporary : media::ListFolder(folder, pattern))
      names.push_back(temporary.substr(1, temporary.size() - 1 - 17));  // "." name "." 12 digits ".tmp"
  int removed = files::RemoveStaleTemporaries(folder, names);
  // Earlier versions of the game named them "<file>.tmp-" and six letters.
  for (const std::string& old : media::ListFolder(folder, "Frostkeld.[ps][rc][eo][fr]*.tmp-??????"))
    if ((old.rfind("Frostkeld.prefs.tmp-", 0) == 0 || old.rfind("Frostkeld.scores.tmp-", 0) == 0) &&
        media::DeleteFile(folder + old))
      ++removed;
  // The kept pictures' writes: ".<id>.jpg.<12 digits>.tmp" and ".<id>.thumb.jpg.<12 digits>.tmp".
  // They are made without the lock (no two are ever to one name), so only old ones are stale.
  const std::string pictures = media::OwnPicturesFolder(folder);
  std::vector<std::string> pictureNames;
  for (const std::string& temporary : media::ListFolder(pictures, ".????????????????*.jpg.????????????.tmp")) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(pictures + temporary, error);
    if (!error && std::filesystem::file_time_type::clock::now() - written > std::chrono::minutes(10))
      pictureNames.push_back(temporary.substr(1, temporary.size() - 1 - 17));
  }
  if (!pictureNames.empty()) removed += files::RemoveStaleTemporaries(pictures, pictureNames);
  if (removed > 0) game.log.Line("Removed stale temporary files:", std::to_string(removed));
}

void NoteUnreadable(Game& game, const std::string& path, const SaveRead& read) {
  using Notice = state::SaveState::Notice;
  const Notice::Kind kind = read.transient               ? Notice::UnreadableForNow
                            : files::CanMoveAside(path) ? Notice::Unreadable
                                                        : Notice::UnreadableStays;
  game.saves.notices.push_back({kind, path + " (" + read.why + ")"});
}

void SaveWhatChanged(Game& game) {
  if (!presentation::SavesMayBeWritten(game)) return;
  state::SaveState& s = game.saves;
  // A folder another copy keeps busy is tried again a moment later, not on every pass.
  if (s.lockBusy && Clock::now() < s.retryAt) return;
  if (game.puzzle.changedSlots.any()) WriteProgress(game, game.paths.SaveTo);
  if (game.puzzle.changedSizedGames.any() && !s.lockBusy) WriteSavedGames(game, game.paths.SaveTo);
  if (!game.ownPictures.games.changed.empty() && !s.lockBusy) WriteOwnGames(game, game.paths.SaveTo);
  if (s.settingsToSave && !s.lockBusy) {
    s.settingsToSave = false;
    WriteSettings(game, game.paths.SaveTo);
    if (s.lockBusy) s.settingsToSave = true;
  }
}

void ShowNotices(Game& game) {
  using Notice = state::SaveState::Notice;
  state::StringTable& t = game.strings;
  for (const Notice& notice : game.saves.notices) {
    std::string text;
    if (notice.kind == Notice::NoSaveFolder) {
      game.log.Line("Save folder:", "none, playing without saving");
      text = t.TextOr("tNoticeNOSAVE",
                      "Frostkeld found no folder to save in (no home folder is known). "
                      "You can play, but nothing will be saved.");
    } else {
      game.log.Line("Unreadable save file:", notice.detail);
      text = t.TextOr("tNoticeUNREADABLE", "Frostkeld could not read this saved file and left it as it is:") +
             "\n" + notice.detail + "\n";
      if (notice.kind == Notice::Unreadable)
        text += t.TextOr("tNoticeRENAMED", "It will be kept under a new name when the game next saves.");
      else if (notice.kind == Notice::UnreadableForNow)
        text += t.TextOr("tNoticeREADAGAIN", "It will be read again when the game next saves.");
      else
        text += t.TextOr("tNoticeSTAYS",
                         "The game cannot rename it in this folder, so it will save nothing in its place.");
    }
    Show(game, text);
  }
  game.saves.notices.clear();
}

}  // namespace frame
