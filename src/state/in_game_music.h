// The in-game pieces played in turn, with a quiet between them.
#pragma once

#include <cstdint>
#include <vector>

#include "media/system.h"
#include "state/layout.h"

namespace state {

struct InGameMusic {
  enum class Phase { Off, Piece, Quiet };

  // Sound numbers; the first opens a run.
  std::vector<int> pieces{sound::kInGameMusic, sound::kInGameHarp, sound::kInGamePiano, sound::kInGameStill};
  std::vector<int> round;   // this round's pieces in their shuffled order
  std::size_t nextInRound = 0;
  int lastPiece = -1;  // sound of the piece heard last, -1 before any
  media::Random random;
  // The quiet between two pieces, drawn anew each time.
  int quietMinMs = 20000, quietMaxMs = 60000;

  Phase phase = Phase::Off;
  int piece = -1;            // sound of the piece in Piece
  std::int64_t quietLeftMs = 0;
  std::int64_t quietSinceMs = 0;  // clock reading the quiet was last counted at
  bool quietPaused = false;
};

}  // namespace state
