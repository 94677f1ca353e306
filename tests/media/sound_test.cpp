// Sounds: OGG decoding from memory and the mixer rendered offline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "fixtures.h"
#include "media/mixer.h"
#include "media/sound_data.h"

namespace media_test {
namespace {

using media::SoundStatus;

TEST(Ogg, DecodesToStereoAtTheMixRate) {
  media::Pcm pcm;
  ASSERT_TRUE(media::DecodeOgg(EncodeOgg(22050, 1, 0.5, 441), pcm));
  // Half a second, resampled from 22,050 Hz, mono doubled.
  EXPECT_NEAR(static_cast<double>(pcm.Frames()), 22050.0, 50.0);
  int crossings = 0;
  double peak = 0;
  for (std::size_t f = 1; f < pcm.Frames(); ++f) {
    EXPECT_EQ(pcm.stereo[2 * f], pcm.stereo[2 * f + 1]);
    crossings += (pcm.stereo[2 * f - 2] < 0) != (pcm.stereo[2 * f] < 0);
    peak = std::max(peak, std::abs(static_cast<double>(pcm.stereo[2 * f])));
  }
  EXPECT_NEAR(crossings, 441, 6);  // 441 Hz for half a second crosses zero 441 times
  EXPECT_NEAR(peak, 16384, 2500);

  ASSERT_TRUE(media::DecodeOgg(EncodeOgg(44100, 2, 0.25, 1000), pcm));
  EXPECT_NEAR(static_cast<double>(pcm.Frames()), 11025.0, 50.0);
}

// Long sounds are decoded in parts side by side and resampled; neither the joins nor the
// resampler's position arithmetic may show.
TEST(Ogg, ALongSoundStaysSmoothThroughout) {
  const Bytes ogg = EncodeOgg(22050, 2, 10.0, 330);
  media::Pcm pcm;
  ASSERT_TRUE(media::DecodeOgg(ogg, pcm));
  ASSERT_NEAR(static_cast<double>(pcm.Frames()), 441000.0, 100.0);
  // The tone is pure, so any sample dropped or doubled at a join breaks the smooth sine:
  // neighbouring samples of a 330 Hz tone at 44.1 kHz differ by at most about 770.
  int worst = 0;
  for (std::size_t f = 1; f < pcm.Frames(); ++f)
    worst = std::max(worst, std::abs(pcm.stereo[2 * f] - pcm.stereo[2 * f - 2]));
  EXPECT_LT(worst, 900);
}

TEST(Ogg, DamagedStreamsFailCleanly) {
  const Bytes ogg = EncodeOgg(44100, 2, 0.3, 500);
  media::Pcm pcm;
  EXPECT_FALSE(media::DecodeOgg({}, pcm));
  EXPECT_FALSE(media::DecodeOgg(Bytes(4000, 0x4F), pcm));
  EXPECT_FALSE(media::DecodeOgg(Bytes(ogg.begin(), ogg.begin() + 60), pcm));  // headers cut
  EXPECT_TRUE(pcm.stereo.empty());
  // A track to be decoded while it plays is refused at the same faults.
  for (const Bytes& bad : {Bytes{}, Bytes(4000, 0x4F), Bytes(ogg.begin(), ogg.begin() + 60)}) {
    media::OggTrack track;
    EXPECT_FALSE(media::CheckOgg(std::make_shared<const Bytes>(bad), track));
  }
}

// A track whose end is lost still passes the check at start (its first packets decode); its
// single play then ends where the data does.
TEST(Ogg, ATrackCutShortEndsWhereItsDataDoes) {
  const Bytes ogg = EncodeOgg(44100, 2, 8.0, 500);
  const auto cut = std::make_shared<const Bytes>(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 2));
  auto track = std::make_shared<media::OggTrack>();
  ASSERT_TRUE(media::CheckOgg(cut, *track));
  media::Mixer m;
  m.AddTrack(0, track);
  const int ch = m.Play(0, false, true, 100);
  std::vector<std::int16_t> out(2 * 44100);
  for (int second = 0; second < 8 && m.Status(0, ch) == SoundStatus::Playing; ++second) m.Mix(out.data(), 44100);
  EXPECT_EQ(m.Status(0, ch), SoundStatus::Stopped);
  EXPECT_GT(m.Position(ch), 44100);
  EXPECT_LT(m.Position(ch), 6 * 44100);
}

// A sound whose sample at frame i is i, so positions can be read off the mix.
std::shared_ptr<media::Pcm> Ramp(int frames) {
  auto pcm = std::make_shared<media::Pcm>();
  for (int i = 0; i < frames; ++i) {
    pcm->stereo.push_back(static_cast<std::int16_t>(i));
    pcm->stereo.push_back(static_cast<std::int16_t>(-i));
  }
  return pcm;
}

std::vector<std::int16_t> Mix(media::Mixer& m, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, VolumeFollowsTheDecibelCurve) {
  struct Case {
    int volume;
    double db;
  };
  for (const Case c : {Case{100, 0.0}, Case{50, -6.0206}, Case{10, -20.0}, Case{1, -40.0}}) {
    EXPECT_NEAR(20 * std::log10(media::VolumeGain(c.volume)), c.db, 1e-3) << c.volume;
  }
  EXPECT_EQ(media::VolumeGain(0), 0.0);
  EXPECT_EQ(media::VolumeGain(-5), 0.0);
  EXPECT_EQ(media::VolumeGain(150), 1.0);

  media::Mixer m;
  auto pcm = std::make_shared<media::Pcm>();
  pcm->stereo.assign(2000, 10000);
  m.AddSound(0, pcm);
  const int ch = m.Play(0, false, true, 50);
  EXPECT_EQ(Mix(m, 10)[5], 5000);
  m.SetVolume(media::kAll, media::kAll, 0);
  const auto ramp = Mix(m, media::kFadeFrames + 10);
  EXPECT_GT(ramp[0], 0);  // the change ramps rather than jumps
  EXPECT_EQ(ramp.back(), 0);
  EXPECT_EQ(m.Status(0, ch), SoundStatus::Playing);
}

// At a steady volume every sample is scaled by the volume's gain and rounded half away from
// zero, whatever the sample, the volume and the size of the pieces mixed.
TEST(Mixer, SteadyVolumeScalesEverySampleExactly) {
  auto every = std::make_shared<media::Pcm>();
  for (int s = -32768; s <= 32767; ++s) every->stereo.push_back(static_cast<std::int16_t>(s));
  for (int volume = 0; volume <= 100; ++volume) {
    media::Mixer m;
    m.AddSound(0, every);
    m.Play(0, false, true, volume);
    std::vector<std::int16_t> out;
    for (int frames : {1, 3, 997, 4096}) {
      const auto piece = Mix(m, frames);
      out.insert(out.end(), piece.begin(), piece.end());
    }
    while (out.size() < every->stereo.size()) {
      const auto piece = Mix(m, 997);
      out.insert(out.end(), piece.begin(), piece.end());
    }
    const double gain = media::VolumeGain(volume);
    int wrong = 0;
    for (std::size_t i = 0; i < every->stereo.size(); ++i)
      wrong += out[i] != std::lround(every->stereo[i] * gain);
    EXPECT_EQ(wrong, 0) << "volume " << volume;
  }
}

TEST(Mixer, PauseAndResumeKeepThePosition) {
  media::Mixer m;
  m.AddSound(1, Ramp(20000));
  const int ch = m.Play(1, false, true, 100);
  const auto before = Mix(m, 1000);
  EXPECT_EQ(before[2 * 999], 999);
  EXPECT_EQ(before[2 * 999 + 1], -999);
  m.Pause(1, ch);
  EXPECT_EQ(m.Status(1, ch), SoundStatus::Paused);
  const auto fading = Mix(m, 2000);
  EXPECT_EQ(fading[2 * 1999], 0);  // silent once the fade is over
  const std::int64_t pausedAt = m.Position(ch);
  EXPECT_EQ(pausedAt, 1000 + media::kFadeFrames - 1);
  Mix(m, 5000);
  EXPECT_EQ(m.Position(ch), pausedAt);  // nothing moves while paused
  m.Resume(1, ch);
  EXPECT_EQ(m.Status(1, ch), SoundStatus::Playing);
  const auto after = Mix(m, 1000);
  // Once faded back in, the samples continue from where the pause left off.
  const int k = 500;
  EXPECT_EQ(after[2 * k], pausedAt + k);
}

TEST(Mixer, OnceEndsStoppedLoopWrapsStopFadesOut) {
  media::Mixer m;
  m.AddSound(2, Ramp(100));
  const int once = m.Play(2, false, true, 100);
  const int looped = m.Play(2, true, true, 100);
  const auto out = Mix(m, 150);
  EXPECT_EQ(out[2 * 120], 20);  // only the loop sounds, from its start again
  EXPECT_EQ(m.Status(2, once), SoundStatus::Stopped);
  EXPECT_EQ(m.Status(2, looped), SoundStatus::Playing);
  EXPECT_EQ(m.Status(2, media::kAll), SoundStatus::Playing);
  m.Stop(2, looped);
  EXPECT_EQ(m.Status(2, looped), SoundStatus::Stopped);
  const auto tail = Mix(m, media::kFadeFrames + 20);
  EXPECT_EQ(tail.back(), 0);
  EXPECT_EQ(m.Status(2, media::kAll), SoundStatus::Stopped);
}

TEST(Mixer, ChannelsAnswerOnlyForTheirOwnSound) {
  media::Mixer m;
  m.AddSound(0, Ramp(50000));
  m.AddSound(1, Ramp(50000));
  const int menu = m.Play(0, true, true, 60);
  const int game = m.Play(1, true, true, 60);
  EXPECT_NE(menu, game);
  EXPECT_EQ(m.Status(0, menu), SoundStatus::Playing);
  EXPECT_EQ(m.Status(1, menu), SoundStatus::NoSuchChannel);
  EXPECT_EQ(m.Status(0, 12345), SoundStatus::NoSuchChannel);
  EXPECT_EQ(m.Status(7, media::kAll), SoundStatus::NoSuchChannel);
  // Pausing with the wrong sound's channel does nothing.
  m.Pause(1, menu);
  EXPECT_EQ(m.Status(0, menu), SoundStatus::Playing);
  // Without a new channel the sound's earlier playback stops and a fresh handle is returned.
  const int again = m.Play(0, false, false, 60);
  EXPECT_EQ(m.Status(0, menu), SoundStatus::Stopped);
  EXPECT_EQ(m.Status(0, again), SoundStatus::Playing);
  EXPECT_EQ(m.Play(9, false, true, 60), media::kNone);
  m.RemoveSound(0);
  EXPECT_EQ(m.Status(0, again), SoundStatus::NoSuchChannel);
  EXPECT_EQ(m.Status(1, game), SoundStatus::Playing);
}

TEST(Mixer, LoudSumsClipInsteadOfWrapping) {
  media::Mixer m;
  auto pcm = std::make_shared<media::Pcm>();
  pcm->stereo.assign(200, 30000);
  m.AddSound(0, pcm);
  m.Play(0, false, true, 100);
  m.Play(0, false, true, 100);
  EXPECT_EQ(Mix(m, 10)[4], 32767);
}

}  // namespace
}  // namespace media_test
