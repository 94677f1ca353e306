// The generator's sounds come out the same however many run beside them: the chimes rendered and
// encoded here, all at once on their own threads, are byte for byte the pack's.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "audio/pieces.h"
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

}  // namespace
