// Which track plays when, the sound effects, the volume, and music around focus changes.
#include "presentation/music.h"

#include "state/game.h"

namespace presentation {
namespace {

using state::ScreenState;
namespace sound = state::sound;

// The track that belongs to a state, or -1 while ToggleMusic should leave the music alone.
int ToggleTrackOf(ScreenState state) {
  switch (state) {
    case ScreenState::Settings:
    case ScreenState::Completed:
      return -1;
    case ScreenState::Reveal:
    case ScreenState::Playing:
    case ScreenState::InGameMenu:
    case ScreenState::InGameQuitConfirm:
    case ScreenState::Preview:
      return sound::kInGameMusic;
    default:
      return sound::kMenuMusic;
  }
}

int TrackOf(ScreenState state) {
  if (state == ScreenState::Completed) return sound::kCompleteMusic;
  const int track = ToggleTrackOf(state);
  return track < 0 ? sound::kMenuMusic : track;
}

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

void ToggleMusic(state::Game& game) {
  const int track = ToggleTrackOf(game.State);
  if (track < 0) return;
  if (game.settings.Music == 1) {
    StopMusic(game, track);
    game.settings.Music = 0;
  } else {
    StartTrack(game, track);
    game.settings.Music = 1;
  }
}

void ToggleSounds(state::Game& game) {
  if (game.State == state::ScreenState::Settings) return;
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
  if (game.screen.mode == 1) PauseMenuAndInGameTracks(game);
}

void OnWindowDeactivated(state::Game& game) {
  if (game.screen.mode != 2) return;
  PauseMenuAndInGameTracks(game);
  if (game.ReopenFlag == 1) {
    // The reopen itself took the focus away; that is no reason to hide the game.
    game.ReopenFlag = 0;
    return;
  }
  game.media.MinimiseWindow();
}

void PauseForInactiveScreen(state::Game& game) {
  const int track = TrackOf(game.State);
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
