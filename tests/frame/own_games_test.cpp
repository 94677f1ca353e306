// The own-games file in the save store: kept across runs, merged with another copy's, a damaged
// file moved aside whole, and a removed picture taking its games with it.
#include "frame/own_games.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "formats/own_games.h"
#include "frame/saves.h"
#include "media/picture_store.h"
#include "state/game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Cells = std::vector<std::uint16_t>;

// Plays several runs of the game against one temporary save folder and checks what the own-games
// file holds afterwards. A run reads the file into a fresh Game, changes its games in memory and
// writes them back, so two Game objects alive at once act as two copies of the program. The tests
// follow the merge of their changes, the handling of a damaged file and the tie between a game and
// its stored picture. The picture files must exist first, because games of a picture that is gone
// are dropped on writing.
const std::string kA = "6795c0a100000001", kB = "6795c0a200000002", kC = "6795c0a300000003";

// Turns the solved order left by shift, so cell i holds (i + shift) modulo the cell count: with 8
// x 5 and shift 1 that is 1, 2, ... 39, 0. Different shifts make boards that can be told apart.
// The shift must not exceed the cell count.
Cells Board(puzzle::Grid size, int shift) {
  Cells cells(static_cast<std::size_t>(size.Cells()));
  std::iota(cells.begin(), cells.end(), std::uint16_t{0});
  std::rotate(cells.begin(), cells.begin() + shift, cells.end());
  return cells;
}

// A save folder with stored pictures for the three ids. The path is built from temp, so temp has
// to stay declared before it.
struct SaveFolder {
  testing_support::TempDir temp{"own-games-"};
  // The closing slash matters, since file names are appended to this string directly.
  std::string path = temp.path.string() + "/";
  SaveFolder() {
    fs::create_directories(media::OwnPicturesFolder(path));
    for (const std::string& id : {kA, kB, kC}) Keep(id);
  }
  // The content is not a real image; the tests depend only on the file being there.
  void Keep(const std::string& id) const { std::ofstream(media::StoredPicturePath(path, id)) << "a kept picture"; }
  // A run of the game on the folder, its files read as at the start.
  std::unique_ptr<state::Game> Run() const {
    auto game = std::make_unique<state::Game>();
    // RemoveStaleTemporaries gets the Game and no folder, so the path has to be set here.
    game->paths.SaveTo = path;
    frame::ReadOwnGames(*game, path);
    return game;
  }
};

TEST(OwnGamesFile, GamesAreKeptAcrossRunsAndTwoCopiesKeepEachOthers) {
  const SaveFolder folder;
  EXPECT_FALSE(folder.Run()->ownPictures.games.HasAny(kA));
  {
    auto game = folder.Run();
    // Writing with no games succeeds but must not create a file.
    ASSERT_TRUE(frame::WriteOwnGames(*game, folder.path));
    EXPECT_FALSE(fs::exists(folder.path + frame::kOwnGamesFile)) << "a file with nothing in it was made";
  }
  // Both copies read before either one writes, so the second does not know of the games the first
  // is about to save.
  auto first = folder.Run(), second = folder.Run();
  first->ownPictures.games.Keep(kA, puzzle::kClassicGrid, Board(puzzle::kClassicGrid, 5));
  first->ownPictures.games.Keep(kA, {8, 5}, Board({8, 5}, 1));
  ASSERT_TRUE(frame::WriteOwnGames(*first, folder.path));
  // A successful write empties the list of changes, so a later write does not apply them again
  // over another copy's work.
  EXPECT_TRUE(first->ownPictures.games.changed.empty());
  // The second copy, started before, keeps a game of its own and clears one it never had.
  second->ownPictures.games.Keep(kB, {24, 14}, Board({24, 14}, 7));
  // Clearing counts as a change even for a game this copy never held. The merge must carry it out
  // on the game that the first copy wrote in the meantime.
  second->ownPictures.games.Clear(kA, {8, 5});
  ASSERT_TRUE(frame::WriteOwnGames(*second, folder.path));

  // A new run sees just the file, so these checks cover the merged result and not the memory of
  // either copy.
  const auto next = folder.Run();
  const state::OwnGames& games = next->ownPictures.games;
  ASSERT_TRUE(games.Has(kA, puzzle::kClassicGrid));
  EXPECT_EQ(*games.Find(kA, puzzle::kClassicGrid), Board(puzzle::kClassicGrid, 5));
  EXPECT_FALSE(games.Has(kA, {8, 5})) << "the second copy cleared it";
  ASSERT_TRUE(games.Has(kB, {24, 14}));
  EXPECT_EQ(*games.Find(kB, {24, 14}), Board({24, 14}, 7));
  EXPECT_FALSE(games.HasAny(kC));
}

TEST(OwnGamesFile, ADamagedFileIsToldOfKeptWholeAndMovedAsideAtTheNextWrite) {
  const SaveFolder folder;
  const std::string file = folder.path + frame::kOwnGamesFile;
  // The length 16 is given because the text contains a NUL, where a plain literal would end. The
  // literal is split so that the digits of the id are not read as part of the hex escape.
  const std::string damaged("FKOG\x01\x01\x00\x10" "6795c0a1", 16);  // a record cut short
  std::ofstream(file, std::ios::binary) << damaged;
  auto game = folder.Run();
  // Reading reports the damage at once but leaves the file in place; the move happens in the write
  // below.
  ASSERT_EQ(game->saves.notices.size(), 1u);
  EXPECT_NE(game->saves.notices[0].detail.find("cut short"), std::string::npos) << game->saves.notices[0].detail;
  game->ownPictures.games.Keep(kC, {12, 7}, Board({12, 7}, 3));
  ASSERT_TRUE(frame::WriteOwnGames(*game, folder.path));
  int asideWhole = 0;
  for (const auto& entry : fs::directory_iterator(folder.path)) {
    const std::string name = entry.path().filename();
    // Finding the prefix at position 0 means the name starts with it; the rest of the name varies
    // and is not checked.
    if (name.rfind(std::string(frame::kOwnGamesFile) + ".unreadable ", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // Adds 1 if the moved file has exactly the damaged bytes, so the count is 1 only when there is
    // one complete copy.
    asideWhole += std::string(std::istreambuf_iterator<char>(in), {}) == damaged;
  }
  EXPECT_EQ(asideWhole, 1);
  EXPECT_TRUE(folder.Run()->ownPictures.games.Has(kC, {12, 7}));
}

TEST(OwnGamesFile, RemovingAPictureRemovesItsFilesAndItsGamesAndNoOthers) {
  const SaveFolder folder;
  {
    auto game = folder.Run();
    game->ownPictures.games.Keep(kA, {8, 5}, Board({8, 5}, 2));
    game->ownPictures.games.Keep(kA, puzzle::kClassicGrid, Board(puzzle::kClassicGrid, 2));
    game->ownPictures.games.Keep(kB, {8, 5}, Board({8, 5}, 4));
    ASSERT_TRUE(frame::WriteOwnGames(*game, folder.path));
  }
  auto game = folder.Run();
  // kC is listed although it has no game: the ids follow the stored pictures, not the games.
  EXPECT_EQ(state::OwnPictureIds(*game), (std::vector<std::string>{kA, kB, kC}));
  ASSERT_TRUE(state::RemoveOwnPicture(*game, kA));
  EXPECT_FALSE(fs::exists(media::StoredPicturePath(folder.path, kA)));
  EXPECT_EQ(state::OwnPictureIds(*game), (std::vector<std::string>{kB, kC}));
  EXPECT_FALSE(game->ownPictures.games.HasAny(kA));
  // The removal has so far changed the games in memory only; this write takes them out of the file
  // too.
  ASSERT_TRUE(frame::WriteOwnGames(*game, folder.path));
  {
    const auto next = folder.Run();
    EXPECT_FALSE(next->ownPictures.games.HasAny(kA));
    EXPECT_TRUE(next->ownPictures.games.Has(kB, {8, 5}));
  }
  // A picture another copy removed leaves no game behind when this one writes its own.
  auto other = folder.Run();
  // The file is deleted behind the run's back, after it has read the folder. The write has to look
  // at the folder again to notice that kB is gone.
  fs::remove(media::StoredPicturePath(folder.path, kB));
  other->ownPictures.games.Keep(kB, puzzle::kClassicGrid, Board(puzzle::kClassicGrid, 9));
  other->ownPictures.games.Keep(kC, puzzle::kClassicGrid, Board(puzzle::kClassicGrid, 9));
  ASSERT_TRUE(frame::WriteOwnGames(*other, folder.path));
  const auto last = folder.Run();
  EXPECT_FALSE(last->ownPictures.games.HasAny(kB));
  EXPECT_TRUE(last->ownPictures.games.Has(kC, puzzle::kClassicGrid));
}

}  // namespace

namespace {

// What a killed run left half-written in the Pictures folder goes at the next start; a write of
// another copy under way, which takes no lock, does not.
TEST(OwnGamesFile, StalePictureWritesAreClearedAndFreshOnesLeftAlone) {
  const SaveFolder folder;
  const std::string pictures = media::OwnPicturesFolder(folder.path);
  // Both names have the form of a write under way: a dot, the final name, twelve hex digits and
  // ".tmp". Only their age differs.
  const std::string stale = pictures + "." + kA + ".thumb.jpg.0123456789ab.tmp";
  const std::string fresh = pictures + "." + kC + ".jpg.ba9876543210.tmp";
  std::ofstream(stale) << "half";
  std::ofstream(fresh) << "half";
  // Set back an hour, as a real wait is out of the question; the other file keeps the time of its
  // creation.
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
  auto game = folder.Run();
  frame::RemoveStaleTemporaries(*game);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(media::StoredPicturePath(folder.path, kA)));
}

}  // namespace
