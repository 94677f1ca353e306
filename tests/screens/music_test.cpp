// Music around focus and minimise, the inactive screen, and the music and effects switches.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "formats/pack.h"
#include "frame/screen_table.h"
#include "play_helpers.h"
#include "presentation/assets.h"
#include "presentation/music.h"

namespace play_test {
namespace {

using media::SoundStatus;
using media::WindowEvent;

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
  ClickCell(f, 0);
  ClickCell(f, 1);
  EXPECT_EQ(g.puzzle.play.PickCount(), 0);  // swapped
  EXPECT_EQ(g.media.GetSoundStatus(sound::kClick, media::kAll), SoundStatus::Stopped);
  EXPECT_EQ(g.media.GetSoundStatus(sound::kChime, media::kAll), SoundStatus::Stopped);
  f.Press(media::key::kM);
  EXPECT_EQ(g.settings.Music, 1);
  EXPECT_EQ(Track(g, sound::kInGameMusic), SoundStatus::Playing);
}

TEST(Music, TheCompletionTrackPlaysOnceAndTheOthersLoop) {
  GameFixture f(Windowed());
  StartAtMainMenu(f);
  state::Game& g = f.game();
  // The click, a tenth of a second long, stands in for each track, so its end comes soon.
  auto pack = formats::PackReader::Open(presentation::PackPath(g));
  ASSERT_TRUE(pack);
  const auto click = pack->Read("ui_menu_popup_02.ogg", 1u << 20);
  ASSERT_TRUE(click);
  const struct {
    int track;
    SoundStatus afterItsEnd;
  } cases[] = {{sound::kMenuMusic, SoundStatus::Playing},
               {sound::kInGameMusic, SoundStatus::Playing},
               {sound::kCompleteMusic, SoundStatus::Stopped}};
  for (const auto& c : cases) {
    ASSERT_EQ(g.media.CatchSound(c.track, *click), c.track);
    presentation::StartTrack(g, c.track);
    // The sound plays on in real time; give it several times its length to end.
    for (int i = 0; i < 40 && Track(g, c.track) == SoundStatus::Playing; ++i) {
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
  for (int lost = 0; lost < 2; ++lost) {
    g.media.InjectSoundDeviceLost();
    f.StepFrames(1);
    EXPECT_FALSE(g.media.SoundDeviceOpen());
    const std::int64_t stood = g.media.SoundPosition(g.MusicChannel);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    f.StepFrames(1);
    EXPECT_EQ(g.media.SoundPosition(g.MusicChannel), stood) << "the track went on unheard";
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

}  // namespace
}  // namespace play_test
