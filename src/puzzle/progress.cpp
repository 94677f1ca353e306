// Reading and writing the progress file "Frostkeld.scores".
#include "frame/game.h"
#include "media/system.h"
#include "puzzle/progress_bytes.h"
#include "puzzle/puzzle.h"

namespace puzzle {
namespace {

constexpr const char* kProgressFile = "Frostkeld.scores";
// Anything past the 2,320 bytes is ignored; a file far larger is not one of ours.
constexpr std::size_t kReadLimit = 1u << 20;

}  // namespace

bool ReadProgress(frame::Game& game, const std::string& folder) {
  const auto bytes = media::ReadWholeFile(folder + kProgressFile, kReadLimit);
  const Progress progress = bytes ? DecodeProgress(*bytes) : Progress{};
  for (int n = 1; n <= kPictures; ++n) {
    PictureSlot& slot = game.puzzle.PictureSlots[static_cast<std::size_t>(n)];
    slot.savedGame = progress[static_cast<std::size_t>(n - 1)].savedGame;
    slot.arrangement = progress[static_cast<std::size_t>(n - 1)].arrangement;
  }
  return bytes.has_value();
}

bool WriteProgress(const frame::Game& game, const std::string& folder) {
  Progress progress{};
  for (int n = 1; n <= kPictures; ++n) {
    const PictureSlot& slot = game.puzzle.PictureSlots[static_cast<std::size_t>(n)];
    progress[static_cast<std::size_t>(n - 1)] = {slot.savedGame, slot.arrangement};
  }
  const auto bytes = EncodeProgress(progress);
  return media::WriteFileAtomically(folder + kProgressFile, bytes);
}

}  // namespace puzzle
