// Files, locale names, date formatting and the random generator.
#include "media/system.h"
#include "files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Reads in binary so that CR LF pairs arrive unchanged. A path that can't be opened gives an empty
// string, and a link is followed to the file it points to.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a fresh folder of its own. dir_ ends in a slash, so tests append bare names to
// it.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's in place, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/frostkeld-media-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = std::string(pattern) + "/";
  }
  // remove_all deletes a link itself and not what it points to, so the link tests clean up like
  // the others.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

// The two negative results keep a missing path (-1) apart from a folder (-2), and leave 0 free for
// an empty file.
TEST_F(TempFolder, SizesOfMissingFileFolderAndFile) {
  EXPECT_EQ(media::FileSize(dir_ + "missing"), -1);
  EXPECT_EQ(media::FileSize(dir_), -2);
  ASSERT_TRUE(files::WriteFileAtomically(dir_ + "f", Bytes("hello")));
  EXPECT_EQ(media::FileSize(dir_ + "f"), 5);
  EXPECT_EQ(Slurp(dir_ + "f"), "hello");
  // The limit is inclusive, and a longer file is refused outright instead of being cut: 5 bytes
  // fail at 4 and pass at 5.
  EXPECT_FALSE(media::ReadWholeFile(dir_ + "f", 4).has_value());
  EXPECT_EQ(media::ReadWholeFile(dir_ + "f", 5).value(), Bytes("hello"));
  EXPECT_FALSE(media::ReadWholeFile(dir_).has_value());
}

TEST_F(TempFolder, WriteReplacesALinkInsteadOfFollowingIt) {
  const std::string target = dir_ + "target";
  ASSERT_TRUE(files::WriteFileAtomically(target, Bytes("precious")));
  ASSERT_EQ(symlink(target.c_str(), (dir_ + "link").c_str()), 0);
  ASSERT_TRUE(files::WriteFileAtomically(dir_ + "link", Bytes("x")));
  // Slurp follows links, so a write that had gone through the link would show "x" here too.
  EXPECT_EQ(Slurp(target), "precious");
  EXPECT_EQ(Slurp(dir_ + "link"), "x");

  // The log replaces links of both kinds by a file of its own.
  ASSERT_EQ(symlink(target.c_str(), (dir_ + "log").c_str()), 0);
  // A hard link is a second name for the same data, so truncating it in place would empty the
  // target as well. Only a new file under that name leaves the target alone.
  ASSERT_EQ(link(target.c_str(), (dir_ + "hard.log").c_str()), 0);
  for (const char* name : {"log", "hard.log"}) {
    media::TextFile log;
    ASSERT_TRUE(log.Create(dir_ + name));
    EXPECT_TRUE(log.WriteLine("line"));
    log.Close();
    EXPECT_EQ(Slurp(dir_ + name), "line\r\n");
  }
  EXPECT_EQ(Slurp(target), "precious");
}

TEST_F(TempFolder, APipeAtThePathIsNeitherWaitedOnNorWritten) {
  const std::string pipe = dir_ + "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  EXPECT_FALSE(media::ReadWholeFile(pipe).has_value());  // would block for a writer
  {
    media::TextFile log;
    EXPECT_TRUE(log.Create(pipe));  // would block for a reader if opened as it is
  }
  struct stat st {};
  ASSERT_EQ(stat(pipe.c_str(), &st), 0);
  // A regular file here shows that Create put its own file in the pipe's place.
  EXPECT_TRUE(S_ISREG(st.st_mode));
  ASSERT_TRUE(files::WriteFileAtomically(pipe, Bytes("now a file")));
  EXPECT_EQ(Slurp(pipe), "now a file");
}

TEST_F(TempFolder, TextLinesEndInCrLfWithoutByteOrderMark) {
  media::TextFile file;
  ASSERT_TRUE(file.Create(dir_ + "log.log"));
  EXPECT_TRUE(file.WriteLine("Start:\t\tOK"));
  EXPECT_TRUE(file.WriteLine("Grüße"));
  file.Close();
  // The refused line must also leave no trace: the comparison below covers the whole file from its
  // first byte, which would reveal a byte order mark as well.
  EXPECT_FALSE(file.WriteLine("after close"));
  EXPECT_EQ(Slurp(dir_ + "log.log"), "Start:\t\tOK\r\nGrüße\r\n");
}

TEST_F(TempFolder, FoldersAndListing) {
  EXPECT_TRUE(media::CreateFolder(dir_ + "sub/"));
  EXPECT_TRUE(media::CreateFolder(dir_ + "sub"));  // already there
  // Only the last folder of a path is created; missing parents make the call fail.
  EXPECT_FALSE(media::CreateFolder(dir_ + "no/such/parent"));
  // The names are written out of order, so the expected list also proves sorting. c.flag tests the
  // pattern, and the leading dot keeps .hidden.language out.
  for (const char* name : {"b.language", "a.language", "c.flag", ".hidden.language"})
    ASSERT_TRUE(files::WriteFileAtomically(dir_ + name, Bytes("x")));
  // A folder whose name matches the pattern must not be listed.
  ASSERT_TRUE(media::CreateFolder(dir_ + "d.language"));
  EXPECT_EQ(media::ListFolder(dir_, "*.language"), (std::vector<std::string>{"a.language", "b.language"}));
  EXPECT_TRUE(media::DeleteFile(dir_ + "a.language"));
  EXPECT_FALSE(media::DeleteFile(dir_ + "a.language"));
  // The folder is empty, so the refusal comes from its being a folder and not from its contents.
  EXPECT_FALSE(media::DeleteFile(dir_ + "sub"));
  EXPECT_TRUE(media::ListFolder(dir_ + "missing/", "*").empty());
}

TEST(Paths, LocaleNameDropsEncodingAndModifier) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    const char* expected;
  };
  // The first non-empty value of LC_ALL, LC_MESSAGES and LANG decides alone. "C.UTF-8" in LC_ALL
  // is cut to C and gives an empty name, without falling through to de_DE in LANG. A hyphen
  // becomes an underscore, as in pt-BR.
  const Case cases[] = {
      {"", "", "de_DE.UTF-8", "de_DE"}, {"", "", "de_DE@euro", "de_DE"},
      {"", "", "C", ""},                {"", "", "POSIX", ""},
      {"", "fr_FR.UTF-8", "de_DE", "fr_FR"}, {"pt-BR", "fr_FR", "de_DE", "pt_BR"},
      {"", "", "", ""},                 {"C.UTF-8", "", "de_DE", ""},
  };
  // A LANGUAGE inherited from the environment would take precedence over the three variables
  // tested here.
  unsetenv("LANGUAGE");
  for (const Case& c : cases) {
    setenv("LC_ALL", c.all, 1);
    setenv("LC_MESSAGES", c.messages, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(media::LocaleName(), c.expected) << c.all << "|" << c.messages << "|" << c.lang;
  }
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

TEST(Paths, ALanguageListComesBeforeTheLocaleUnlessThatIsC) {
  // The locale still matters when a list is given: if it is C or unset, the result is empty. In
  // ":C:" nothing is left once C and the empty items are dropped, so the locale de_DE answers.
  const struct {
    const char* language;
    const char* all;
    const char* lang;
    const char* expected;
  } cases[] = {
      {"pt_BR:pt:en", "", "de_DE.UTF-8", "pt_BR:pt:en"},
      {"pt_BR:pt:en", "fr_FR", "de_DE", "pt_BR:pt:en"},
      {"sv-SE.UTF-8::nl@x", "", "de_DE", "sv_SE:nl"},  // trimmed as the locale is, empties dropped
      {"pt_BR:pt", "", "C.UTF-8", ""},                 // C: messages stay untranslated
      {"pt_BR:pt", "", "", ""},
      {"", "", "de_DE", "de_DE"},
      {":C:", "", "de_DE", "de_DE"},
  };
  unsetenv("LC_MESSAGES");
  for (const auto& c : cases) {
    setenv("LANGUAGE", c.language, 1);
    setenv("LC_ALL", c.all, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(media::LocaleName(), c.expected) << c.language << "|" << c.all << "|" << c.lang;
  }
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");
  unsetenv("LANG");
}

TEST(Paths, FoldersEndInSlash) {
  setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(media::UserDataFolder(), "/x/data/");
  // A relative XDG_DATA_HOME is ignored, and the folder is built from HOME instead.
  setenv("XDG_DATA_HOME", "relative", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(media::UserDataFolder(), "/home/p/.local/share/");
  EXPECT_EQ(media::HomeFolder(), "/home/p/");
  EXPECT_EQ(media::TemporaryFolder().back(), '/');
  // The last part of the path is the test executable's own name, so renaming that target means
  // changing this line.
  EXPECT_EQ(media::ProgramPath().substr(media::ProgramPath().rfind('/') + 1), "media_tests");
}

TEST(Dates, FormatFieldsZeroPadded) {
  const std::int64_t date = 1709359505;  // 2024-03-02 06:05:05
  EXPECT_EQ(media::FormatDate("%dd-%mm-%yyyy %hh-%ii-%ss", date), "02-03-2024 06-05-05");
  // %yyyy has to be recognised before its prefix %yy, or 2024 would come out as "24yy". Unknown
  // fields stay as written.
  EXPECT_EQ(media::FormatDate("%yy/%yyyy %x%", date), "24/2024 %x%");
  EXPECT_EQ(media::FormatDate("%yyyy-%mm-%dd %hh:%ii:%ss", 0), "1970-01-01 00:00:00");
  const std::int64_t now = media::LocalDate();
  EXPECT_GT(now, 1700000000);
}

TEST(SystemFacts, ReadFromTheMachine) {
  // SDL takes its video driver from the environment, so this must be set before the facts are
  // read.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const media::SystemFacts f = media::ReadSystemFacts();
  EXPECT_GE(f.totalCores, 1);
  EXPECT_GE(f.availableCores, 1);
  EXPECT_LE(f.availableCores, f.totalCores);
  EXPECT_GT(f.totalMemory, f.freeMemory);
  EXPECT_GT(f.freeMemory, 0u);
  EXPECT_EQ(f.displays, 1);  // the dummy driver's one display
  EXPECT_FALSE(f.osVersion.empty());
}

TEST(RandomNumbers, BetweenStaysInRangeAndReachesBothEnds) {
  media::Random random(7);
  bool low = false, high = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Between(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    low |= v == -3;
    high |= v == 3;
  }
  EXPECT_TRUE(low && high);
  EXPECT_EQ(random.Between(5, 5), 5);
  EXPECT_LE(random.Between(9, 2), 9);  // reversed bounds still answer inside
  // This range holds 2^32 values, more than an int or a 32-bit count can express. Every int lies
  // inside it, so the loop only exercises the width arithmetic.
  for (int i = 0; i < 100; ++i) (void)random.Between(INT_MIN, INT_MAX);
}

TEST(RandomNumbers, SameSeedSameSequence) {
  media::Random a(99), b(99), c(100);
  int same = 0, differ = 0;
  for (int i = 0; i < 50; ++i) {
    // Each generator is drawn from exactly once per round, which keeps the three sequences in
    // step.
    const int x = a.Between(0, 1 << 30);
    same += x == b.Between(0, 1 << 30);
    differ += x != c.Between(0, 1 << 30);
  }
  EXPECT_EQ(same, 50);
  EXPECT_GT(differ, 45);
}

// Every ordering of four items must come up equally often: a chi-square test over the 24
// permutations (23 degrees of freedom; 49.7 is the 0.1 % critical value).
TEST(RandomNumbers, ShuffleIsUniformOverPermutations) {
  media::Random random(2024);
  std::map<std::array<int, 4>, int> counts;
  const int rounds = 48000;
  for (int i = 0; i < rounds; ++i) {
    std::array<int, 4> items{0, 1, 2, 3};
    random.Shuffle(std::span<int>(items));
    ++counts[items];
  }
  // An ordering that never came up has no entry in the map and would add nothing to the sum below,
  // so all 24 must be present first.
  ASSERT_EQ(counts.size(), 24u);
  // That is 2000 per ordering; one seen 2100 times adds 100 * 100 / 2000 = 5 to chi.
  const double expected = rounds / 24.0;
  double chi = 0;
  for (const auto& [perm, n] : counts) chi += (n - expected) * (n - expected) / expected;
  EXPECT_LT(chi, 49.7);

  // And the first position of a long array, as dealing 144 tiles uses it.
  std::vector<int> first(144);
  for (int i = 0; i < 14400; ++i) {
    std::vector<int> tiles(144);
    // Each tile carries its starting index, so tiles[0] after the shuffle tells which one came
    // first. Over 14400 rounds each is expected there 100 times.
    for (int t = 0; t < 144; ++t) tiles[t] = t;
    random.Shuffle(std::span<int>(tiles));
    ++first[tiles[0]];
  }
  double chi2 = 0;
  for (int n : first) chi2 += (n - 100.0) * (n - 100.0) / 100.0;
  EXPECT_LT(chi2, 200.0);  // 143 degrees of freedom, 0.1 % critical value about 197
}

}  // namespace
