// Faults injected into a whole scripted game: the nth thread start, the nth large allocation, the
// nth write or rename of a file fails. Whatever fails, the game ends in order (a message and a
// clean stop, or on to its normal end), and every save file is either the old one or the new
// one, whole.
#include <gtest/gtest.h>

#include <execinfo.h>
#include <exception>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <cstdlib>
#include <new>
#include <string>

#include "files/atomic_file.h"
#include "state/game.h"
#include "hardening/support.h"
#include "media/threads.h"
#include "formats/progress_bytes.h"
#include "screens/play_helpers.h"

namespace {

// The nth allocation of at least kLarge bytes from now fails as an exhausted heap would; 0 none.
constexpr std::size_t kLarge = 1u << 20;
std::atomic<int> g_failLargeAt{0};
std::atomic<int> g_largeSeen{0};

void* Allocate(std::size_t size) {
  if (size >= kLarge) {
    ++g_largeSeen;
    int left = g_failLargeAt.load();
    while (left > 0 && !g_failLargeAt.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1) throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

// This test program's allocations all go through the counter; the game's code is unchanged.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace hardening {
namespace {

using state::ScreenState;
using play_test::GameFixture;

enum class Fault { Thread, Allocation, Write, Rename, OpenFiles };

struct Case {
  Fault fault;
  int nth;
};

std::string CaseName(const Case& c) {
  const char* names[] = {"Thread", "Allocation", "Write", "Rename", "OpenFiles"};
  return std::string(names[static_cast<int>(c.fault)]) + std::to_string(c.nth);
}

void Inject(const Case& c) {
  switch (c.fault) {
    case Fault::Thread: media::FailThreadStartForTest(c.nth); break;
    case Fault::Allocation: g_failLargeAt = c.nth; break;
    case Fault::Write: files::FailNthWriteForTest(c.nth); break;
    case Fault::Rename: files::FailNthRenameForTest(c.nth); break;
    case Fault::OpenFiles: {
      // Exactly nth descriptors left: every free one taken, then nth given back.
      const rlimit r{256, 256};
      setrlimit(RLIMIT_NOFILE, &r);
      std::vector<int> taken;
      for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);
      for (int i = 0; i < c.nth && !taken.empty(); ++i) {
        close(taken.back());
        taken.pop_back();
      }
      break;
    }
  }
}

// Earlier saves unlike anything this run writes: settings without the byte-order mark, and a
// progress file with a game on picture 3.
Bytes OldScores() {
  Bytes b(formats::kProgressBytes, 0);
  b[2 * formats::kProgressRecord] = 1;
  for (std::size_t i = 0; i < 144; ++i) b[2 * formats::kProgressRecord + 1 + i] = static_cast<std::uint8_t>(143 - i);
  return b;
}

// Exit codes of the scripted game: 0 ended in order (normally or by a fatal stop with its message).
int ScriptedGame(GameFixture& f) {
  state::Game& g = f.game();
  if (!f.Start()) return g.fatal ? 0 : 20;
  g.media.SetFrameRate(100000);
  auto over = [&] { return g.QuitFlag == 1; };  // a fault stopped the run in order
  if (!f.ReachMainMenu()) return over() ? 0 : 21;
  f.ClickRow(g.menus[state::ScreenState::MainMenu].buttons[1]);
  play_test::ClickSlot(f, 1);
  if (g.State == ScreenState::StartPopup)
    f.ClickRow(g.menus[ScreenState::StartPopup].buttons[presentation::start_row::kStartAnew]);  // START
  for (int i = 0; i < 300 && g.State != ScreenState::Preview && !over(); ++i) f.StepFrames(1);
  f.Click(g.display.ScreenWidth / 2, g.display.ScreenHeight / 2);
  if (over()) return 0;
  if (g.State != ScreenState::Playing) return 22;
  play_test::ClickCell(f, 0);
  play_test::ClickCell(f, 1);
  f.StepFrames(40);  // the swap
  play_test::SaveAndLeave(f);
  if (over()) return 0;
  if (g.State != ScreenState::MainMenu) return 23;
  f.ClickRow(g.menus[state::ScreenState::MainMenu].buttons[2]);
  f.ClickRow(g.menus[state::ScreenState::Settings].buttons[3]);  // sound effects off
  f.ClickRow(g.menus[state::ScreenState::Settings].buttons[6]);  // OK
  f.Press(media::key::kF2);
  f.Press(media::key::kEscape);
  if (!over()) return 24;
  f.ShutDown();
  return 0;
}

std::string Text(const std::optional<Bytes>& b) { return b ? std::string(b->begin(), b->end()) : ""; }

// The settings file is the old one, or one the game wrote whole (its own layout, every key).
bool OldOrWholeSettings(const std::optional<Bytes>& now, const Bytes& old) {
  if (!now) return false;
  if (*now == old) return true;
  const std::string t(now->begin(), now->end());
  const char* head = "\xEF\xBB\xBF\r\n; Frostkeld Preferences\r\n[Settings]\r\nLanguage = en_GB\r\nMusic = 1\r\n";
  return t.rfind(head, 0) == 0 && t.find("\r\nSounds = ") != std::string::npos &&
         t.ends_with("MusicVolume = 60\r\nGridSize = 2\r\nEffectsVolume = 60\r\nReducedMotion = 0\r\nStrongMarks = 0\r\n"
                    "HomeCue = 1\r\nLockHome = 0\r\nShowHome = 0\r\nHints = 0\r\nInPlaceCount = 0\r\nWindowMode = 2\r\nTextSize = 0\r\n");
}

// The progress file is the old one, or 2,320 bytes with picture 3's record untouched.
bool OldOrWholeScores(const std::optional<Bytes>& now, const Bytes& old) {
  if (!now) return false;
  if (*now == old) return true;
  const auto at = static_cast<std::ptrdiff_t>(2 * formats::kProgressRecord);
  return now->size() == formats::kProgressBytes &&
         std::equal(now->begin() + at, now->begin() + at + 145, old.begin() + at);
}

class FaultedGame : public testing::TestWithParam<Case> {};

TEST_P(FaultedGame, EndsInOrderWithEverySaveOldOrNewAndWhole) {
  const Case c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime opens files of its own (the memory map) to check a call; without
  // descriptors it reports a fault that is not the game's.
  if (c.fault == Fault::OpenFiles) GTEST_SKIP() << "the sanitizers need file descriptors of their own";
#endif
  play_test::GameOptions options;
  options.resolution = 0;
  options.writeSettings = false;
  options.arguments = {"/LOG"};
  GameFixture f(options);
  const std::string user = f.UserDir();
  std::string settingsText = f.SettingsText();
  const Bytes oldSettings = BytesOf(settingsText), oldScores = OldScores();
  std::filesystem::create_directories(user);
  WriteBytes(user + "Frostkeld.prefs", oldSettings);
  WriteBytes(user + "Frostkeld.scores", oldScores);

  const std::string messages = f.Root() + "/stderr.txt";
  const int code = RunInChild([&] {
    // The message boxes of a run without a display are their text on stderr.
    const int err = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) {
      dup2(err, 2);
      close(err);
    }
    // An abort shows where it came from.
    std::set_terminate([] {
      void* frames[60];
      backtrace_symbols_fd(frames, backtrace(frames, 60), 2);
      std::abort();
    });
    Inject(c);
    return ScriptedGame(f);
  }, 120);
  const std::string said = Text(ReadBytes(messages));
  EXPECT_EQ(code, 0) << "the game did not end in order: " << said.substr(said.size() > 2000 ? said.size() - 2000 : 0);
  // Whatever stopped the run, the message says so in words: never empty, and never "reinstall"
  // for a machine that ran out of file descriptors.
  for (std::size_t at = said.find("Frostkeld::"); at != std::string::npos; at = said.find("Frostkeld::", at + 1)) {
    const std::size_t line = said.find('\n', at);
    const std::string text = said.substr(line + 1, said.find('\n', line + 1) - line - 1);
    EXPECT_FALSE(text.empty()) << "an empty message box";
    if (c.fault == Fault::OpenFiles) {
      EXPECT_EQ(text.find("reinstall"), std::string::npos) << text;
    }
  }
  // A file that could not be opened for want of descriptors is no damaged file to rename.
  if (c.fault == Fault::OpenFiles) {
    EXPECT_EQ(said.find("kept under a new name"), std::string::npos) << said;
  }
  EXPECT_TRUE(OldOrWholeSettings(ReadBytes(user + "Frostkeld.prefs"), oldSettings));
  EXPECT_TRUE(OldOrWholeScores(ReadBytes(user + "Frostkeld.scores"), oldScores));
  for (const std::string& name : Names(user)) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
    // A start-up stopped for want of memory says so, not "reinstall". (A screenshot that could
    // not be saved stops nothing: the game goes on without it.)
    std::string log = name.rfind("Log ", 0) == 0 ? Text(ReadBytes(user + name)) : "";
    const std::string screenshot = "Saving screenshot:\t\tFAILED";
    for (std::size_t at; (at = log.find(screenshot)) != std::string::npos;) log.erase(at, screenshot.size());
    if (c.fault == Fault::Allocation && log.find("FAILED") != std::string::npos) {
      EXPECT_NE(log.find("Cause:\t\tout of memory"), std::string::npos) << log.substr(log.size() - 300);
    }
  }
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (int n : {1, 2, 3, 5, 8, 13}) cases.push_back({Fault::Thread, n});
  // Spread over the start-up's large allocations (sounds, pictures, frames) and the game's.
  for (int n : {1, 2, 4, 7, 12, 20, 35, 60, 100, 160, 250}) cases.push_back({Fault::Allocation, n});
  // The settings at OK, the progress at YES, the screenshot, the files at the end.
  for (int n : {1, 2, 3, 4, 5}) cases.push_back({Fault::Write, n});
  for (int n : {1, 2, 3, 4, 5}) cases.push_back({Fault::Rename, n});
  for (int n : {0, 1, 2, 3, 4, 5, 6, 8, 16}) cases.push_back({Fault::OpenFiles, n});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EachFault, FaultedGame, testing::ValuesIn(Cases()),
                         [](const auto& info) { return CaseName(info.param); });

// Where the system gives no thread at all, the parallel work is still done, each part once.
TEST(ThreadFallback, EveryPartRunsOnceWhenNoThreadStarts) {
  for (int failAt : {1, 2, 3}) {
    media::FailThreadStartForTest(failAt);
    std::atomic<int> runs[4] = {};
    media::RunParts(4, [&](int i) { ++runs[i]; });
    for (int i = 0; i < 4; ++i) EXPECT_EQ(runs[i], 1) << "part " << i << " with start " << failAt << " failing";
  }
  media::FailThreadStartForTest(0);
}

}  // namespace
}  // namespace hardening
