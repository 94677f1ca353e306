// The in-game pieces played in turn, with a quiet between them.
#pragma once

#include <cstdint>
#include "state/layout.h"
#include "state/turns.h"

namespace state {

struct InGameMusic {
  enum class Phase { Off, Piece, Quiet };

  // Sound numbers; the first opens a run. Its random also draws the quiets.
  Turns pieces{std::vector<int>{sound::kInGameMusic, sound::kInGameHarp, sound::kInGamePiano, sound::kInGameStill}};
  // The quiet between two pieces, drawn anew each time.
  int quietMinMs = 20000, quietMaxMs = 60000;

  Phase phase = Phase::Off;
  int piece = -1;            // sound of the piece in Piece
  std::int64_t quietLeftMs = 0;
  std::int64_t quietSinceMs = 0;  // clock reading the quiet was last counted at
  bool quietPaused = false;
};

}  // namespace state
