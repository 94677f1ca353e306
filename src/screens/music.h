// Which track plays when, the sound effects and the volume.
#pragma once

namespace frame { struct Game; }

namespace screens {

void PlayEffect(frame::Game& game, int sound);  // silent when Sounds is 0
void StartTrack(frame::Game& game, int track);  // looped for 0 and 1; stores MusicChannel
void StopMusic(frame::Game& game, int track);
bool TrackPlaying(frame::Game& game, int track);  // the current track, playing on MusicChannel
bool TrackPaused(frame::Game& game, int track);
void ToggleMusic(frame::Game& game);
void ToggleSounds(frame::Game& game);
void ChangeVolume(frame::Game& game, int delta);

// Window events of the windowed and borderless modes.
void OnWindowActivatedOrRestored(frame::Game& game);
void OnWindowMinimised(frame::Game& game);
void OnWindowDeactivated(frame::Game& game);
// A frame whose screen is not active, and the first active frame after such frames.
void PauseForInactiveScreen(frame::Game& game);
void ResumeAfterInactiveScreen(frame::Game& game);

}  // namespace screens
