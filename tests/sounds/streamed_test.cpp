// The music tracks decoded while they play, read from the pack as the game reads them, mix to
// exactly the samples of the tracks decoded whole: the first minute, a volume change and a pause,
// the loop point and the end of a single play; a pack cut short under a playing track ends it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formats/asset_manifest.h"
#include "formats/pack.h"
#include "media/mixer.h"
#include "media/sound_data.h"
#include "presentation/pack_sound_bytes.h"
#include "support/temp_dir.h"

namespace {

using media::SoundStatus;

struct TrackCase {
  const char* name;
  bool loop;
};

std::shared_ptr<const std::vector<std::uint8_t>> TrackBytes(const char* name) {
  auto pack = formats::PackReader::Open(FROSTKELD_DATA_DIR "/Frostkeld.data");
  if (!pack) return nullptr;
  auto bytes = pack->Read(name, formats::manifest::kFontSoundLimit);
  return bytes ? std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)) : nullptr;
}

std::shared_ptr<const media::SoundBytes> TrackInPack(formats::PackReader& pack, const char* name) {
  auto range = pack.RawRange(name, formats::manifest::kFontSoundLimit);
  return range ? std::make_shared<presentation::PackSoundBytes>(*std::move(range)) : nullptr;
}

TEST(StreamedMusic, MixesExactlyAsTheTrackDecodedWhole) {
  auto pack = formats::PackReader::Open(FROSTKELD_DATA_DIR "/Frostkeld.data");
  ASSERT_TRUE(pack);
  for (const TrackCase c : {TrackCase{"music_menu.ogg", true}, TrackCase{"music_ingame.ogg", false},
                            TrackCase{"music_complete.ogg", false}}) {
    SCOPED_TRACE(c.name);
    const auto bytes = TrackBytes(c.name);
    ASSERT_TRUE(bytes);
    auto pcm = std::make_shared<media::Pcm>();
    ASSERT_TRUE(media::DecodeOgg(*bytes, *pcm));
    auto track = std::make_shared<media::OggTrack>();
    ASSERT_TRUE(media::CheckOgg(TrackInPack(*pack, c.name), *track));
    EXPECT_EQ(track->frames, pcm->Frames());

    media::Mixer whole, streamed;
    whole.AddSound(0, pcm);
    streamed.AddTrack(0, track);
    const int a = whole.Play(0, c.loop, true, 60);
    const int b = streamed.Play(0, c.loop, true, 60);
    // Through the loop point (or the end) and five seconds on, with the volume curve and a pause
    // along the way.
    const std::size_t total = pcm->Frames() + 5 * media::kMixRate;
    constexpr int kChunk = 1024;
    std::vector<std::int16_t> x(2 * kChunk), y(2 * kChunk);
    std::size_t mixed = 0, firstDifference = 0;
    bool same = true;
    for (int chunk = 0; mixed < total; ++chunk, mixed += kChunk) {
      const auto at = [&](double seconds) { return chunk == static_cast<int>(seconds * media::kMixRate / kChunk); };
      if (at(3.0)) whole.SetVolume(0, a, 25), streamed.SetVolume(0, b, 25);
      if (at(4.0)) whole.SetVolume(media::kAll, media::kAll, 100), streamed.SetVolume(media::kAll, media::kAll, 100);
      if (at(5.0)) whole.Pause(0, a), streamed.Pause(0, b);
      if (at(5.5)) whole.Resume(0, a), streamed.Resume(0, b);
      whole.Mix(x.data(), kChunk);
      streamed.Mix(y.data(), kChunk);
      if (same && x != y) {
        same = false;
        firstDifference = mixed;
      }
      ASSERT_EQ(whole.Status(0, a), streamed.Status(0, b)) << "at frame " << mixed;
      ASSERT_EQ(whole.Position(a), streamed.Position(b)) << "at frame " << mixed;
    }
    EXPECT_TRUE(same) << "first difference in the chunk at frame " << firstDifference;
    EXPECT_EQ(streamed.Status(0, b), c.loop ? SoundStatus::Playing : SoundStatus::Stopped);
    EXPECT_EQ(streamed.Silent(), !c.loop);
  }
}

// Moving on without a device decodes nothing, yet a single play still ends at the track's end;
// mixing again afterwards picks the samples up where the position went.
TEST(StreamedMusic, SilentAdvanceKeepsTheTrackEndAndItsPlace) {
  const auto bytes = TrackBytes("music_complete.ogg");
  ASSERT_TRUE(bytes);
  auto pcm = std::make_shared<media::Pcm>();
  ASSERT_TRUE(media::DecodeOgg(*bytes, *pcm));
  auto track = std::make_shared<media::OggTrack>();
  ASSERT_TRUE(media::CheckOgg(bytes, *track));
  media::Mixer m;
  m.AddTrack(0, track);
  const int ch = m.Play(0, false, true, 100);
  m.Advance(2 * media::kMixRate);
  std::vector<std::int16_t> out(2 * 256);
  m.Mix(out.data(), 256);
  const std::size_t from = 2 * media::kMixRate;
  EXPECT_TRUE(std::equal(out.begin(), out.end(), pcm->stereo.begin() + static_cast<std::ptrdiff_t>(2 * from)));
  m.Advance(static_cast<int>(pcm->Frames()));
  EXPECT_EQ(m.Status(0, ch), SoundStatus::Stopped);
  EXPECT_TRUE(m.Silent());
}

TEST(StreamedMusic, APackCutShortUnderAPlayingTrackEndsIt) {
  const auto bytes = TrackBytes("music_complete.ogg");
  ASSERT_TRUE(bytes);
  testing_support::TempDir dir("cut-pack-");
  const std::filesystem::path file = dir.path / "cut.data";
  const std::vector<formats::PackInput> entries = {{"music.ogg", *bytes}};
  const auto built = formats::BuildPack(entries, 9);
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fwrite(built.data(), 1, built.size(), f), built.size());
    std::fclose(f);
  }
  auto pack = formats::PackReader::Open(file);
  ASSERT_TRUE(pack);
  auto track = std::make_shared<media::OggTrack>();
  ASSERT_TRUE(media::CheckOgg(TrackInPack(*pack, "music.ogg"), *track));
  media::Mixer m;
  m.AddTrack(0, track);
  const int ch = m.Play(0, false, true, 100);
  std::vector<std::int16_t> out(2 * 4096);
  std::size_t mixed = 0;
  for (; mixed < media::kMixRate; mixed += 4096) m.Mix(out.data(), 4096);
  // A second in, the file loses its second half.
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(built.size() / 2)), 0);
  while (m.Status(0, ch) == SoundStatus::Playing && mixed < track->frames + media::kMixRate) {
    m.Mix(out.data(), 4096);
    mixed += 4096;
  }
  EXPECT_EQ(m.Status(0, ch), SoundStatus::Stopped);
  EXPECT_GT(mixed, track->frames / 4);
  EXPECT_LT(mixed, track->frames * 3 / 4);
}

}  // namespace
