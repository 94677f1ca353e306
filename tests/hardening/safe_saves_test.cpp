// Saves under injected failures: a write cut off half way, a full disk, a read-only folder. The
// previous file must survive byte for byte, nothing half-written may be left, the game goes on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "files/atomic_file.h"
#include "files/folder_lock.h"
#include "formats/progress_bytes.h"
#include "formats/saved_games.h"
#include "frame/progress.h"
#include "frame/saved_games.h"
#include "frame/saves.h"
#include "frame/settings.h"
#include "hardening/support.h"
#include "media/system.h"
#include "screens/board_screen.h"
#include "screens/play_helpers.h"
#include "state/game.h"
#include "support/game_fixture.h"

namespace hardening {
namespace {

enum class Failure { None, HalfWay, FullDisk, ReadOnlyFolder, SizeLimit };

std::string FailureName(Failure f) {
  switch (f) {
    case Failure::None: return "NoFailure";
    case Failure::HalfWay: return "HalfWay";
    case Failure::FullDisk: return "FullDisk";
    case Failure::ReadOnlyFolder: return "ReadOnlyFolder";
    case Failure::SizeLimit: return "SizeLimit";
  }
  return "?";
}

// Every file the writers produce is larger than this, so a limit of it fails each half way.
constexpr std::size_t kCutOff = 64;

// Prepares the folder for a failure (after the previous files are in place).
void Prepare(Failure failure, const std::string& folder, FullDisk* disk) {
  if (failure == Failure::FullDisk) disk->Fill();
  if (failure == Failure::ReadOnlyFolder) chmod(folder.c_str(), 0555);
}

// In the child that writes; false when the failure cannot be set up there.
bool Inject(Failure failure, const FullDisk* disk, const std::string& folder) {
  switch (failure) {
    case Failure::None: return true;
    case Failure::HalfWay: files::SetWriteLimitForTest(kCutOff); return true;
    case Failure::FullDisk: disk->Apply(kCutOff); return true;
    case Failure::ReadOnlyFolder:
      // The folder must be there to read, only not to write.
      return BecomeOrdinaryUser() && access(folder.c_str(), R_OK | X_OK) == 0 &&
             access(folder.c_str(), W_OK) != 0;
    case Failure::SizeLimit: {
      // As a session manager or a quota sets it; the signal it raises is left as it comes, so
      // only the game's own start-up can keep it from ending the run. A closed pipe's signal too.
      const rlimit limit{kCutOff, kCutOff};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
      raise(SIGPIPE);
      return true;
    }
  }
  return false;
}

struct Writer {
  const char* name;
  const char* file;
  std::function<bool(const std::string& folder)> write;
  Bytes previous{};  // the file there before; a line of text when empty
};

// A saved-games file with picture 1's 8 x 5 game, tiles in order.
Bytes SavedGamesBefore() {
  const formats::SizedGame game{.slot = 1, .size = {8, 5}, .arrangement = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                                          10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                                          20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                                                          30, 31, 32, 33, 34, 35, 36, 37, 38, 39}};
  return formats::EncodeSavedGames(std::vector<formats::SizedGame>{game});
}

const Writer kWriters[] = {
    {"Settings", "Frostkeld.prefs",
     [](const std::string& folder) {
       state::Game game;
       game.settings.Language = "de_DE";
       game.settings.MusicVolume = 35;
       return frame::WriteSettings(game, folder);
     }},
    {"Progress", "Frostkeld.scores",
     [](const std::string& folder) {
       state::Game game;
       auto& slot = game.puzzle.PictureSlots[3];
       slot.savedGame = 1;
       for (std::size_t i = 0; i < slot.arrangement.size(); ++i)
         slot.arrangement[i] = static_cast<std::uint8_t>(slot.arrangement.size() - 1 - i);
       return frame::WriteProgress(game, folder);
     }},
    {"SavedGames", "Frostkeld.games",
     [](const std::string& folder) {
       state::Game game;
       game.puzzle.play = puzzle::Play({12, 7}, puzzle::SolvedArrangement({12, 7}));
       game.puzzle.currentPicture = 3;
       screens::StoreBoard(game);
       return frame::WriteSavedGames(game, folder);
     },
     SavedGamesBefore()},
};

class FailedSave : public testing::TestWithParam<std::tuple<int, Failure>> {};

TEST_P(FailedSave, LeavesThePreviousFileByteForByteAndReportsIt) {
  const Writer& writer = kWriters[std::get<0>(GetParam())];
  const Failure failure = std::get<1>(GetParam());
  TempFolder temp;
  const std::string folder = temp.path + "save/";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::optional<FullDisk> disk;
  if (failure == Failure::FullDisk) disk.emplace(folder, "64k");

  const Bytes previous = !writer.previous.empty() ? writer.previous
                                                  : BytesOf(std::string("previous ") + writer.name +
                                                            " file that must survive\r\n");
  WriteBytes(folder + writer.file, previous);
  std::set<std::string> before = Names(folder);
  Prepare(failure, folder, disk ? &*disk : nullptr);
  if (failure == Failure::FullDisk && disk->Mounted()) before.insert("filler");

  const int code = RunInChild([&] {
    if (!Inject(failure, disk ? &*disk : nullptr, folder)) return 97;
    return writer.write(folder) ? 1 : 0;
  });
  chmod(folder.c_str(), 0755);

  if (failure == Failure::None) {
    EXPECT_EQ(code, 1) << "a save with nothing in its way failed";
    EXPECT_NE(ReadBytes(folder + writer.file), previous);
  } else {
    ASSERT_NE(code, 97) << "could not make the folder read-only for the writer";
    EXPECT_EQ(code, 0) << "the failed save was reported as done";
    EXPECT_EQ(ReadBytes(folder + writer.file), previous);
  }
  EXPECT_EQ(Names(folder), before) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, FailedSave,
    testing::Combine(testing::Range(0, static_cast<int>(std::size(kWriters))),
                     testing::Values(Failure::None, Failure::HalfWay, Failure::FullDisk,
                                     Failure::ReadOnlyFolder)),
    [](const auto& info) {
      return std::string(kWriters[std::get<0>(info.param)].name) + FailureName(std::get<1>(info.param));
    });

// A whole game whose every save fails: a screenshot, then the settings and the progress at the
// end of the run. The game must go on to its normal end and every earlier file must survive.
class FailingGame : public testing::TestWithParam<Failure> {};

TEST_P(FailingGame, GoesOnAndKeepsEveryPreviousFile) {
  const Failure failure = GetParam();
  testing_support::GameOptions options;
  options.resolution = 0;  // 1024 x 576 keeps the screenshot small
  options.writeSettings = false;
  testing_support::GameFixture f(options);
  chmod(f.Root().c_str(), 0755);  // an ordinary user must reach the save folder inside
  const std::string user = f.UserDir();
  std::filesystem::create_directories(user);
  std::optional<FullDisk> disk;
  if (failure == Failure::FullDisk) disk.emplace(user, "1m");  // 123 small files of a page each
  // The desktop's Pictures folder, named in user-dirs.dirs, inside the save folder: the failure
  // reaches the screenshot too.
  const std::string pictures = user + "Pictures/Frostkeld/";
  std::filesystem::create_directories(pictures);
  std::filesystem::create_directories(f.Root() + "/home/.config");
  WriteBytes(f.Root() + "/home/.config/user-dirs.dirs", BytesOf("XDG_PICTURES_DIR=\"" + user + "Pictures\"\n"));

  // Earlier saves, each unlike what this run writes: settings without a byte-order mark, a short
  // progress file, and a screenshot under every name the next two minutes can give (a sanitizer build under load is slow to start).
  const Bytes settings = BytesOf(f.SettingsText());
  const Bytes progress = BytesOf("an earlier progress file");
  const Bytes shot = BytesOf("an earlier screenshot");
  WriteBytes(user + "Frostkeld.prefs", settings);
  WriteBytes(user + "Frostkeld.scores", progress);
  std::vector<std::string> shots;
  const std::int64_t now = media::LocalDate();
  for (std::int64_t t = now; t <= now + 120; ++t) {
    shots.push_back(pictures + "Frostkeld " + media::FormatDate("%dd-%mm-%yyyy %hh-%ii-%ss", t) + ".png");
    WriteBytes(shots.back(), shot);
  }
  std::set<std::string> before = Names(user);
  const std::set<std::string> picturesBefore = Names(pictures);
  Prepare(failure, user, disk ? &*disk : nullptr);
  if (failure == Failure::ReadOnlyFolder) chmod(pictures.c_str(), 0555);
  if (failure == Failure::FullDisk && disk->Mounted()) before.insert("filler");

  const int code = RunInChild([&] {
    // As a fresh process has them, whatever a game started earlier in this test program did.
    signal(SIGXFSZ, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    state::Game& g = f.game();
    if (!f.Start()) return 10;
    g.media.SetFrameRate(100000);
    if (!f.ReachMainMenu()) return 11;
    if (!Inject(failure, disk ? &*disk : nullptr, user)) return 97;
    f.Press(media::key::kM);  // music off, so the settings to save differ in their values too
    f.Press(media::key::kF2);
    if (g.State != state::ScreenState::MainMenu || g.fatal) return 12;
    // A screenshot that could not be written says so at once.
    if (g.saves.messagesShown != (failure == Failure::None ? 0 : 1)) return 15;
    f.Press(media::key::kEscape);
    if (g.QuitFlag != 1) return 13;
    f.ShutDown();
    // A failing save is said once, however many writes fail; a working one says nothing.
    return g.saves.messagesShown == (failure == Failure::None ? 0 : 1) ? 0 : 14;
  }, 300);
  chmod(user.c_str(), 0755);
  chmod(pictures.c_str(), 0755);
  ASSERT_NE(code, 97) << "could not set the failure up for the writer";
  ASSERT_NE(code, -SIGXFSZ) << "the file-size limit's signal ended the run";
  ASSERT_NE(code, -SIGPIPE) << "a closed pipe's signal ended the run";
  ASSERT_EQ(code, 0) << "the scripted game did not run to its end";

  int shotsKept = 0;
  for (const std::string& path : shots) shotsKept += ReadBytes(path) == shot;
  if (failure == Failure::None) {
    EXPECT_NE(ReadBytes(user + "Frostkeld.prefs"), settings);
    EXPECT_NE(ReadBytes(user + "Frostkeld.scores"), progress);
    EXPECT_EQ(shotsKept, static_cast<int>(shots.size())) << "a screenshot replaced its namesake";
    int counted = 0;
    for (const std::string& name : Names(pictures))
      counted += name.size() > 8 && name.compare(name.size() - 8, 8, " (2).png") == 0;
    EXPECT_EQ(counted, 1) << "the new screenshot did not take the next free name";
    return;
  }
  EXPECT_EQ(ReadBytes(user + "Frostkeld.prefs"), settings);
  EXPECT_EQ(ReadBytes(user + "Frostkeld.scores"), progress);
  EXPECT_EQ(shotsKept, static_cast<int>(shots.size()));
  EXPECT_EQ(Names(user), before) << "a temporary file was left behind";
  EXPECT_EQ(Names(pictures), picturesBefore) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(EveryFailure, FailingGame,
                         testing::Values(Failure::None, Failure::HalfWay, Failure::FullDisk,
                                         Failure::ReadOnlyFolder, Failure::SizeLimit),
                         [](const auto& info) { return FailureName(info.param); });

}  // namespace
}  // namespace hardening

namespace hardening {
namespace {

// A file where the per-user data folder should be: no save folder can be made, the game still
// runs to its end and leaves that file alone.
TEST(NoSaveFolder, TheGameRunsWithoutOneAndTouchesNothing) {
  testing_support::GameOptions options;
  options.resolution = 0;
  options.writeSettings = false;
  testing_support::GameFixture f(options);
  const std::string dataHome = f.Root() + "/data";
  std::filesystem::remove_all(dataHome);
  const Bytes blocker = BytesOf("a file, not a folder");
  WriteBytes(dataHome, blocker);

  state::Game& g = f.game();
  ASSERT_TRUE(f.Start());
  g.media.SetFrameRate(100000);
  ASSERT_TRUE(f.ReachMainMenu());
  f.Press(media::key::kF2);
  EXPECT_EQ(g.State, state::ScreenState::MainMenu);
  f.Press(media::key::kEscape);
  EXPECT_EQ(g.QuitFlag, 1);
  f.ShutDown();
  EXPECT_EQ(ReadBytes(dataHome), blocker);
}

}  // namespace
}  // namespace hardening

namespace hardening {
namespace {

// Another copy keeps the save folder's lock: a kept board waits for it over later passes, the
// player is told once that it stays busy, and the board is written as soon as the lock is free.
// At the end of the run nothing is written without the lock either.
TEST(BusyFolder, AKeptBoardWaitsForTheLockAndIsNeverWrittenWithoutIt) {
  using Clock = std::chrono::steady_clock;
  TempFolder temp;
  const std::string scores = temp.path + "Frostkeld.scores";
  state::Game g;
  g.paths.SaveTo = temp.path;
  frame::ReadProgress(g, temp.path);
  const Bytes theirs = BytesOf("the other copy's progress, mid-write");
  WriteBytes(scores, theirs);
  std::optional<files::FolderLock> other(std::in_place, temp.path, ".Frostkeld.lock", std::chrono::milliseconds(0));
  ASSERT_TRUE(other->Held());

  g.puzzle.currentPicture = 4;
  screens::StoreBoard(g);
  const auto from = Clock::now();
  frame::SaveWhatChanged(g);
  EXPECT_EQ(ReadBytes(scores), theirs) << "written without the lock";
  EXPECT_TRUE(g.puzzle.changedSlots.any()) << "the kept board was dropped";
  EXPECT_EQ(g.saves.messagesShown, 0) << "a moment's wait is no news";
  while (Clock::now() - from < std::chrono::milliseconds(3500)) {
    frame::SaveWhatChanged(g);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(ReadBytes(scores), theirs) << "written without the lock";
  EXPECT_EQ(g.saves.messagesShown, 1) << "the player was not told once that the folder stays busy";

  other.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  frame::SaveWhatChanged(g);
  const auto written = ReadBytes(scores);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->size(), formats::kProgressBytes) << "not written once the lock was free";
  EXPECT_FALSE(g.puzzle.changedSlots.any());
  EXPECT_EQ(Names(temp.path), std::set<std::string>{"Frostkeld.scores"}) << "the lock file was left";

  // The end of the run waits a while, then fails as any write does, with its one message.
  other.emplace(temp.path, ".Frostkeld.lock", std::chrono::milliseconds(0));
  ASSERT_TRUE(other->Held());
  g.puzzle.currentPicture = 7;
  screens::StoreBoard(g);
  g.saves.ending = true;
  EXPECT_FALSE(frame::WriteProgress(g, temp.path));
  EXPECT_EQ(ReadBytes(scores), written);
  EXPECT_EQ(g.saves.messagesShown, 2);
  EXPECT_TRUE(g.saves.failureShown);
  // The settings after it fail as well: nothing is written without the lock.
  g.settings.Music = 0;
  EXPECT_FALSE(frame::WriteSettings(g, temp.path));
  EXPECT_FALSE(std::filesystem::exists(temp.path + "Frostkeld.prefs"));
  EXPECT_EQ(g.saves.messagesShown, 2);
}

}  // namespace
}  // namespace hardening

namespace hardening {
namespace {

// A read-only save folder whose progress file is no plain file: the notice must not promise a
// new name the folder cannot give, and YES must say at once that nothing was saved.
class OddFileInReadOnlyFolder : public testing::TestWithParam<const char*> {};

TEST_P(OddFileInReadOnlyFolder, TheNoticeSaysWhatWillHappenAndYesSaysItFailed) {
  const std::string kind = GetParam();
  play_test::GameOptions options;
  options.resolution = 0;
  play_test::GameFixture f(options);
  const std::string user = f.UserDir(), progress = user + "Frostkeld.scores";
  if (kind == "Folder") {
    std::filesystem::create_directories(progress);
  } else {
    ASSERT_EQ(mkfifo(progress.c_str(), 0644), 0);
  }
  for (const std::string& folder : {f.Root(), f.Root() + "/data", f.Root() + "/data/duskwane game studio"})
    chmod(folder.c_str(), 0755);
  ASSERT_EQ(lchown((user + "Frostkeld.prefs").c_str(), 65534, 65534), 0);  // the player's settings
  chmod(user.c_str(), 0555);
  const std::string messages = f.Root() + "/stderr.txt";

  const int code = RunInChild([&] {
    const int err = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || dup2(err, 2) < 0 || !BecomeOrdinaryUser()) return 97;
    state::Game& g = f.game();
    if (!f.Start()) return 10;
    if (g.saves.messagesShown != 1) return 11;
    g.media.SetFrameRate(100000);
    if (!f.ReachMainMenu()) return 12;
    play_test::StartPicture(f, 2);
    play_test::SaveAndLeave(f);
    if (g.saves.messagesShown != 2) return 13;  // told at YES, not later or never
    f.Press(media::key::kEscape);
    f.ShutDown();
    return g.saves.messagesShown == 2 ? 0 : 14;
  });
  chmod(user.c_str(), 0755);
  const auto said = ReadBytes(messages).value_or(Bytes{});
  const std::string text(said.begin(), said.end());
  ASSERT_NE(code, 97) << "could not run as an ordinary user";
  EXPECT_EQ(code, 0) << text;
  EXPECT_EQ(text.find("kept under a new name"), std::string::npos) << text;
  EXPECT_NE(text.find("cannot rename it in this folder"), std::string::npos) << text;
  EXPECT_NE(text.find("could not save in this folder"), std::string::npos) << text;
  // Why, in the player's words rather than the system's.
  EXPECT_NE(text.find("(it is not an ordinary file)"), std::string::npos) << text;
  EXPECT_NE(text.find("the game may not write there"), std::string::npos) << text;
  EXPECT_EQ(text.find("Permission denied"), std::string::npos) << text;
  struct stat st {};
  ASSERT_EQ(lstat(progress.c_str(), &st), 0);
  EXPECT_EQ(kind == "Folder", S_ISDIR(st.st_mode)) << "the odd file was not left as it was";
}

INSTANTIATE_TEST_SUITE_P(ProgressFile, OddFileInReadOnlyFolder, testing::Values("Folder", "Pipe"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace hardening
