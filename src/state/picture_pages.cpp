// Saved games looked up for the sixteen and for the own slot alike.
#include "state/picture_pages.h"

#include "state/game.h"

namespace state {

bool HasSavedGame(const Game& game, int slot, puzzle::Grid size) {
  if (slot != kOwnSlot) return game.puzzle.HasSavedGame(slot, size);
  const std::string& id = game.pages.ownSlotId;
  return !id.empty() && game.ownPictures.games.Has(id, size);
}

bool HasAnySavedGame(const Game& game, int slot) {
  if (slot != kOwnSlot) return game.puzzle.HasAnySavedGame(slot);
  const std::string& id = game.pages.ownSlotId;
  return !id.empty() && game.ownPictures.games.HasAny(id);
}

}  // namespace state
