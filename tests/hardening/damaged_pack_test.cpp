// The game started on a damaged asset pack: each damage must end in the orderly fatal stop that
// saves nothing, never in a crash, a huge allocation or a half-started game.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "formats/pack.h"
#include "hardening/support.h"
#include "state/game.h"
#include "support/game_fixture.h"

namespace hardening {
namespace {

// Where an entry's 18-byte header starts.
std::size_t HeaderOf(const formats::PackEntry& e) { return e.offset - e.name.size() - 18; }

void Store64(Bytes& pack, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) pack[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct Damage {
  const char* name;
  std::function<void(Bytes& pack, const formats::PackEntry& entry)> apply;
  const char* entry;
  // The line after the entry's FAILED line when its file unpacks but will not decode.
  const char* reason = nullptr;
};

const Damage kDamages[] = {
    {"CutInHalf", [](Bytes& p, const formats::PackEntry&) { p.resize(p.size() / 2); }, "logo.png"},
    {"SizeBeyondAnyBuffer",
     [](Bytes& p, const formats::PackEntry& e) { Store64(p, HeaderOf(e), std::uint64_t{1} << 40); }, "logo.png"},
    {"StoredBytesBeyondTheFile",
     [](Bytes& p, const formats::PackEntry& e) { Store64(p, HeaderOf(e) + 8, p.size()); }, "image05.jpg"},
    {"ContainerClaimsMoreThanItsEntry",
     [](Bytes& p, const formats::PackEntry& e) { Store64(p, e.offset + 8, e.size + 1); }, "credits.png"},
    {"BlockStreamOverwritten",
     [](Bytes& p, const formats::PackEntry& e) {
       std::memset(p.data() + e.offset + 24, 0xFF, static_cast<std::size_t>(e.storedSize) - 24);
     },
     "BebasNeue-Regular.ttf"},
    {"PictureIsNoise",
     [](Bytes& p, const formats::PackEntry& e) {
       std::mt19937 noise(7);
       for (std::uint64_t i = 0; i < e.storedSize; ++i) p[e.offset + i] = static_cast<std::uint8_t>(noise());
     },
     "image09.jpg", "  Reason: not a PNG, JPEG or BMP file\r\n"},
    {"SoundIsNoise",
     [](Bytes& p, const formats::PackEntry& e) {
       std::mt19937 noise(8);
       for (std::uint64_t i = 16; i < e.storedSize; ++i) p[e.offset + i] = static_cast<std::uint8_t>(noise());
     },
     "music_ingame.ogg", "  Reason: not an Ogg Vorbis stream"},
};

class DamagedPack : public testing::TestWithParam<int> {};

TEST_P(DamagedPack, StopsTheGameInOrderAndSavesNothing) {
  const Damage& damage = kDamages[GetParam()];
  testing_support::GameOptions options;
  options.resolution = 0;
  options.arguments = {"/LOG"};
  options.leaveOut = {"Frostkeld.data"};
  testing_support::GameFixture f(options);

  auto pack = ReadBytes(std::string(FROSTKELD_DATA_DIR) + "/Frostkeld.data");
  ASSERT_TRUE(pack);
  auto reader = formats::PackReader::FromBytes(*pack);
  ASSERT_TRUE(reader);
  const formats::PackEntry* entry = reader->Find(damage.entry);
  ASSERT_NE(entry, nullptr) << damage.entry;
  damage.apply(*pack, *entry);
  WriteBytes(f.GameDir() + "Frostkeld.data", *pack);
  const auto settings = ReadBytes(f.UserDir() + "Frostkeld.prefs");

  state::Game& g = f.game();
  const bool started = f.Start();
  if (started) f.ReachMainMenu();
  EXPECT_FALSE(started) << "the game started on a pack whose " << damage.entry << " is damaged";
  EXPECT_TRUE(g.fatal);
  f.ShutDown();
  EXPECT_EQ(ReadBytes(f.UserDir() + "Frostkeld.prefs"), settings);
  EXPECT_FALSE(std::filesystem::exists(f.UserDir() + "Frostkeld.scores"));

  // The failed entry's line is as it always was; a reason follows it only for a failed decode.
  std::string log;
  for (const auto& file : std::filesystem::directory_iterator(f.UserDir()))
    if (file.path().filename().string().rfind("Log ", 0) == 0) {
      const Bytes bytes = ReadBytes(file.path().string()).value_or(Bytes{});
      log.assign(bytes.begin(), bytes.end());
    }
  if (!damage.reason) {
    EXPECT_EQ(log.find("Reason"), std::string::npos) << log;
    return;
  }
  const std::string failed = std::string("Load asset (") + damage.entry + "):\t\tFAILED\r\n";
  const std::size_t at = log.find(failed);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.substr(at + failed.size(), std::strlen(damage.reason)), damage.reason) << log;
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, DamagedPack, testing::Range(0, static_cast<int>(std::size(kDamages))),
                         [](const auto& info) { return std::string(kDamages[info.param].name); });

}  // namespace
}  // namespace hardening
