// What the player is told about the save folder: the notices of the start-up, the one message of
// a failed write, the lock's waits, and files moved aside.
#include "frame/saves.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "files/atomic_file.h"
#include "frame/own_games.h"
#include "frame/progress.h"
#include "frame/saved_games.h"
#include "frame/screen_table.h"
#include "frame/settings.h"
#include "presentation/fatal.h"
#include "state/game.h"
#include "media/picture_store.h"
#include "media/system.h"
#include "media/threads.h"

namespace frame {

using state::Game;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kLockFile = kSaveLockFile;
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
                 "\n" + ReasonForPlayer(game, why) + "\n" +
                 game.strings.TextOr("tErrorSAVEKEPT", "The files saved before are unchanged."));
}

// The log line of every failed write, and the one short message of the run.
void ReportWriteFailure(Game& game, const std::string& path, const std::string& why) {
  game.log.Line("Saving " + NameOf(path) + ":", "FAILED, " + why);
  ShowWriteFailure(game, FolderOf(path), why);
}

// A write that found the folder's lock busy or failing: at the end of the run that is a failed
// write; while playing, what waits is tried again a moment later, and the player told once when
// the folder stays busy.
void NoteLockNotHeld(Game& game, const std::string& folder, const std::string& file, bool busy, const std::string& why) {
  state::SaveState& s = game.saves;
  if (!busy || s.ending) {
    s.waitedAtEnd = s.ending;
    ReportWriteFailure(game, folder + file, why);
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

}  // namespace

std::chrono::milliseconds SaveLockPatience(const Game& game) {
  // The end of the run waits once: a folder still busy then is not waited for again by each file.
  return game.saves.ending && !game.saves.waitedAtEnd ? kEndingWait : kBriefWait;
}

SaveLock::SaveLock(Game& game, const std::string& folder, const std::string& file, bool canWait)
    : lock_(folder, kLockFile, SaveLockPatience(game)) {
  if (lock_.Held()) {
    game.saves.lockBusy = false;
    return;
  }
  if (!canWait) return;  // the caller says what was lost
  NoteLockNotHeld(game, folder, file, lock_.state() == files::FolderLock::State::Busy, Why(game));
}

bool Locked(const files::FolderLock& lock, state::SaveOutcome& out) {
  using Result = state::SaveOutcome::Result;
  if (lock.Held()) return true;
  out.result = lock.state() == files::FolderLock::State::Busy ? Result::LockBusy : Result::LockFailed;
  out.lockError = lock.error();
  return false;
}

bool MoveAsideIfUnreadable(const std::string& path, SaveRead& current, state::SaveOutcome& out) {
  if (current.state != SaveRead::State::Unreadable) return true;
  out.result = state::SaveOutcome::Result::Failed;
  if (current.transient) {
    out.why = current.why;
    return false;
  }
  const std::string stamp = media::FormatDate("%yyyy-%mm-%dd--%hh-%ii-%ss", media::LocalDate());
  const std::string aside = files::MoveAside(path, ".unreadable " + stamp);
  if (!aside.empty()) {
    out.log.emplace_back("Kept unreadable file:", NameOf(aside));
    out.result = state::SaveOutcome::Result::Written;
    current = SaveRead{};
    return true;
  }
  const int error = errno;
  out.log.emplace_back("Kept unreadable file:", "FAILED, " + NameOf(path) + " not written");
  out.why = ErrorText(error);
  return false;
}

bool WriteSaveFile(const std::string& path, const std::vector<std::uint8_t>& bytes, state::SaveOutcome& out) {
  errno = 0;
  if (files::WriteFileAtomically(path, bytes, {.followLink = true})) return true;
  out.result = state::SaveOutcome::Result::Failed;
  out.why = ErrorText(errno);
  return false;
}

bool TakeOutcome(Game& game, const std::string& folder, const std::string& file, const state::SaveOutcome& out) {
  using Result = state::SaveOutcome::Result;
  for (const auto& [label, value] : out.log) game.log.Line(label, value);
  switch (out.result) {
    case Result::Written:
      game.saves.lockBusy = false;
      return true;
    case Result::Failed:
      game.saves.lockBusy = false;
      ReportWriteFailure(game, folder + file, out.why);
      return false;
    case Result::LockBusy:
      NoteLockNotHeld(game, folder, file, true, BusyText(game));
      return false;
    case Result::LockFailed:
      NoteLockNotHeld(game, folder, file, false, ErrorText(out.lockError));
      return false;
  }
  return false;
}

std::string SaveLock::Why(Game& game) const {
  return lock_.state() == files::FolderLock::State::Busy ? BusyText(game) : ErrorText(lock_.error());
}

bool MoveAsideIfUnreadable(Game& game, const std::string& path, SaveRead& current) {
  state::SaveOutcome out;
  const bool ok = MoveAsideIfUnreadable(path, current, out);
  for (const auto& [label, value] : out.log) game.log.Line(label, value);
  if (!ok) ReportWriteFailure(game, path, out.why);
  return ok;
}

bool WriteSaveFile(Game& game, const std::string& path, const std::vector<std::uint8_t>& bytes) {
  state::SaveOutcome out;
  if (WriteSaveFile(path, bytes, out)) return true;
  ReportWriteFailure(game, path, out.why);
  return false;
}

void ReportScreenshotFailure(Game& game, const std::string& why) {
  game.log.Line("Saving screenshot:", "FAILED");
  game.log.Line("Cause:", why);
  ShowWriteFailure(game, game.paths.SaveTo, why);
}

std::string ErrorText(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

std::string ReasonForPlayer(Game& game, const std::string& why) {
  struct Known {
    std::string english;
    const char* key;
  };
  // The reasons as ErrorText and the careful reads word them, each with its text for the player.
  static const Known known[] = {
      {ErrorText(EACCES), "tReasonACCESS"},   {ErrorText(EPERM), "tReasonACCESS"},
      {ErrorText(EROFS), "tReasonREADONLY"},  {ErrorText(ENOSPC), "tReasonFULL"},
      {ErrorText(EDQUOT), "tReasonFULL"},     {ErrorText(ENOENT), "tReasonMISSING"},
      {ErrorText(ENOTDIR), "tReasonMISSING"}, {ErrorText(ENOMEM), "tReasonMEMORY"},
      {ErrorText(EMFILE), "tReasonFILES"},    {ErrorText(ENFILE), "tReasonFILES"},
      {ErrorText(EIO), "tReasonDISK"},        {"not a plain file", "tReasonNOTPLAIN"},
  };
  for (const Known& k : known)
    if (why == k.english) return game.strings.TextOr(k.key, why);
  return why;
}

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
  game.saves.notices.push_back({kind, path + " (" + read.why + ")", path, read.why});
}

namespace {

// The save worker's write is done (or waited for here): its outcomes taken as the game's thread's
// own writes' are, and what did not go through tried again a moment later.
void TakeBackgroundWrite(Game& game) {
  state::SaveState& s = game.saves;
  state::PuzzleState& p = game.puzzle;
  std::unique_ptr<state::SaveState::BackgroundWrite> write = std::move(s.background);
  if (!write) return;
  if (write->thread.joinable()) write->thread.join();
  const bool progress = p.writingSlots.none() || TakeOutcome(game, game.paths.SaveTo, kProgressFile, write->progress);
  const bool games =
      p.writingSizedGames.none() || TakeOutcome(game, game.paths.SaveTo, kSavedGamesFile, write->savedGames);
  if (!progress) p.backgroundSlots |= p.writingSlots;
  if (!games) p.backgroundSizedGames |= p.writingSizedGames;
  p.writingSlots.reset();
  p.writingSizedGames.reset();
  if (!progress || !games)
    s.backgroundRetryAt = Clock::now() + (s.lockBusy ? std::chrono::duration_cast<Clock::duration>(kRetryAfter)
                                                     : std::chrono::duration_cast<Clock::duration>(state::SaveState::kBoardLatest));
}

// The records the board's keeping changed, written on the save worker from a copy of them.
void StartBackgroundWrite(Game& game) {
  state::PuzzleState& p = game.puzzle;
  auto write = std::make_unique<state::SaveState::BackgroundWrite>();
  ProgressWrite progress = ProgressWriteOf(game, game.paths.SaveTo);
  progress.changed = p.backgroundSlots;
  SavedGamesWrite games = SavedGamesWriteOf(game, game.paths.SaveTo);
  games.changed = p.backgroundSizedGames;
  p.writingSlots = p.backgroundSlots;
  p.writingSizedGames = p.backgroundSizedGames;
  p.backgroundSlots.reset();
  p.backgroundSizedGames.reset();
  state::SaveState::BackgroundWrite* to = write.get();
  const std::function<void()> work = [to, progress = std::move(progress), games = std::move(games)] {
    if (progress.changed.any()) to->progress = WriteProgressFile(progress);
    if (games.changed.any()) to->savedGames = WriteSavedGamesFile(games);
    to->done = true;
  };
  // Where no thread can be had, the write is made now.
  if (!media::TryStartThread(write->thread, work)) work();
  game.saves.background = std::move(write);
}

// What the worker would write goes with a write of the game's thread, after the worker's write
// under way, so that the newer bytes land last.
void HandBackgroundToGameThread(Game& game) {
  state::PuzzleState& p = game.puzzle;
  TakeBackgroundWrite(game);
  p.changedSlots |= p.backgroundSlots;
  p.changedSizedGames |= p.backgroundSizedGames;
  p.backgroundSlots.reset();
  p.backgroundSizedGames.reset();
}

}  // namespace

void SaveWhatChanged(Game& game) {
  if (!presentation::SavesMayBeWritten(game)) return;
  state::SaveState& s = game.saves;
  state::PuzzleState& p = game.puzzle;
  const auto now = Clock::now();
  if (s.background && s.background->done) TakeBackgroundWrite(game);
  // The board in play, a moment after its last swap: kept, and written by the save worker.
  if (s.BoardDue(now)) {
    s.boardUnkept = false;
    const auto slots = p.changedSlots;
    const auto games = p.changedSizedGames;
    if (StoreBoardInPlay(game)) {
      p.backgroundSlots |= p.changedSlots & ~slots;
      p.backgroundSizedGames |= p.changedSizedGames & ~games;
      p.changedSlots = slots;
      p.changedSizedGames = games;
    }
  }
  if (p.changedSlots.any() || p.changedSizedGames.any()) HandBackgroundToGameThread(game);
  // A folder another copy keeps busy is tried again a moment later, not on every pass.
  if (s.lockBusy && now < s.retryAt) return;
  if (p.changedSlots.any()) WriteProgress(game, game.paths.SaveTo);
  if (p.changedSizedGames.any() && !s.lockBusy) WriteSavedGames(game, game.paths.SaveTo);
  if (!game.ownPictures.games.changed.empty() && !s.lockBusy) WriteOwnGames(game, game.paths.SaveTo);
  if (s.settingsToSave && !s.lockBusy) {
    s.settingsToSave = false;
    WriteSettings(game, game.paths.SaveTo);
    if (s.lockBusy) s.settingsToSave = true;
  }
  if ((p.backgroundSlots.any() || p.backgroundSizedGames.any()) && !s.background && !s.lockBusy &&
      now >= s.backgroundRetryAt)
    StartBackgroundWrite(game);
}

void FinishBackgroundWrite(Game& game) {
  HandBackgroundToGameThread(game);
  game.saves.boardUnkept = false;  // the end of the run keeps the board itself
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
             "\n" + notice.file + " (" + ReasonForPlayer(game, notice.why) + ")\n";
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
