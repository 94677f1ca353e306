// Reading and writing the progress file "Frostkeld.scores".
#include "frame/progress.h"

#include "formats/progress_bytes.h"
#include "media/system.h"
#include "state/game.h"

namespace frame {
namespace {

constexpr const char* kProgressFile = "Frostkeld.scores";
// Anything past the 2,320 bytes is ignored; a file far larger is not one of ours.
constexpr std::size_t kReadLimit = 1u << 20;

}  // namespace

bool ReadProgress(state::Game& game, const std::string& folder) {
  const auto bytes = media::ReadWholeFile(folder + kProgressFile, kReadLimit);
  const formats::Progress progress = bytes ? formats::DecodeProgress(*bytes) : formats::Progress{};
  for (int n = 1; n <= puzzle::kPictures; ++n) {
    state::PictureSlot& slot = game.puzzle.PictureSlots[static_cast<std::size_t>(n)];
    slot.savedGame = progress[static_cast<std::size_t>(n - 1)].savedGame;
    slot.arrangement = progress[static_cast<std::size_t>(n - 1)].arrangement;
  }
  return bytes.has_value();
}

bool WriteProgress(const state::Game& game, const std::string& folder) {
  formats::Progress progress{};
  for (int n = 1; n <= puzzle::kPictures; ++n) {
    const state::PictureSlot& slot = game.puzzle.PictureSlots[static_cast<std::size_t>(n)];
    progress[static_cast<std::size_t>(n - 1)] = {slot.savedGame, slot.arrangement};
  }
  const auto bytes = formats::EncodeProgress(progress);
  return media::WriteFileAtomically(folder + kProgressFile, bytes);
}

}  // namespace frame
