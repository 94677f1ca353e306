// The music and the sound effects: starting, stopping, switching, the volume, focus changes.
#include "presentation/music.h"

#include "state/game.h"

namespace presentation {
namespace {

namespace sound = state::sound;

void PauseMenuAndInGameTracks(state::Game& game) {
  for (int track : {sound::kMenuMusic, sound::kInGameMusic})
    if (TrackPlaying(game, track)) game.media.PauseSound(track, game.MusicChannel);
}

}  // namespace

void PlayEffect(state::Game& game, int sound) {
  if (game.settings.Sounds == 0) return;
  game.media.PlaySound(sound, false, true, game.settings.MusicVolume);
}

void StartTrack(state::Game& game, int track) {
  const bool loop = track != sound::kCompleteMusic;
  game.MusicChannel = game.media.PlaySound(track, loop, true, game.settings.MusicVolume);
  game.input.pausedWhileInactive = -1;
}

void StopMusic(state::Game& game, int track) { game.media.StopSound(track, game.MusicChannel); }

bool TrackPlaying(state::Game& game, int track) {
  if (game.MusicChannel == media::kNone) return false;
  return game.media.GetSoundStatus(track, game.MusicChannel) == media::SoundStatus::Playing;
}

bool TrackPaused(state::Game& game, int track) {
  if (game.MusicChannel == media::kNone) return false;
  return game.media.GetSoundStatus(track, game.MusicChannel) == media::SoundStatus::Paused;
}

void SwitchTrack(state::Game& game, int from, int to) {
  if (TrackPlaying(game, from)) StopMusic(game, from);
  if (game.settings.Music == 1) StartTrack(game, to);
}

void ToggleMusic(state::Game& game, int track) {
  if (game.settings.Music == 1) {
    StopMusic(game, track);
    game.settings.Music = 0;
  } else {
    StartTrack(game, track);
    game.settings.Music = 1;
  }
}

void ToggleSounds(state::Game& game) {
  game.settings.Sounds = 1 - game.settings.Sounds;
}

void ChangeVolume(state::Game& game, int delta) {
  const int volume = game.settings.MusicVolume + delta;
  if (volume < 0 || volume > 100) return;
  game.settings.MusicVolume = volume;
  game.media.SoundVolume(media::kAll, media::kAll, volume);
}

void OnWindowActivatedOrRestored(state::Game& game) {
  for (int track : {sound::kMenuMusic, sound::kInGameMusic})
    if (TrackPaused(game, track)) game.media.ResumeSound(track, game.MusicChannel);
}

void OnWindowMinimised(state::Game& game) {
  if (game.display.mode == state::DisplayMode::Windowed) PauseMenuAndInGameTracks(game);
}

void OnWindowDeactivated(state::Game& game) {
  if (game.display.mode != state::DisplayMode::Borderless) return;
  PauseMenuAndInGameTracks(game);
  // The game stays where it is: on two monitors, a click on the other one would otherwise hide
  // it. The flag a reopen sets has no more to spare, so it is only cleared.
  game.ReopenFlag = 0;
}

void PauseForInactiveScreen(state::Game& game, int track) {
  if (TrackPlaying(game, track)) {
    game.media.PauseSound(track, game.MusicChannel);
    game.input.pausedWhileInactive = track;
  }
}

void ResumeAfterInactiveScreen(state::Game& game) {
  const int track = game.input.pausedWhileInactive;
  game.input.pausedWhileInactive = -1;
  if (track >= 0 && TrackPaused(game, track)) game.media.ResumeSound(track, game.MusicChannel);
}

}  // namespace presentation
