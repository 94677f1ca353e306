// The game started on a damaged asset pack: each damage must end in the orderly fatal stop that
// saves nothing, never in a crash, a huge allocation or a half-started game.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "formats/pack.h"
#include "formats/progress_bytes.h"
#include "hardening/support.h"
#include "screens/play_helpers.h"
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
  // The asset whose FAILED line the log ends with, and the line after it that says why.
  const char* failed;
  const char* reason;
};

const Damage kDamages[] = {
    // The entries after the cut are missing, the first of them the first sound.
    {"CutInHalf", [](Bytes& p, const formats::PackEntry&) { p.resize(p.size() / 2); }, "logo.png",
     "music_menu.ogg", "  Reason: entry missing\r\n"},
    {"SizeBeyondAnyBuffer",
     [](Bytes& p, const formats::PackEntry& e) { Store64(p, HeaderOf(e), std::uint64_t{1} << 40); }, "logo.png",
     "logo.png", "  Reason: entry larger than the limit\r\n"},
    // An entry running past the end ends the index there.
    {"StoredBytesBeyondTheFile",
     [](Bytes& p, const formats::PackEntry& e) { Store64(p, HeaderOf(e) + 8, p.size()); }, "image05.jpg",
     "music_menu.ogg", "  Reason: entry missing\r\n"},
    {"ContainerClaimsMoreThanItsEntry",
     [](Bytes& p, const formats::PackEntry& e) { Store64(p, e.offset + 8, e.size + 1); }, "credits.png",
     "credits.png", "  Reason: compressed size differs from the entry's\r\n"},
    {"BlockStreamOverwritten",
     [](Bytes& p, const formats::PackEntry& e) {
       std::memset(p.data() + e.offset + 24, 0xFF, static_cast<std::size_t>(e.storedSize) - 24);
     },
     "BebasNeue-Regular.ttf", "font", "  Reason: damaged block: "},
    {"PictureIsNoise",
     [](Bytes& p, const formats::PackEntry& e) {
       std::mt19937 noise(7);
       for (std::uint64_t i = 0; i < e.storedSize; ++i) p[e.offset + i] = static_cast<std::uint8_t>(noise());
     },
     "image09.jpg", "image09.jpg", "  Reason: not a PNG, JPEG or BMP file\r\n"},
    {"SoundIsNoise",
     [](Bytes& p, const formats::PackEntry& e) {
       std::mt19937 noise(8);
       for (std::uint64_t i = 16; i < e.storedSize; ++i) p[e.offset + i] = static_cast<std::uint8_t>(noise());
     },
     "music_ingame.ogg", "music_ingame.ogg", "  Reason: not an Ogg Vorbis stream"},
};

std::string LogOf(testing_support::GameFixture& f) {
  std::string log;
  for (const auto& file : std::filesystem::directory_iterator(f.UserDir()))
    if (file.path().filename().string().rfind("Log ", 0) == 0) {
      const Bytes bytes = ReadBytes(file.path().string()).value_or(Bytes{});
      log.assign(bytes.begin(), bytes.end());
    }
  return log;
}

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

  // The failed entry's line is as it always was, and the reason follows it on a line of its own.
  const std::string log = LogOf(f);
  const std::string failed = std::string("Load asset (") + damage.failed + "):\t\tFAILED\r\n";
  const std::size_t at = log.find(failed);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.substr(at + failed.size(), std::strlen(damage.reason)), damage.reason) << log;
}

// The pack changed under a running game, then YES on a board in play: the kept board reaches the
// progress file whatever happened to the pack. Removed or replaced, the pack still open is read as
// it was and the game goes on; cut short in place, the menu background cannot be read again, and
// the game stops after the saves with a message that says what happened.
TEST(PackChangedMidGame, TheKeptBoardIsWrittenAndTheGameEndsInOrder) {
  struct Case {
    const char* what;
    std::function<void(const std::string& pack)> change;
    bool goesOn;
  };
  const Case cases[] = {
      {"removed", [](const std::string& p) { std::filesystem::remove(p); }, true},
      {"replaced", [](const std::string& p) {
         WriteBytes(p + ".new", BytesOf("2zlp"));
         std::filesystem::rename(p + ".new", p);
       }, true},
      {"cut short", [](const std::string& p) { std::filesystem::resize_file(p, 100); }, false},
  };
  const auto real = ReadBytes(std::string(FROSTKELD_DATA_DIR) + "/Frostkeld.data");
  ASSERT_TRUE(real);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::GameOptions options;
    options.resolution = 0;
    options.arguments = {"/LOG"};
    options.leaveOut = {"Frostkeld.data"};
    testing_support::GameFixture f(options);
    const std::string pack = f.GameDir() + "Frostkeld.data";
    WriteBytes(pack, *real);
    state::Game& g = f.game();
    play_test::StartAtMainMenu(f);
    play_test::StartPicture(f, 5);
    c.change(pack);
    testing::internal::CaptureStderr();
    play_test::SaveAndLeave(f);
    const std::string beforeShutDown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g.fatal, !c.goesOn);
    EXPECT_EQ(g.State == state::ScreenState::MainMenu, c.goesOn);

    // On disk before anything is said.
    const auto scores = ReadBytes(f.UserDir() + "Frostkeld.scores");
    ASSERT_TRUE(scores) << "the kept board was not written";
    ASSERT_EQ(scores->size(), formats::kProgressBytes);
    EXPECT_EQ((*scores)[4 * formats::kProgressRecord], 1);
    const auto& kept = g.puzzle.PictureSlots[5].arrangement;
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), scores->begin() + 4 * formats::kProgressRecord + 1));
    EXPECT_EQ(beforeShutDown.find("Frostkeld::"), std::string::npos) << beforeShutDown;

    testing::internal::CaptureStderr();
    f.ShutDown();
    const std::string message = testing::internal::GetCapturedStderr();
    const std::string log = LogOf(f);
    if (c.goesOn) {
      EXPECT_EQ(message.find("Frostkeld::"), std::string::npos) << message;
      EXPECT_EQ(log.find("FAILED"), std::string::npos) << log;
      continue;
    }
    EXPECT_NE(message.find("The game's data file changed or is missing"), std::string::npos) << message;
    const std::string failed = "Load asset (image - menuback):\t\tFAILED\r\n";
    const auto at = log.find(failed);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.substr(at + failed.size()).rfind("  Reason: ", 0), 0u) << log;
    EXPECT_NE(log.find("Data file:\t\tchanged or removed since the start"), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, DamagedPack, testing::Range(0, static_cast<int>(std::size(kDamages))),
                         [](const auto& info) { return std::string(kDamages[info.param].name); });

}  // namespace
}  // namespace hardening
