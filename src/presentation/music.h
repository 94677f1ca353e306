// Starting, stopping and switching the music, the sound effects and the volume.
#pragma once

#include <cstdint>
#include <vector>

namespace state {
struct Game;
struct InGameMusic;
struct Turns;
}  // namespace state

namespace presentation {

void PlayEffect(state::Game& game, int sound);  // at EffectsVolume; silent when Sounds is 0
void PlayEffectAt(state::Game& game, int sound, int volume);  // a sample at a volume not yet applied
// The swap chime, its versions in turn.
void PlaySwapChime(state::Game& game);
// Track 0 loops, track 2 plays once, and track 1 is the in-game pieces in turn, each played once
// with a quiet between it and the next; starting track 1 starts the next piece. Stores MusicChannel.
void StartTrack(state::Game& game, int track);
void StopMusic(state::Game& game, int track);  // for track 1 also ends its quiet
// The current track, playing (or paused) on MusicChannel; track 1 counts in its quiet as well.
bool TrackPlaying(state::Game& game, int track);
bool TrackPaused(state::Game& game, int track);
// Stops from if it is playing and, while the music is on, starts to in its place.
void SwitchTrack(state::Game& game, int from, int to);
// The music key on a screen whose track is track: off when on, on when off.
void ToggleMusic(state::Game& game, int track);
void ToggleSounds(state::Game& game);
// The volume keys: MusicVolume by delta within its range, the playing music with it.
void ChangeVolume(state::Game& game, int delta);
// The music's channels at a volume (the effects are left as they are).
void SetMusicGain(state::Game& game, int volume);

// Window events of the windowed and borderless modes.
void OnWindowActivatedOrRestored(state::Game& game);
void OnWindowMinimised(state::Game& game);
void OnWindowDeactivated(state::Game& game);
// A frame whose screen is not active, and the first active frame after such frames.
void PauseForInactiveScreen(state::Game& game, int track);
void ResumeAfterInactiveScreen(state::Game& game);

// Once a pass: the end of an in-game piece begins the quiet, the end of the quiet starts the next.
void StepMusic(state::Game& game);

// The in-game pieces and the seed of their order; the first piece opens the run.
void SetInGamePieces(state::Game& game, std::vector<int> pieces, std::uint64_t seed);
// The next item: each round takes every item once in a shuffled order; the first round opens
// with the first item, and no round opens with the item that closed the one before.
int NextInTurn(state::Turns& turns);
int NextPiece(state::InGameMusic& music);
std::int64_t DrawQuietMs(state::InGameMusic& music);

}  // namespace presentation
