// The run's own pictures: the games kept on them, and keeping and removing a picture.
#include "state/own_pictures.h"

#include <algorithm>

#include "state/game.h"

namespace state {

// A board whose length differs from the size's cell count is treated as no game, so a caller given
// a pointer can read every cell: an 8 x 5 board must hold exactly 40 entries.
const std::vector<std::uint16_t>* OwnGames::Find(const std::string& id, puzzle::Grid size) const {
  const auto it = games.find(KeyOf(id, size));
  return it == games.end() || it->second.size() != static_cast<std::size_t>(size.Cells()) ? nullptr : &it->second;
}

bool OwnGames::HasAny(const std::string& id) const {
  // Keys sort by id, then columns, then rows, so {0, 0} comes before any real size and the search
  // lands on the picture's first game, if it has one.
  const auto it = games.lower_bound({id, {0, 0}});
  return it != games.end() && it->first.first == id;
}

void OwnGames::Keep(const std::string& id, puzzle::Grid size, std::vector<std::uint16_t> arrangement) {
  games[KeyOf(id, size)] = std::move(arrangement);
  changed.insert(KeyOf(id, size));
}

void OwnGames::Clear(const std::string& id, puzzle::Grid size) {
  games.erase(KeyOf(id, size));
  // Marked even though the game is gone: a key in changed with no entry in games is what tells of
  // the removal.
  changed.insert(KeyOf(id, size));
}

void OwnGames::ForgetPicture(const std::string& id) {
  for (auto it = games.lower_bound({id, {0, 0}}); it != games.end() && it->first.first == id;) {
    // The key is copied before the erase, which invalidates the iterator and returns the next one.
    changed.insert(it->first);
    it = games.erase(it);
  }
}

const std::vector<std::string>& OwnPictureIds(Game& game) {
  OwnPictures& own = game.ownPictures;
  if (!own.listed) {
    own.ids = game.saves.enabled ? media::ListStoredPictures(game.paths.SaveTo) : std::vector<std::string>{};
    // Set with saves off too, so the empty list stands for the rest of the run.
    own.listed = true;
  }
  return own.ids;
}

media::StoreResult KeepOwnPicture(Game& game, const media::PendingPicture& picture, const puzzle::Rect& frame) {
  OwnPictureIds(game);  // listed before the new one is there
  media::StoreResult result;
  if (!game.saves.enabled || game.paths.SaveTo.empty()) {
    result.refusal = media::PictureRefusal::StoreFailed;
    result.why = "no save folder";
  } else {
    // The frame's edges become a corner plus width and height: left 100 and right 500 give a width
    // of 400.
    result = media::StoreOwnPicture(game.paths.SaveTo, picture,
                                    {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top});
  }
  if (!result) {
    game.log.Line("Keeping own picture:", "FAILED, " + result.why);
    return result;
  }
  std::vector<std::string>& ids = game.ownPictures.ids;
  // An id already listed keeps its place and is not added twice.
  if (std::find(ids.begin(), ids.end(), result.id) == ids.end()) ids.push_back(result.id);
  game.log.Line("Kept own picture:", result.id + ", " + std::to_string(result.width) + " x " +
                                         std::to_string(result.height));
  return result;
}

bool RemoveOwnPicture(Game& game, const std::string& id) {
  OwnPictures& own = game.ownPictures;
  if (!media::RemoveStoredPicture(game.paths.SaveTo, id)) {
    game.log.Line("Removing own picture:", "FAILED, " + id);
    return false;
  }
  OwnPictureIds(game);
  // Finds nothing to erase when the line above has only now listed the folder, the file being gone
  // already.
  std::erase(own.ids, id);
  own.thumbnails.Forget(id);
  own.games.ForgetPicture(id);
  game.log.Line("Removed own picture:", id);
  return true;
}

}  // namespace state
