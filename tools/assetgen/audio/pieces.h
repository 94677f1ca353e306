// The sounds of the game, each rendered and mastered as a stereo buffer at -3 dBFS or below.
#pragma once

#include "dsp.h"

namespace assetgen::audio {

Stereo MenuMusic();      // loops; whole bars
// The in-game pieces, each played once in its turn; the first is the first of a run.
Stereo InGameMusic();
Stereo InGameHarpMusic();
Stereo InGamePianoMusic();
Stereo InGameStillMusic();
Stereo CompleteMusic();  // played once
Stereo PopSound();
Stereo DingSound(int version);  // 0 to 3: the same bell on neighbouring notes

// Master levels: peaks are left well below full scale because the encoder overshoots.
constexpr double kPeakTarget = 0.70;  // -3.1 dBFS

}  // namespace assetgen::audio
