// The music and the sound effects: starting, stopping, switching, the volume, focus changes, and
// the in-game pieces in turn.
#include "presentation/music.h"

#include <chrono>
#include <span>
#include <utility>

#include "state/game.h"

namespace presentation {
namespace {

namespace sound = state::sound;
using Phase = state::InGameMusic::Phase;

// The steady clock does not jump when the system time is set, so a quiet keeps its length. Only
// differences between two readings mean anything.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Charges the time since the last count to the quiet, or drops it if the quiet is paused, and
// moves the mark to now either way. With 5000 ms left and the mark at 1000, a call at 1200 leaves
// 4800 and the mark at 1200.
void CountQuiet(state::InGameMusic& m, std::int64_t now) {
  if (!m.quietPaused) m.quietLeftMs -= now - m.quietSinceMs;
  m.quietSinceMs = now;
}

// The sound a track plays on MusicChannel: the in-game track's is its current piece.
int SoundOf(const state::Game& game, int track) {
  return track == sound::kInGameMusic ? game.inGameMusic.piece : track;
}

void PauseTrack(state::Game& game, int track) {
  state::InGameMusic& m = game.inGameMusic;
  if (track == sound::kInGameMusic && m.phase == Phase::Quiet) {
    // Counted before the flag is set, so the time run up to the pause is still charged.
    CountQuiet(m, NowMs());
    m.quietPaused = true;
    return;
  }
  game.media.PauseSound(SoundOf(game, track), game.MusicChannel);
}

void ResumeTrack(state::Game& game, int track) {
  state::InGameMusic& m = game.inGameMusic;
  if (track == sound::kInGameMusic && m.phase == Phase::Quiet) {
    // The flag is still set here, so this only moves the mark and the paused time is not charged.
    CountQuiet(m, NowMs());
    m.quietPaused = false;
    return;
  }
  game.media.ResumeSound(SoundOf(game, track), game.MusicChannel);
}

constexpr const state::SettingKey& kMusicVolume = state::SettingKeyNamed("MusicVolume");

void PauseMenuAndInGameTracks(state::Game& game) {
  for (int track : {sound::kMenuMusic, sound::kInGameMusic})
    if (TrackPlaying(game, track)) PauseTrack(game, track);
}

}  // namespace

int NextInTurn(state::Turns& t) {
  if (t.items.empty()) return -1;
  // Also true for a round cleared by SetInGamePieces (0 >= 0), so the first call fills it.
  if (t.next >= t.round.size()) {
    t.round = t.items;
    t.next = 0;
    std::span<int> all(t.round);
    // last is -1 until an item has been handed out; the first item then keeps its place and only
    // the rest are shuffled.
    if (t.last < 0) {
      t.random.Shuffle(all.subspan(1));
    } else {
      t.random.Shuffle(all);
      // After 4, 6, 5 a shuffle to 5, 4, 6 would repeat the 5, so it trades places with a later
      // item. A single item has no other place to go and does repeat.
      if (t.round.size() > 1 && t.round.front() == t.last)
        std::swap(t.round.front(), t.round[static_cast<std::size_t>(t.random.Between(1, static_cast<int>(t.round.size()) - 1))]);
    }
  }
  t.last = t.round[t.next++];
  return t.last;
}

// Without pieces the track's own number serves as the sound.
int NextPiece(state::InGameMusic& m) {
  const int piece = NextInTurn(m.pieces);
  return piece < 0 ? sound::kInGameMusic : piece;
}

// Draws from the generator that shuffles the pieces, so the one seed settles both the order and
// the quiets.
std::int64_t DrawQuietMs(state::InGameMusic& m) { return m.pieces.random.Between(m.quietMinMs, m.quietMaxMs); }

// Leaves the phase and the current piece alone: a piece already playing runs to its end, and the
// new list counts from the next start.
void SetInGamePieces(state::Game& game, std::vector<int> pieces, std::uint64_t seed) {
  state::Turns& t = game.inGameMusic.pieces;
  t.items = std::move(pieces);
  t.round.clear();
  t.next = 0;
  t.last = -1;
  t.random.Seed(seed);
}

void PlayEffect(state::Game& game, int sound) {
  if (game.settings.Sounds == 0) return;
  PlayEffectAt(game, sound, game.settings.EffectsVolume);
}

void PlayEffectAt(state::Game& game, int sound, int volume) {
  if (game.settings.Sounds == 0) return;
  game.media.PlaySound(sound, false, true, volume);
}

void PlaySwapChime(state::Game& game) {
  // Checked before a turn is taken, so swaps made while the sounds are off use up no chime.
  if (game.settings.Sounds == 0) return;
  PlayEffect(game, NextInTurn(game.chimes));
}

// Neither looks at the Music setting nor stops what is playing; callers see to both.
void StartTrack(state::Game& game, int track) {
  state::InGameMusic& m = game.inGameMusic;
  if (track == sound::kInGameMusic) {
    m.piece = NextPiece(m);
    m.phase = Phase::Piece;
    // Not looped, because StepMusic waits for the piece to stop before it begins the quiet.
    game.MusicChannel = game.media.PlaySound(m.piece, false, true, game.settings.MusicVolume);
  } else {
    // Ends any piece or quiet, so StepMusic cannot start a piece over this track.
    m.phase = Phase::Off;
    const bool loop = track != sound::kCompleteMusic;
    game.MusicChannel = game.media.PlaySound(track, loop, true, game.settings.MusicVolume);
  }
  // A fresh start drops the track remembered by PauseForInactiveScreen.
  game.input.pausedWhileInactive = -1;
}

void StopMusic(state::Game& game, int track) {
  state::InGameMusic& m = game.inGameMusic;
  if (track == sound::kInGameMusic) {
    // In the quiet nothing sounds, so resetting the phase is enough.
    if (m.phase == Phase::Piece) game.media.StopSound(m.piece, game.MusicChannel);
    m.phase = Phase::Off;
    return;
  }
  game.media.StopSound(track, game.MusicChannel);
}

bool TrackPlaying(state::Game& game, int track) {
  if (track == sound::kInGameMusic && game.inGameMusic.phase != Phase::Piece)
    return game.inGameMusic.phase == Phase::Quiet && !game.inGameMusic.quietPaused;
  if (game.MusicChannel == media::kNone) return false;
  return game.media.GetSoundStatus(SoundOf(game, track), game.MusicChannel) == media::SoundStatus::Playing;
}

bool TrackPaused(state::Game& game, int track) {
  if (track == sound::kInGameMusic && game.inGameMusic.phase != Phase::Piece)
    return game.inGameMusic.phase == Phase::Quiet && game.inGameMusic.quietPaused;
  if (game.MusicChannel == media::kNone) return false;
  return game.media.GetSoundStatus(SoundOf(game, track), game.MusicChannel) == media::SoundStatus::Paused;
}

// With the music off, from is still stopped but nothing takes its place.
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
  // A step that would leave the range is refused whole, not clamped: 3 below the top, a step of 5
  // changes nothing.
  if (volume < kMusicVolume.low || volume > kMusicVolume.high) return;
  game.settings.MusicVolume = volume;
  SetMusicGain(game, volume);
}

// Does not store the volume; ChangeVolume does that first.
void SetMusicGain(state::Game& game, int volume) {
  // The effects keep their own volume: only the music's channel changes (the next piece starts
  // at MusicVolume).
  if (game.MusicChannel != media::kNone) game.media.SoundVolume(media::kAll, game.MusicChannel, volume);
}

void OnWindowActivatedOrRestored(state::Game& game) {
  for (int track : {sound::kMenuMusic, sound::kInGameMusic})
    if (TrackPaused(game, track)) ResumeTrack(game, track);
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
    PauseTrack(game, track);
    // Set only when this call paused the track, so repeated inactive frames keep it and music that
    // was already silent is not resumed later.
    game.input.pausedWhileInactive = track;
  }
}

void ResumeAfterInactiveScreen(state::Game& game) {
  const int track = game.input.pausedWhileInactive;
  game.input.pausedWhileInactive = -1;
  // The track may have been stopped or resumed meanwhile, so it must still be paused.
  if (track >= 0 && TrackPaused(game, track)) ResumeTrack(game, track);
}

void StepMusic(state::Game& game) {
  state::InGameMusic& m = game.inGameMusic;
  const std::int64_t now = NowMs();
  // A paused piece does not report Stopped, so pausing never begins a quiet.
  if (m.phase == Phase::Piece &&
      game.media.GetSoundStatus(m.piece, game.MusicChannel) == media::SoundStatus::Stopped) {
    m.phase = Phase::Quiet;
    m.quietLeftMs = DrawQuietMs(m);
    m.quietSinceMs = now;
    m.quietPaused = false;
  }
  if (m.phase != Phase::Quiet) return;
  // In the pass that began the quiet the mark equals now, so nothing is charged yet. A quiet of
  // 3000 ms with passes 16 ms apart ends on the 188th count.
  CountQuiet(m, now);
  if (m.quietPaused || m.quietLeftMs > 0) return;
  if (game.settings.Music == 1) StartTrack(game, sound::kInGameMusic);
  else m.phase = Phase::Off;
}

}  // namespace presentation
