// Starting, stopping and switching the music, the sound effects and the volume.
#pragma once

namespace state { struct Game; }

namespace presentation {

void PlayEffect(state::Game& game, int sound);  // silent when Sounds is 0
void StartTrack(state::Game& game, int track);  // looped for 0 and 1; stores MusicChannel
void StopMusic(state::Game& game, int track);
bool TrackPlaying(state::Game& game, int track);  // the current track, playing on MusicChannel
bool TrackPaused(state::Game& game, int track);
// Stops from if it is playing and, while the music is on, starts to in its place.
void SwitchTrack(state::Game& game, int from, int to);
// The music key on a screen whose track is track: off when on, on when off.
void ToggleMusic(state::Game& game, int track);
void ToggleSounds(state::Game& game);
void ChangeVolume(state::Game& game, int delta);

// Window events of the windowed and borderless modes.
void OnWindowActivatedOrRestored(state::Game& game);
void OnWindowMinimised(state::Game& game);
void OnWindowDeactivated(state::Game& game);
// A frame whose screen is not active, and the first active frame after such frames.
void PauseForInactiveScreen(state::Game& game, int track);
void ResumeAfterInactiveScreen(state::Game& game);

}  // namespace presentation
