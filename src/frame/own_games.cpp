// Reading and writing the own-games file "Frostkeld.owngames".
#include "frame/own_games.h"

#include <algorithm>
#include <map>
#include <vector>

#include "formats/own_games.h"
#include "frame/saves.h"
#include "media/picture_store.h"
#include "state/game.h"

namespace frame {
namespace {

using Games = std::map<state::OwnGames::Key, std::vector<std::uint16_t>>;

constexpr formats::OwnGamesLimits kLimits{};

// The file's bytes decoded; a file that reads but does not decode is one the game cannot read.
SaveRead ReadFile(const std::string& path, Games& games) {
  SaveRead read = ReadSaveFile(path, formats::MaxOwnGamesBytes(kLimits), false);
  if (read.state != SaveRead::State::Read) return read;
  auto records = formats::DecodeOwnGames(read.bytes, kLimits);
  if (!records) {
    read.state = SaveRead::State::Unreadable;
    read.why = records.Reason();
    return read;
  }
  for (formats::OwnGame& g : *records)
    games[{g.id, {g.size.columns, g.size.rows}}] = std::move(g.arrangement);
  return read;
}

}  // namespace

bool ReadOwnGames(state::Game& game, const std::string& folder) {
  state::OwnGames& own = game.ownPictures.games;
  own.games.clear();
  own.changed.clear();
  if (!game.saves.enabled) return false;
  const SaveRead read = ReadFile(folder + kOwnGamesFile, own.games);
  if (read.state == SaveRead::State::Unreadable) {
    own.games.clear();
    NoteUnreadable(game, folder + kOwnGamesFile, read);
  }
  return read.state == SaveRead::State::Read;
}

bool WriteOwnGames(state::Game& game, const std::string& folder) {
  if (!game.saves.enabled || folder.empty()) return false;
  const SaveLock lock(game, folder, kOwnGamesFile);
  if (!lock.Held()) return false;
  const std::string path = folder + kOwnGamesFile;
  state::OwnGames& own = game.ownPictures.games;
  Games onFile;
  SaveRead current = ReadFile(path, onFile);
  if (current.state == SaveRead::State::Unreadable) onFile.clear();
  if (!MoveAsideIfUnreadable(game, path, current)) return false;
  const bool onDisk = current.state == SaveRead::State::Read;

  // The file as it is now, another copy's records included, with ours where we changed them;
  // without a file, all of ours.
  Games merged = onDisk ? onFile : own.games;
  if (onDisk)
    for (const state::OwnGames::Key& key : own.changed) {
      const auto ours = own.games.find(key);
      if (ours == own.games.end())
        merged.erase(key);
      else
        merged[key] = ours->second;
    }
  // A picture no longer kept (removed here or by another copy) keeps no game.
  const std::vector<std::string> kept = media::ListStoredPictures(folder);
  std::vector<formats::OwnGame> records;
  for (auto& [key, cells] : merged) {
    if (!std::binary_search(kept.begin(), kept.end(), key.first)) continue;
    records.push_back({.id = key.first, .size = {key.second.first, key.second.second}, .arrangement = cells});
  }
  if (records.size() > kLimits.records) records.resize(kLimits.records);
  const std::vector<std::uint8_t> bytes = formats::EncodeOwnGames(records);
  // The file holds these bytes already: nothing to write. No file and no games: none is made.
  const bool same = onDisk ? current.bytes == bytes : records.empty();
  if (!same && !WriteSaveFile(game, path, bytes)) return false;
  own.changed.clear();
  return true;
}

}  // namespace frame
