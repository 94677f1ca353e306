// What a player kept survives: saved the moment it changes, merged with what a second copy of the
// game stored meanwhile, and never written over when the game could not read it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "state/game.h"
#include "frame/settings.h"
#include "hardening/support.h"
#include "formats/progress_bytes.h"
#include "frame/progress.h"
#include "frame/saved_games.h"
#include "screens/board_screen.h"
#include "screens/play_helpers.h"

namespace hardening {
namespace {

using state::ScreenState;
using play_test::GameFixture;
using play_test::GameOptions;

GameOptions Small() {
  GameOptions o;
  o.resolution = 0;  // 1024 x 576
  return o;
}

std::string Text(const std::optional<Bytes>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

Bytes Record(const Bytes& scores, int picture) {
  const auto at = static_cast<std::ptrdiff_t>((picture - 1) * formats::kProgressRecord);
  return Bytes(scores.begin() + at, scores.begin() + at + static_cast<std::ptrdiff_t>(formats::kProgressRecord));
}

// A progress file with one saved game: picture `picture`, tiles in reverse order.
Bytes ScoresWith(int picture, std::size_t size = formats::kProgressBytes) {
  Bytes b(size, 0);
  const std::size_t at = static_cast<std::size_t>(picture - 1) * formats::kProgressRecord;
  b[at] = 1;
  for (std::size_t i = 0; i < 144; ++i) b[at + 1 + i] = static_cast<std::uint8_t>(143 - i);
  return b;
}

TEST(SavedOnChange, YesStartAnewAndOkWriteTheirFilesBeforeTheRunEnds) {
  GameFixture f(Small());
  play_test::StartAtMainMenu(f);
  state::Game& g = f.game();
  const std::string scores = f.UserDir() + "Frostkeld.scores", prefs = f.UserDir() + "Frostkeld.prefs";

  play_test::StartPicture(f, 5);
  play_test::SaveAndLeave(f);
  ASSERT_EQ(g.State, ScreenState::MainMenu);
  const auto stored = ReadBytes(scores);
  ASSERT_TRUE(stored) << "YES kept the board in memory only";
  ASSERT_EQ(stored->size(), formats::kProgressBytes);
  EXPECT_EQ((*stored)[4 * formats::kProgressRecord], 1);
  EXPECT_TRUE(std::equal(g.puzzle.PictureSlots[5].arrangement.begin(), g.puzzle.PictureSlots[5].arrangement.end(),
                         stored->begin() + 4 * formats::kProgressRecord + 1));

  // START ANEW on that picture clears its saved game on disk at once.
  play_test::ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[1]);
  play_test::ClickSlot(f, 5);
  ASSERT_EQ(g.State, ScreenState::StartPopup);
  play_test::ClickRow(f, g.menus[state::ScreenState::StartPopup].buttons[2]);
  EXPECT_EQ(ReadBytes(scores).value_or(Bytes(1, 9))[4 * formats::kProgressRecord], 0);

  // OK on the settings screen writes the settings file at once.
  for (int i = 0; i < 200 && g.State == ScreenState::Reveal; ++i) f.StepFrames(1);
  f.Click(g.display.ScreenWidth / 2, g.display.ScreenHeight / 2);
  ASSERT_EQ(g.State, ScreenState::Playing);
  play_test::SaveAndLeave(f);
  ASSERT_EQ(g.State, ScreenState::MainMenu);
  play_test::ClickRow(f, g.menus[state::ScreenState::MainMenu].buttons[2]);
  ASSERT_EQ(g.State, ScreenState::Settings);
  play_test::ClickRow(f, g.menus[state::ScreenState::Settings].buttons[3]);  // sound effects off
  play_test::ClickRow(f, g.menus[state::ScreenState::Settings].buttons[6]);  // OK
  EXPECT_NE(Text(ReadBytes(prefs)).find("Sounds = 0\r\n"), std::string::npos) << Text(ReadBytes(prefs));
  f.ShutDown();
}

// Two copies of the game on one save folder, each storing its own things in turn: every one of
// them is on disk at the end, whichever copy wrote last.
TEST(TwoCopies, EachKeepsWhatItStoredAndNeitherUndoesTheOther) {
  TempFolder temp;
  state::Game a, b;
  for (state::Game* g : {&a, &b}) {
    g->paths.SaveTo = temp.path;
    EXPECT_FALSE(frame::ReadSettings(*g, temp.path));
    frame::ReadProgress(*g, temp.path);
  }
  a.settings.Language = "de_DE";
  ASSERT_TRUE(frame::WriteSettings(a, temp.path));
  b.settings.MusicVolume = 20;
  ASSERT_TRUE(frame::WriteSettings(b, temp.path));
  a.settings.Music = 0;  // a changes a second key later; b's volume must stay
  ASSERT_TRUE(frame::WriteSettings(a, temp.path));
  state::Game reader;
  ASSERT_TRUE(frame::ReadSettings(reader, temp.path));
  EXPECT_EQ(reader.settings.Language, "de_DE");
  EXPECT_EQ(reader.settings.MusicVolume, 20);
  EXPECT_EQ(reader.settings.Music, 0);
  EXPECT_EQ(reader.settings.Sounds, 1);

  a.puzzle.currentPicture = 2;
  screens::StoreBoard(a);
  ASSERT_TRUE(frame::WriteProgress(a, temp.path));
  b.puzzle.currentPicture = 9;
  screens::StoreBoard(b);
  ASSERT_TRUE(frame::WriteProgress(b, temp.path));
  screens::ClearSavedGame(a, 3, puzzle::kClassicGrid);
  ASSERT_TRUE(frame::WriteProgress(a, temp.path));  // a clears a picture nobody had; b's picture 9 must stay
  const auto scores = ReadBytes(temp.path + "Frostkeld.scores");
  ASSERT_TRUE(scores);
  EXPECT_EQ((*scores)[1 * formats::kProgressRecord], 1) << "the first copy's board was lost";
  EXPECT_EQ((*scores)[8 * formats::kProgressRecord], 1) << "the second copy's board was lost";
  // Bytes this run never touched go back as they were, even ones the game would not take.
  Bytes odd = *scores;
  odd[15 * formats::kProgressRecord] = 7;
  WriteBytes(temp.path + "Frostkeld.scores", odd);
  b.puzzle.currentPicture = 1;
  screens::StoreBoard(b);
  ASSERT_TRUE(frame::WriteProgress(b, temp.path));
  EXPECT_EQ(ReadBytes(temp.path + "Frostkeld.scores").value_or(Bytes(2320))[15 * formats::kProgressRecord], 7);
}

TEST(LongProgressFile, ItsFirstRecordsAreReadAndKept) {
  TempFolder temp;
  WriteBytes(temp.path + "Frostkeld.scores", ScoresWith(4, 3000));
  state::Game g;
  g.paths.SaveTo = temp.path;
  ASSERT_TRUE(frame::ReadProgress(g, temp.path));
  EXPECT_EQ(g.puzzle.PictureSlots[4].savedGame, 1);
  g.puzzle.currentPicture = 6;
  screens::StoreBoard(g);
  ASSERT_TRUE(frame::WriteProgress(g, temp.path));
  const auto after = ReadBytes(temp.path + "Frostkeld.scores");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->size(), formats::kProgressBytes);
  EXPECT_EQ(Record(*after, 4), Record(ScoresWith(4), 4));
  EXPECT_EQ((*after)[5 * formats::kProgressRecord], 1);
}

// A board of another size on the game's board, reversed, as picture n's.
void PlayReversed(state::Game& g, int n, puzzle::Grid size) {
  puzzle::Arrangement a = puzzle::SolvedArrangement(size);
  std::reverse(a.begin(), a.end());
  g.puzzle.play = puzzle::Play(size, a);
  g.puzzle.currentPicture = n;
}

// The saved-games file is merged as the progress file is: a copy that never read another's
// records keeps them, whether it stores or clears its own.
TEST(TwoCopies, KeepEachOthersGamesAtTheOtherSizes) {
  TempFolder temp;
  state::Game a, b;
  for (state::Game* g : {&a, &b}) {
    g->paths.SaveTo = temp.path;
    EXPECT_FALSE(frame::ReadSavedGames(*g, temp.path));
  }
  PlayReversed(a, 2, {8, 5});
  screens::StoreBoard(a);
  ASSERT_TRUE(frame::WriteSavedGames(a, temp.path));
  PlayReversed(b, 2, {12, 7});
  screens::StoreBoard(b);
  ASSERT_TRUE(frame::WriteSavedGames(b, temp.path));
  screens::ClearSavedGame(a, 7, {24, 14});  // a clears a game nobody had; b's must stay
  ASSERT_TRUE(frame::WriteSavedGames(a, temp.path));

  state::Game reader;
  ASSERT_TRUE(frame::ReadSavedGames(reader, temp.path));
  EXPECT_TRUE(reader.puzzle.HasSavedGame(2, {8, 5})) << "the first copy's game was lost";
  EXPECT_TRUE(reader.puzzle.HasSavedGame(2, {12, 7})) << "the second copy's game was lost";
  EXPECT_EQ(reader.puzzle.sizedGames[2][1].front(), 83);
  EXPECT_FALSE(reader.puzzle.HasSavedGame(2, puzzle::kClassicGrid));

  // b finishes its 12 x 7 game: only that record goes.
  screens::ClearSavedGame(b, 2, {12, 7});
  ASSERT_TRUE(frame::WriteSavedGames(b, temp.path));
  ASSERT_TRUE(frame::ReadSavedGames(reader, temp.path));
  EXPECT_TRUE(reader.puzzle.HasSavedGame(2, {8, 5}));
  EXPECT_FALSE(reader.puzzle.HasSavedGame(2, {12, 7}));
}

// A save folder from before the saved-games file reads as it did, and gets none until a game at
// another size is kept; one the game cannot read is noted and kept aside whole.
TEST(SavedGamesFile, AnOldFolderReadsAsBeforeAndADamagedFileIsKeptAside) {
  TempFolder temp;
  WriteBytes(temp.path + "Frostkeld.scores", ScoresWith(4));
  state::Game g;
  g.paths.SaveTo = temp.path;
  ASSERT_TRUE(frame::ReadProgress(g, temp.path));
  EXPECT_FALSE(frame::ReadSavedGames(g, temp.path));
  EXPECT_TRUE(g.saves.notices.empty());
  EXPECT_TRUE(g.puzzle.HasSavedGame(4, puzzle::kClassicGrid));
  EXPECT_FALSE(g.puzzle.HasSavedGame(4, {8, 5}));
  g.puzzle.currentPicture = 6;
  screens::StoreBoard(g);  // a classic board
  ASSERT_TRUE(frame::WriteProgress(g, temp.path));
  ASSERT_TRUE(frame::WriteSavedGames(g, temp.path));
  EXPECT_FALSE(ReadBytes(temp.path + "Frostkeld.games")) << "a file with nothing in it was made";
  EXPECT_EQ(Record(*ReadBytes(temp.path + "Frostkeld.scores"), 4), Record(ScoresWith(4), 4));

  const Bytes damaged = {'F', 'K', 'S', 'G', 1, 1, 0, 5, 8, 5};  // a record cut short
  WriteBytes(temp.path + "Frostkeld.games", damaged);
  state::Game next;
  next.paths.SaveTo = temp.path;
  EXPECT_FALSE(frame::ReadSavedGames(next, temp.path));
  ASSERT_EQ(next.saves.notices.size(), 1u);
  PlayReversed(next, 3, {8, 5});
  screens::StoreBoard(next);
  ASSERT_TRUE(frame::WriteSavedGames(next, temp.path));
  int kept = 0;
  for (const std::string& name : Names(temp.path))
    kept += name.rfind("Frostkeld.games.unreadable ", 0) == 0 && ReadBytes(temp.path + name) == damaged;
  EXPECT_EQ(kept, 1);
  state::Game reader;
  ASSERT_TRUE(frame::ReadSavedGames(reader, temp.path));
  EXPECT_TRUE(reader.puzzle.HasSavedGame(3, {8, 5}));
}

// A save file the game cannot read stays whole: the run starts with defaults, tells the player
// once, and the first save moves the file aside under a new name instead of writing over it.
struct Unreadable {
  const char* name;
  const char* file;
  Bytes bytes;
  mode_t mode;  // 0 for a permission the player lacks (tested as an ordinary user)
};

class UnreadableSave : public testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableSave, IsKeptWholeAndThePlayerIsToldOnce) {
  const Unreadable& c = GetParam();
  GameOptions options = Small();
  options.writeSettings = std::string(c.file) != "Frostkeld.prefs";
  GameFixture f(options);
  const std::string user = f.UserDir();
  std::filesystem::create_directories(user);
  WriteBytes(user + c.file, c.bytes);
  chmod(user.c_str(), 0777);
  chmod(f.Root().c_str(), 0755);
  chmod((f.Root() + "/data").c_str(), 0755);
  chmod((f.Root() + "/data/duskwane game studio").c_str(), 0755);
  chmod((user + c.file).c_str(), c.mode);
  // The player's own files: only the permission is missing. (A file of anyone else's is never read.)
  if (c.mode == 0) {
    for (const std::string& name : Names(user)) ASSERT_EQ(lchown((user + name).c_str(), 65534, 65534), 0);
  }
  if (std::string(c.file) == "Frostkeld.prefs") chmod(f.GameDir().c_str(), 0755);

  const int code = RunInChild([&] {
    if (c.mode == 0 && !BecomeOrdinaryUser()) return 97;
    state::Game& g = f.game();
    if (!f.Start()) return 10;
    if (g.saves.messagesShown != 1) return 11;
    g.media.SetFrameRate(100000);
    if (!f.ReachMainMenu()) return 12;
    play_test::StartPicture(f, 2);
    play_test::SaveAndLeave(f);
    if (g.State != ScreenState::MainMenu) return 13;
    f.Press(media::key::kEscape);
    f.ShutDown();
    return g.saves.messagesShown == 1 ? 0 : 14;
  });
  ASSERT_EQ(code, 0);
  int kept = 0;
  for (const std::string& name : Names(user)) {
    if (name.rfind(std::string(c.file) + ".unreadable ", 0) != 0) continue;
    chmod((user + name).c_str(), 0644);
    kept += ReadBytes(user + name) == c.bytes;
  }
  EXPECT_EQ(kept, 1) << "the unreadable file was not kept whole";
  EXPECT_TRUE(ReadBytes(user + c.file)) << "nothing new was saved";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSave,
    testing::Values(Unreadable{"ProgressWithoutPermission", "Frostkeld.scores", ScoresWith(3), 0},
                    Unreadable{"SettingsWithoutPermission", "Frostkeld.prefs", BytesOf("[Settings]\r\nMusic = 0\r\n"), 0},
                    Unreadable{"SettingsOverAMebibyte", "Frostkeld.prefs", Bytes((1u << 20) + 1, ';'), 0644}),
    [](const auto& info) { return std::string(info.param.name); });

// No HOME, no XDG folder and a user the password database does not know: the game plays, says
// once that nothing is saved, and writes nothing into the folder it was started from.
TEST(NoSaveFolder, WithoutAnyHomeTheGamePlaysAndSaysNothingIsSaved) {
  GameOptions options = Small();
  options.writeSettings = false;
  options.arguments = {"/LOG"};
  GameFixture f(options);
  chmod(f.Root().c_str(), 0777);
  const std::string cwd = f.Root() + "/";
  const int code = RunInChild([&] {
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    if (chdir(cwd.c_str()) != 0) return 96;
    if (geteuid() == 0 && (setgid(54321) != 0 || setuid(54321) != 0)) return 97;
    state::Game& g = f.game();
    if (!f.Start()) return 10;
    if (g.saves.enabled || g.saves.messagesShown != 1) return 11;
    g.media.SetFrameRate(100000);
    if (!f.ReachMainMenu()) return 12;
    play_test::StartPicture(f, 1);
    play_test::SaveAndLeave(f);
    f.Press(media::key::kF2);
    f.Press(media::key::kEscape);
    f.ShutDown();
    return g.saves.messagesShown == 1 ? 0 : 13;
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(Names(cwd), (std::set<std::string>{"data", "game"})) << "files were written where the game was started";
}

}  // namespace
}  // namespace hardening
