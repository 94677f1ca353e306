// The generator's sounds come out the same however many run beside them: the chimes rendered and
// encoded here, all at once on their own threads, are byte for byte the pack's. A track heard by
// its room as it is composed comes out as if heard whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

#include "audio/pieces.h"
#include "audio/score.h"
#include "audio/vorbis_writer.h"
#include "formats/pack.h"

namespace {

TEST(Generation, TheChimesRenderedTogetherAreThePacksByteForByte) {
  auto pack = formats::PackReader::Open(FROSTKELD_DATA_DIR "/Frostkeld.data");
  ASSERT_TRUE(pack);
  // Version, the stream serial the generator gives it (its place among the sounds), its name.
  const struct {
    int version, serial;
    const char* name;
  } cases[] = {{0, 4, "chimes_magic_bell_ding_1.ogg"},
               {1, 8, "chimes_magic_bell_ding_2.ogg"},
               {2, 9, "chimes_magic_bell_ding_3.ogg"},
               {3, 10, "chimes_magic_bell_ding_4.ogg"}};
  std::vector<std::vector<std::uint8_t>> encoded(std::size(cases));
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    threads.emplace_back([&, i] {
      encoded[i] = assetgen::audio::EncodeVorbis(assetgen::audio::DingSound(cases[i].version), 0.5,
                                                 0x46524b00 + cases[i].serial, cases[i].name, false);
    });
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto shipped = pack->Read(cases[i].name, 1u << 20);
    ASSERT_TRUE(shipped);
    EXPECT_FALSE(encoded[i].empty());
    EXPECT_TRUE(encoded[i] == *shipped) << "rendered " << encoded[i].size() << " bytes, the pack holds " << shipped->size();
  }
  EXPECT_NE(encoded[0], encoded[1]) << "the versions are one sound";
}

namespace audio = assetgen::audio;

// A few bars of bells and pads, the room hearing the send either as it goes or only at the end.
audio::Stereo Bars(bool loop, bool settleAsItGoes, double lastBeat) {
  audio::Track track(120.0, 16.0, loop, {0.8, 0.4, 0.3});
  for (double beat = 0.0; beat <= lastBeat; beat += 1.0) {
    if (settleAsItGoes) track.Settle(beat - 0.5);
    track.Add(audio::FmNote(audio::MidiToHz(72.0 + static_cast<int>(beat) % 5), 1.5, 0.3, {}), beat, 1.0,
              -0.5 + 0.06 * beat);
    track.Add(audio::PadChord({220.0, 277.2}, 1.0, 0.1, 900.0, 0.2, 0.5), beat, 1.0, 0.4);
  }
  return track.Finish();
}

TEST(Generation, ATrackHeardByItsRoomAsItGoesIsTheTrackHeardWhole) {
  const audio::Stereo whole = Bars(false, false, 15.0), settled = Bars(false, true, 15.0);
  ASSERT_EQ(settled.Size(), whole.Size());
  EXPECT_TRUE(settled.left == whole.left && settled.right == whole.right);
  // A loop's last notes wrap into its head after the room has heard it, so the sums there are
  // taken in another order: equal to float rounding.
  const audio::Stereo loopWhole = Bars(true, false, 15.0), loopSettled = Bars(true, true, 15.0);
  ASSERT_EQ(loopSettled.Size(), loopWhole.Size());
  float most = 0.0f;
  for (std::size_t i = 0; i < loopWhole.Size(); ++i)
    most = std::max({most, std::fabs(loopSettled.left[i] - loopWhole.left[i]), std::fabs(loopSettled.right[i] - loopWhole.right[i])});
  EXPECT_LT(most, 1e-6f);

  // The room's ring after a loop's last note is heard at its head, and only a loop's.
  const auto headPeak = [](const audio::Stereo& s) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < audio::Frames(0.2); ++i) peak = std::max({peak, std::fabs(s.left[i]), std::fabs(s.right[i])});
    return peak;
  };
  // The notes (1.5 beats and a 1-beat pad with 0.5 s release) end by beat 15 of 16, before the end.
  audio::Track lateLoop(120.0, 16.0, true, {0.8, 0.4, 0.3}), lateOnce(120.0, 16.0, false, {0.8, 0.4, 0.3});
  for (audio::Track* t : {&lateLoop, &lateOnce}) t->Add(audio::FmNote(880.0, 0.7, 0.3, {}), 13.0, 1.0, 0.0);
  EXPECT_GT(headPeak(lateLoop.Finish()), 1e-5f);
  EXPECT_EQ(headPeak(lateOnce.Finish()), 0.0f);

  // A note with a send may not start in the part the room has heard; a dry one may.
  audio::Track track(120.0, 16.0, false, {0.8, 0.4, 0.3});
  track.Settle(4.0);
  EXPECT_THROW(track.Add(audio::FmNote(440.0, 0.5, 0.3, {}), 3.5, 1.0, 0.0), std::logic_error);
  EXPECT_NO_THROW(track.Add(audio::FmNote(440.0, 0.5, 0.3, {}), 3.5, 1.0, 0.0, 0.0));
  EXPECT_NO_THROW(track.Add(audio::FmNote(440.0, 0.5, 0.3, {}), 4.0, 1.0, 0.0));
}

}  // namespace
