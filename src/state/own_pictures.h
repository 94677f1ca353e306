// The player's own pictures as the run knows them: the ids kept in the Pictures folder (listed
// when first needed), their thumbnails (decoded when first shown) and the games kept on them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "media/picture_store.h"
#include "puzzle/geometry.h"

namespace state {

struct Game;

// The games on own pictures, as the own-games file holds them: a board by picture id and size,
// the home index of the tile in each cell.
class OwnGames {
 public:
  using Key = std::pair<std::string, std::pair<int, int>>;  // id, columns, rows
  static Key KeyOf(const std::string& id, puzzle::Grid size) { return {id, {size.columns, size.rows}}; }

  // The game of that size on the picture; nullptr when there is none.
  const std::vector<std::uint16_t>* Find(const std::string& id, puzzle::Grid size) const;
  bool Has(const std::string& id, puzzle::Grid size) const { return Find(id, size) != nullptr; }
  bool HasAny(const std::string& id) const;
  // Keeps the board (a permutation of size.Cells() home indexes), replacing that size's game.
  void Keep(const std::string& id, puzzle::Grid size, std::vector<std::uint16_t> arrangement);
  // Clears that size's game (finished, or started anew).
  void Clear(const std::string& id, puzzle::Grid size);
  // Clears every game on the picture (it was removed).
  void ForgetPicture(const std::string& id);

  // What the file code reads and merges: the games, and the keys this run changed and the frame
  // has not yet written (only those are written over the file, so another copy's are kept).
  std::map<Key, std::vector<std::uint16_t>> games;
  std::set<Key> changed;
};

struct OwnPictures {
  bool listed = false;                 // ids holds the folder's listing
  std::vector<std::string> ids;        // oldest first
  media::ThumbnailCache thumbnails;
  OwnGames games;
};

// The kept pictures' ids, listed from the save folder on the first call (none without one).
const std::vector<std::string>& OwnPictureIds(Game& game);
// Keeps the cropped picture in the save folder and adds it to the list, with a log line; the
// refusal StoreFailed when there is no save folder or it could not be written.
media::StoreResult KeepOwnPicture(Game& game, const media::PendingPicture& picture, const puzzle::Rect& frame);
// Removes a kept picture: its file, its thumbnail and its saved games (written by the frame's next
// save); false when its file could not be removed (then nothing else changes).
bool RemoveOwnPicture(Game& game, const std::string& id);

}  // namespace state
