// Music around focus and minimise, the inactive screen, and the music and effects switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "formats/pack.h"
#include "frame/screen_table.h"
#include "play_helpers.h"
#include "presentation/assets.h"
#include "presentation/music.h"

namespace play_test {
namespace {

using media::SoundStatus;
using media::WindowEvent;

// Injects the event and then steps one frame, because the game acts on window events inside its
// frame; without the step the callers would read the track's status from before the event.
void Event(GameFixture& f, WindowEvent e) {
  f.game().media.InjectWindowEvent(e);
  f.StepFrames(1);
}

TEST(Music, MinimisingAWindowPausesTheTrackAndRestoringResumesIt) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  Event(f, WindowEvent::Minimised);
  EXPECT_EQ(Track(g, sound::kMenuMusic), SoundStatus::Paused);
  Event(f, WindowEvent::Restored);
  EXPECT_EQ(Track(g, sound::kMenuMusic), SoundStatus::Playing);

  // The same pause is checked on the other track: starting a picture moves the game from the menu
  // music to the in-game music. This time Activated brings it back instead of Restored, so either
  // event has to resume a minimised window's track.
  StartPicture(f, 1);
  Event(f, WindowEvent::Minimised);
  EXPECT_EQ(Track(g, sound::kInGameMusic), SoundStatus::Paused);
  Event(f, WindowEvent::Activated);
  EXPECT_EQ(Track(g, sound::kInGameMusic), SoundStatus::Playing);
  // A window that only loses the focus keeps its music in the windowed mode.
  presentation::OnWindowDeactivated(g);
  EXPECT_EQ(Track(g, sound::kInGameMusic), SoundStatus::Playing);
}

TEST(Music, ABorderlessGameLosingTheFocusPausesUnlessItJustReopened) {
  GameOptions o;
  o.gameScreen = 2;
  GameFixture f(o);
  StartAtMainMenu(f);
  state::Game& g = f.game();
  g.ReopenFlag = 1;
  presentation::OnWindowDeactivated(g);
  EXPECT_EQ(g.ReopenFlag, 0);
  EXPECT_EQ(Track(g, sound::kMenuMusic), SoundStatus::Paused);
  presentation::OnWindowActivatedOrRestored(g);
  EXPECT_EQ(Track(g, sound::kMenuMusic), SoundStatus::Playing);
  presentation::OnWindowMinimised(g);  // minimise alone pauses only a window
  EXPECT_EQ(Track(g, sound::kMenuMusic), SoundStatus::Playing);
}

TEST(Music, AnInactiveScreenPausesTheTrackOfTheStateUntilItIsBack) {
  GameFixture f(FullScreen());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  // Paused twice in a row on purpose: the single resume below must still bring the track back, so
  // pauses must not add up.
  frame::PauseForInactiveScreen(g);
  frame::PauseForInactiveScreen(g);
  EXPECT_EQ(Track(g, sound::kMenuMusic), SoundStatus::Paused);
  presentation::ResumeAfterInactiveScreen(g);
  EXPECT_EQ(Track(g, sound::kMenuMusic), SoundStatus::Playing);

  // A track the player switched off stays off when the screen comes back.
  f.Press(media::key::kM);
  ASSERT_EQ(g.settings.Music, 0);
  frame::PauseForInactiveScreen(g);
  presentation::ResumeAfterInactiveScreen(g);
  // Only "not playing" is asked for, so the test holds whether switching the music off leaves the
  // track paused or stopped.
  EXPECT_NE(Track(g, sound::kMenuMusic), SoundStatus::Playing);
}

TEST(Music, MusicAndEffectsOffAtStartAreSilentUntilMusicIsSwitchedOnForTheStatesTrack) {
  GameOptions o;
  o.music = 0;
  o.sounds = 0;
  GameFixture f(o);
  StartAtMainMenu(f);
  state::Game& g = f.game();
  EXPECT_EQ(g.media.GetSoundStatus(sound::kMenuMusic, media::kAll), SoundStatus::Stopped);
  StartPicture(f, 1);
  EXPECT_EQ(g.media.GetSoundStatus(sound::kInGameMusic, media::kAll), SoundStatus::Stopped);
  // Two clicks pick cells 0 and 1, and the pick count back at 0 shows that the pair was really
  // swapped. The silence below is therefore checked after actions that would otherwise sound.
  ClickCell(f, 0);
  ClickCell(f, 1);
  EXPECT_EQ(g.puzzle.play.PickCount(), 0);  // swapped
  EXPECT_EQ(g.media.GetSoundStatus(sound::kClick, media::kAll), SoundStatus::Stopped);
  EXPECT_EQ(g.media.GetSoundStatus(sound::kChime, media::kAll), SoundStatus::Stopped);
  // The key is pressed while a picture is being played, so the track that starts must be the
  // in-game one and not the menu track that was silent earlier.
  f.Press(media::key::kM);
  EXPECT_EQ(g.settings.Music, 1);
  EXPECT_EQ(Track(g, sound::kInGameMusic), SoundStatus::Playing);
}

// The in-game track plays its pieces once each: see the playlist tests below.
TEST(Music, TheCompletionTrackPlaysOnceAndTheMenuTrackLoops) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  // The click, a tenth of a second long, stands in for each track, so its end comes soon.
  auto pack = formats::PackReader::Open(presentation::PackPath(g));
  ASSERT_TRUE(pack);
  const auto click = pack->Read("ui_menu_popup_02.ogg", 1u << 20);
  ASSERT_TRUE(click);
  // Each track is paired with the status it must have once its sound has run out: a looping track
  // is still playing, a track played once has stopped.
  const struct {
    int track;
    SoundStatus afterItsEnd;
  } cases[] = {{sound::kMenuMusic, SoundStatus::Playing},
               {sound::kCompleteMusic, SoundStatus::Stopped}};
  for (const auto& c : cases) {
    // The short sound has to be in place under the track's number before StartTrack, or the real,
    // much longer track would be the one playing.
    ASSERT_EQ(g.media.CatchSound(c.track, *click), c.track);
    presentation::StartTrack(g, c.track);
    // The sound plays on in real time; give it several times its length to end.
    for (int i = 0; i < 40 && Track(g, c.track) == SoundStatus::Playing; ++i) {
      // Forty waits of 25 ms make one second, about ten lengths of the click. A track played once
      // leaves the loop early; the looping one uses up all forty, so finding it still playing
      // means that it began again.
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      f.StepFrames(1);
    }
    EXPECT_EQ(Track(g, c.track), c.afterItsEnd) << c.track;
    presentation::StopMusic(g, c.track);
  }
}

// A sound device that goes away (a headset unplugged, the sound server restarted) is asked for
// again, and the music goes on from where it stood.
TEST(Music, ALostSoundDeviceComesBackAndTheTrackGoesOnWhereItStood) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  ASSERT_TRUE(g.media.SoundDeviceOpen());
  ASSERT_EQ(Track(g, sound::kMenuMusic), SoundStatus::Playing);
  // The device is lost twice, so the recovery has to work again after it has already worked once.
  for (int lost = 0; lost < 2; ++lost) {
    g.media.InjectSoundDeviceLost();
    f.StepFrames(1);
    EXPECT_FALSE(g.media.SoundDeviceOpen());
    // The position is read while the device is closed and must be the same after 100 ms and
    // another frame: time spent without a device must not count as played.
    const std::int64_t stood = g.media.SoundPosition(g.MusicChannel);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    f.StepFrames(1);
    EXPECT_EQ(g.media.SoundPosition(g.MusicChannel), stood) << "the track went on unheard";
    // Gives the game up to 100 tries, at least 10 ms apart, to open the device again. The frames
    // must be stepped here, since the game does its asking in them; the wait for the position
    // further down needs none, as sound plays on by itself.
    for (int i = 0; i < 100 && !g.media.SoundDeviceOpen(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      f.StepFrames(1);
    }
    ASSERT_TRUE(g.media.SoundDeviceOpen()) << "the device was not asked for again";
    EXPECT_EQ(Track(g, sound::kMenuMusic), SoundStatus::Playing);
    for (int i = 0; i < 100 && g.media.SoundPosition(g.MusicChannel) == stood; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::int64_t now = g.media.SoundPosition(g.MusicChannel);
    EXPECT_GT(now, stood) << "the track did not go on";
    EXPECT_LT(now, stood + 44100) << "the track skipped ahead";
  }
}

TEST(Playlist, EveryPieceOnceARoundTheFirstOpeningTheRunNeverTwiceInARowTheSameUnderOneSeed) {
  const std::vector<int> pieces = {1, 5, 6, 7};
  state::InGameMusic a, b;
  // Both states get the same pieces and, below, the same seed, but b is left untouched until a has
  // made all its draws. Equal runs then show that the order hangs on a state's own seed and not on
  // anything the two share.
  a.pieces.items = b.pieces.items = pieces;
  a.pieces.random.Seed(42);
  b.pieces.random.Seed(42);
  std::vector<int> heard;
  // 240 draws are 60 whole rounds of the four pieces.
  for (int i = 0; i < 4 * 60; ++i) heard.push_back(presentation::NextPiece(a));
  EXPECT_EQ(heard.front(), 1);
  std::set<std::vector<int>> orders;
  for (std::size_t r = 0; r < heard.size(); r += pieces.size()) {
    std::vector<int> round(heard.begin() + static_cast<long>(r), heard.begin() + static_cast<long>(r + pieces.size()));
    // The round is stored before it is sorted. Sorted first, every good round would be 1, 5, 6, 7
    // and the set could never show that the orders differ.
    orders.insert(round);
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, pieces) << "round " << r / pieces.size();
  }
  EXPECT_GT(orders.size(), 4u) << "the rounds are not shuffled";
  // This runs over the borders between rounds too, for example draws 3 and 4. Shuffling each round
  // by itself could end one round and open the next with the same piece.
  for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_NE(heard[i], heard[i - 1]) << i;
  for (int piece : heard) EXPECT_EQ(presentation::NextPiece(b), piece);

  std::int64_t shortest = 1 << 30, longest = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t quiet = presentation::DrawQuietMs(a);
    shortest = std::min(shortest, quiet);
    longest = std::max(longest, quiet);
  }
  // The quiet must stay within 20000 to 60000 ms and come near both ends. If the draws are spread
  // evenly over those 40000 ms, about 50 of the 2000 fall in the outermost 1000 ms at either end.
  EXPECT_GE(shortest, 20000);
  EXPECT_LT(shortest, 21000);
  EXPECT_LE(longest, 60000);
  EXPECT_GT(longest, 59000);
}

// Three stand-in pieces a tenth of a second long, and a short stand-in quiet.
struct ShortPieces {
  static constexpr int kQuietMinMs = 150, kQuietMaxMs = 250;
  // Keep these in ascending order with the in-game track first: the tests compare sorted rounds
  // with this list, and expect its first entry to open the run.
  std::vector<int> pieces = {sound::kInGameMusic, 20, 21};

  // Make this before the picture is started, so that the music begins with the short pieces. The
  // checks are EXPECT because gtest's ASSERT macros return from the function, which a constructor
  // does not allow.
  explicit ShortPieces(GameFixture& f) {
    state::Game& g = f.game();
    auto pack = formats::PackReader::Open(presentation::PackPath(g));
    EXPECT_TRUE(pack);
    const auto click = pack->Read("ui_menu_popup_02.ogg", 1u << 20);
    EXPECT_TRUE(click);
    for (int piece : pieces) EXPECT_EQ(g.media.CatchSound(piece, *click), piece);
    presentation::SetInGamePieces(g, pieces, 3);
    g.inGameMusic.quietMinMs = kQuietMinMs;
    g.inGameMusic.quietMaxMs = kQuietMaxMs;
  }
};

using Clock = std::chrono::steady_clock;

// Looks at the pieces' own sounds, since TrackPlaying also answers true during the quiet between
// two pieces.
bool AnyPiecePlaying(state::Game& g, const std::vector<int>& pieces) {
  return std::any_of(pieces.begin(), pieces.end(), [&g](int p) {
    return g.media.GetSoundStatus(p, media::kAll) == SoundStatus::Playing;
  });
}

// Steps frames until the in-game track is in its quiet or a new piece has started; returns when
// it was last seen not yet so (the change came after that, however late it is seen on a busy
// machine).
Clock::time_point StepUntil(GameFixture& f, bool wantQuiet, int startedChannel) {
  state::Game& g = f.game();
  using Phase = state::InGameMusic::Phase;
  Clock::time_point notYet = Clock::now();
  for (int i = 0; i < 300; ++i) {
    // A quiet shows in the phase, but a new piece is told by its channel: each start gets another
    // channel number, so the caller passes the one that was in use before.
    if (wantQuiet ? g.inGameMusic.phase == Phase::Quiet : g.MusicChannel != startedChannel) return notYet;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Taken after the sleep and before the frame that may bring the change. Taken after the frame,
    // it could lie later than the start of the quiet, and the quiet measured from it would come
    // out too short.
    notYet = Clock::now();
    f.StepFrames(1);
  }
  ADD_FAILURE() << (wantQuiet ? "no quiet came" : "no next piece came");
  return notYet;
}

TEST(Playlist, ThePiecesPlayInTurnWithAQuietBetweenThem) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  ShortPieces shorts(f);
  StartPicture(f, 1);
  std::vector<int> heard = {g.inGameMusic.piece};
  // Six pieces are two full rounds of three, so the border between rounds is crossed once.
  while (heard.size() < 6) {
    const int channel = g.MusicChannel;
    // The quiet came after this, so what is measured from it is never shorter than the quiet.
    const auto quietFrom = StepUntil(f, true, channel);
    EXPECT_TRUE(presentation::TrackPlaying(g, sound::kInGameMusic)) << "the quiet belongs to the track";
    EXPECT_FALSE(AnyPiecePlaying(g, shorts.pieces));
    StepUntil(f, false, channel);
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - quietFrom).count();
    // The shortest quiet is 150 ms and 10 ms of slack is allowed, so 140 ms passes. There is no
    // upper limit, because a busy machine can make any wait longer.
    EXPECT_GE(quiet, ShortPieces::kQuietMinMs - 10);
    EXPECT_EQ(Track(g, g.inGameMusic.piece), SoundStatus::Playing);
    heard.push_back(g.inGameMusic.piece);
  }
  EXPECT_EQ(heard.front(), sound::kInGameMusic);
  for (std::size_t r = 0; r < heard.size(); r += 3) {
    std::vector<int> round(heard.begin() + static_cast<long>(r), heard.begin() + static_cast<long>(r + 3));
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, shorts.pieces);
  }

  // Leaving for the menu in the quiet ends it; the next puzzle starts the next piece.
  StepUntil(f, true, g.MusicChannel);
  SaveAndLeave(f);
  EXPECT_EQ(Track(g, sound::kMenuMusic), SoundStatus::Playing);
  EXPECT_FALSE(presentation::TrackPlaying(g, sound::kInGameMusic));
}

TEST(Playlist, AQuietHoldsWhileTheWindowIsMinimised) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  ShortPieces shorts(f);
  StartPicture(f, 1);
  const int channel = g.MusicChannel;
  StepUntil(f, true, channel);
  Event(f, WindowEvent::Minimised);
  EXPECT_TRUE(presentation::TrackPaused(g, sound::kInGameMusic));
  // Forty waits of 10 ms are at least 400 ms, more than the longest quiet of 250 ms. A quiet that
  // ran on while minimised would have ended and started a piece on a new channel.
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    f.StepFrames(1);
  }
  EXPECT_EQ(g.MusicChannel, channel) << "a piece started while the game was minimised";
  Event(f, WindowEvent::Restored);
  EXPECT_TRUE(presentation::TrackPlaying(g, sound::kInGameMusic));
  StepUntil(f, false, channel);
  EXPECT_EQ(Track(g, g.inGameMusic.piece), SoundStatus::Playing);
}

TEST(Playlist, APieceGoesOnWhereItWasAfterTheInGameMenuAndAfterAMinimise) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  StartPicture(f, 1);
  const int channel = g.MusicChannel;
  // Waits up to about a second for the position to pass the given one and returns where it stands.
  // It steps no frames, so the game's state cannot change while it waits.
  const auto waitForward = [&g](std::int64_t from) {
    for (int i = 0; i < 100 && g.media.SoundPosition(g.MusicChannel) <= from; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return g.media.SoundPosition(g.MusicChannel);
  };
  std::int64_t at = waitForward(0);
  f.Press(media::key::kEscape);
  ASSERT_EQ(g.State, ScreenState::InGameMenu);
  EXPECT_EQ(Track(g, sound::kInGameMusic), SoundStatus::Playing);
  at = waitForward(at);
  f.Press(media::key::kEscape);
  ASSERT_EQ(g.State, ScreenState::Playing);
  EXPECT_EQ(g.MusicChannel, channel) << "the piece was started again";
  at = waitForward(at);

  Event(f, WindowEvent::Minimised);
  const std::int64_t stood = g.media.SoundPosition(g.MusicChannel);
  // Equal is allowed: the pause may take hold before the position has moved any further.
  EXPECT_GE(stood, at);
  Event(f, WindowEvent::Restored);
  EXPECT_EQ(g.MusicChannel, channel);
  const std::int64_t now = waitForward(stood);
  EXPECT_GT(now, stood);
  EXPECT_LT(now, stood + 44100) << "the piece skipped ahead";
}

TEST(Chimes, SwapsRingTheChimesVersionsInTurnNeverOneTwiceInARow) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  StartPicture(f, 1);
  const std::vector<int> versions = {sound::kChime, sound::kChime2, sound::kChime3, sound::kChime4};
  std::vector<int> rung;
  for (int swap = 0; swap < 12; ++swap) {
    // Silences the chime of the swap before. One still ringing would be counted with the new one,
    // and the check for exactly one playing version would fail.
    for (int v : versions) g.media.StopSound(v, media::kAll);
    // Each swap takes a fresh pair, 0 and 1, then 2 and 3, up to 22 and 23, so no swap undoes an
    // earlier one.
    ClickCell(f, 2 * swap);
    ClickCell(f, 2 * swap + 1);
    ASSERT_EQ(g.puzzle.play.PickCount(), 0);
    std::vector<int> playing;
    for (int v : versions)
      if (g.media.GetSoundStatus(v, media::kAll) == SoundStatus::Playing) playing.push_back(v);
    ASSERT_EQ(playing.size(), 1u) << "swap " << swap;
    rung.push_back(playing.front());
  }
  EXPECT_EQ(rung.front(), sound::kChime);
  for (std::size_t i = 1; i < rung.size(); ++i) EXPECT_NE(rung[i], rung[i - 1]) << i;
  // Twelve swaps are three rounds of the four versions, and each round must hold every version
  // once, whatever the order.
  for (std::size_t r = 0; r < rung.size(); r += versions.size()) {
    std::vector<int> round(rung.begin() + static_cast<long>(r), rung.begin() + static_cast<long>(r + versions.size()));
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, versions);
  }
}

}  // namespace
}  // namespace play_test
