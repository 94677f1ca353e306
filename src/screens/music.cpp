// Music and sound effects (placeholder until the real rules land).
#include "screens/music.h"

#include "frame/game.h"

namespace screens {

// Stands in for the calls declared in screens/music.h without making a sound: the void functions
// ignore their arguments and leave the game unchanged, and both queries answer false, so no track
// ever counts as playing or paused.
void PlayEffect(frame::Game&, int) {}
void StartTrack(frame::Game&, int) {}
void StopMusic(frame::Game&, int) {}
bool TrackPlaying(frame::Game&, int) { return false; }
bool TrackPaused(frame::Game&, int) { return false; }
void ToggleMusic(frame::Game&) {}
void ToggleSounds(frame::Game&) {}
void ChangeVolume(frame::Game&, int) {}
void OnWindowActivatedOrRestored(frame::Game&) {}
void OnWindowMinimised(frame::Game&) {}
void OnWindowDeactivated(frame::Game&) {}
void PauseForInactiveScreen(frame::Game&) {}
void ResumeAfterInactiveScreen(frame::Game&) {}

}  // namespace screens
