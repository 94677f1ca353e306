// Files someone else placed where the game reads and writes: links to a victim file, named pipes
// that never answer, files of another user, language ids that climb out of their folder. The game
// must neither hang, nor write through a link, nor read outside its folders, nor copy a byte of
// the player's private file into its own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "hardening/support.h"
#include "media/system.h"
#include "state/game.h"
#include "support/game_fixture.h"

namespace hardening {
namespace {

enum class Kind { Pipe, LinkToVictim, HardLinkToVictim, OthersFile };

struct Planted {
  const char* name;
  Kind kind;
  // The file names planted in the save folder; several for names that carry the time.
  std::vector<std::string> (*names)();
};

std::vector<std::string> TimedNames(const char* pattern, const char* prefix, const char* suffix) {
  std::vector<std::string> names;
  const std::int64_t now = media::LocalDate();
  for (std::int64_t t = now; t <= now + 120; ++t)  // a slow start still presses within this
    names.push_back(prefix + media::FormatDate(pattern, t) + suffix);
  return names;
}
std::vector<std::string> SettingsName() { return {"Frostkeld.prefs"}; }
std::vector<std::string> ProgressName() { return {"Frostkeld.scores"}; }
std::vector<std::string> LogNames() { return TimedNames("%yyyy-%mm-%dd--%hh-%ii-%ss", "Log ", ".log"); }
std::vector<std::string> ShotNames() {
  return TimedNames("%dd-%mm-%yyyy %hh-%ii-%ss", "Frostkeld ", ".png");
}

const Planted kPlanted[] = {
    {"PipeAsSettings", Kind::Pipe, SettingsName},
    {"PipeAsProgress", Kind::Pipe, ProgressName},
    {"PipeAsLog", Kind::Pipe, LogNames},
    {"LinkAsSettings", Kind::LinkToVictim, SettingsName},
    {"LinkAsProgress", Kind::LinkToVictim, ProgressName},
    {"LinkAsLog", Kind::LinkToVictim, LogNames},
    {"LinkAsScreenshot", Kind::LinkToVictim, ShotNames},
    {"HardLinkAsSettings", Kind::HardLinkToVictim, SettingsName},
    {"HardLinkAsLog", Kind::HardLinkToVictim, LogNames},
    {"HardLinkAsScreenshot", Kind::HardLinkToVictim, ShotNames},
    {"OthersFileAsSettings", Kind::OthersFile, SettingsName},
    {"OthersFileAsProgress", Kind::OthersFile, ProgressName},
};

bool Holds(const Bytes& haystack, const std::string& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

class PlantedFile : public testing::TestWithParam<int> {};

// A run with the log on, a screenshot, and the saves at the end.
TEST_P(PlantedFile, NeitherHangsTheGameNorReachesThroughIt) {
  const Planted& planted = kPlanted[GetParam()];
  testing_support::GameOptions options;
  options.resolution = 0;
  options.arguments = {"/LOG"};
  testing_support::GameFixture f(options);
  const std::string user = f.UserDir();
  const std::string victim = f.Root() + "/victim";
  // The player's private file, in the syntax of both save files so that any of it taken in shows.
  const std::string secret = "secretXY";
  const Bytes victimBytes = BytesOf("[Settings]\r\nLanguage = " + secret + "\r\n; a file the game must never touch\r\n");
  WriteBytes(victim, victimBytes);
  ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
  std::filesystem::create_directories(user);
  // Pictures named in user-dirs.dirs so that the game's "Frostkeld" folder in it is the save
  // folder: the planted screenshot names lie where the game puts screenshots.
  std::filesystem::create_directories(f.Root() + "/home/.config");
  const std::string studio = user.substr(0, user.size() - std::string("Frostkeld/").size());
  WriteBytes(f.Root() + "/home/.config/user-dirs.dirs", BytesOf("XDG_PICTURES_DIR=\"" + studio + "\"\n"));
  for (const std::string& name : planted.names()) {
    const std::string path = user + name;
    std::filesystem::remove(path);
    int made = -1;
    switch (planted.kind) {
      case Kind::Pipe: made = mkfifo(path.c_str(), 0644); break;
      case Kind::LinkToVictim: made = symlink(victim.c_str(), path.c_str()); break;
      case Kind::HardLinkToVictim: made = link(victim.c_str(), path.c_str()); break;
      case Kind::OthersFile:
        WriteBytes(path, victimBytes);
        made = 0;
        break;
    }
    ASSERT_EQ(made, 0) << path;
    // Someone else's: a link the player made is theirs to follow (see below).
    if (planted.kind == Kind::LinkToVictim || planted.kind == Kind::OthersFile) {
      ASSERT_EQ(lchown(path.c_str(), 65534, 65534), 0) << path;
    }
  }
  const std::set<std::string> plantedNames = Names(user);

  const int code = RunInChild([&] {
    state::Game& g = f.game();
    if (!f.Start()) return 10;
    g.media.SetFrameRate(100000);
    if (!f.ReachMainMenu()) return 11;
    f.Press(media::key::kM);
    f.Press(media::key::kF2);
    f.Press(media::key::kEscape);
    if (g.QuitFlag != 1) return 13;
    f.ShutDown();
    return 0;
  }, 300);  // generous: a sanitizer build on a busy two-core machine is slow, a hang is endless
  EXPECT_NE(code, kTimedOut) << "the game hung on " << planted.name;
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes(victim), victimBytes) << "the game wrote into the linked file";
  // What the game wrote holds nothing of the private file. Not counted: what was planted, kept
  // under its name or moved aside under a new one (still the other user's, or a link). A hard
  // link is the player's own file to the game; the kernel lets no one else make one to a file
  // they cannot read and write (fs.protected_hardlinks), so only root could have planted it.
  if (planted.kind == Kind::HardLinkToVictim) return;
  for (const std::string& name : Names(user)) {
    struct stat st {};
    if (plantedNames.count(name) || lstat((user + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid())
      continue;
    EXPECT_FALSE(Holds(ReadBytes(user + name).value_or(Bytes{}), secret)) << name << " took in the private file";
    EXPECT_EQ(st.st_mode & 0022, 0u) << name << " is writable by others";
  }
}

// The player keeps the save files elsewhere through links of their own: the links stay links and
// the files they lead to receive the saves.
TEST(PlayersLink, StaysALinkAndItsFileIsSaved) {
  testing_support::GameOptions options;
  options.resolution = 0;
  options.writeSettings = false;
  testing_support::GameFixture f(options);
  const std::string user = f.UserDir(), elsewhere = f.Root() + "/synced/";
  std::filesystem::create_directories(user);
  std::filesystem::create_directories(elsewhere);
  for (const char* name : {"Frostkeld.prefs", "Frostkeld.scores"}) {
    WriteBytes(elsewhere + name, {});
    ASSERT_EQ(symlink(("../../../synced/" + std::string(name)).c_str(), (user + name).c_str()), 0);
  }
  ASSERT_TRUE(f.Start());
  f.game().media.SetFrameRate(100000);
  ASSERT_TRUE(f.ReachMainMenu());
  f.Press(media::key::kEscape);
  f.ShutDown();
  for (const char* name : {"Frostkeld.prefs", "Frostkeld.scores"}) {
    EXPECT_TRUE(std::filesystem::is_symlink(user + name)) << name;
    EXPECT_GT(ReadBytes(elsewhere + name).value_or(Bytes{}).size(), 100u) << name;
  }
  EXPECT_EQ(Names(elsewhere), (std::set<std::string>{"Frostkeld.prefs", "Frostkeld.scores"}));
}

INSTANTIATE_TEST_SUITE_P(SaveFolder, PlantedFile,
                         testing::Range(0, static_cast<int>(std::size(kPlanted))),
                         [](const auto& info) { return std::string(kPlanted[info.param].name); });

// A settings file naming a language outside the languages folder: the id must not become a path.
TEST(PlantedLanguage, AnIdClimbingOutOfTheFolderIsNotLoaded) {
  namespace fs = std::filesystem;
  testing_support::GameOptions options;
  options.language = "../outside";
  options.leaveOut = {"Frostkeld.languages"};
  testing_support::GameFixture f(options);
  const std::string folder = f.GameDir() + "Frostkeld.languages";
  fs::create_directories(folder);
  fs::copy_file(fs::path(FROSTKELD_DATA_DIR) / "Frostkeld.languages" / "en_GB.language",
                folder + "/en_GB.language");
  WriteBytes(f.GameDir() + "outside.language",
             BytesOf("[LANGUAGE FILE]\r\ntLangFileNAME = Outside\r\n[MENU]\r\ntOutsideKey = stolen\r\n"));

  ASSERT_TRUE(f.Start());
  state::Game& g = f.game();
  EXPECT_FALSE(g.strings.Has("tOutsideKey"));
  EXPECT_EQ(g.settings.Language, "en_GB");
  ASSERT_EQ(g.languages.LanguageList.size(), 1u);
  EXPECT_EQ(g.languages.LanguageList[0].id, "en_GB");
  f.ShutDown();
}

}  // namespace
}  // namespace hardening
