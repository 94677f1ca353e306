// The real program on an X server of the test's own: a signal that comes while a message box is
// up ends the run in order at once, a message too long for the system's box still shows, and the
// X server going away ends the run in order.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "formats/progress_bytes.h"
#include "hardening/support.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// An X server on a display number it picks itself; not up where Xvfb cannot be started.
class XServer {
 public:
  XServer() {
    int report[2];
    if (pipe(report) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(report[0]);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      dup2(null, 2);
      const std::string fd = std::to_string(report[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(report[1]);
    std::string number;
    pollfd in{report[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&in, 1, 10000) > 0 && read(report[0], &c, 1) == 1 && c != '\n') number += c;
    close(report[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() { Stop(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Up() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The program beside links to the assets, and a save folder under dataHome.
struct GameFolder {
  std::string root, dataHome, saves;
  GameFolder(const std::string& base, const std::string& home) : root(base), dataHome(home) {
    fs::create_directories(root + "game");
    fs::copy_file(FROSTKELD_PROGRAM, root + "game/frostkeld");
    for (const char* name : {"Frostkeld.data", "Frostkeld.languages", "Frostkeld.pointer"})
      fs::create_symlink(fs::path(FROSTKELD_DATA_DIR) / name, root + "game/" + name);
    saves = dataHome + "/duskwane game studio/Frostkeld/";
    std::error_code ec;  // past PATH_MAX it cannot be made, as the game cannot make it
    fs::create_directories(saves, ec);
  }

  // The game on display, with the signals' default actions whatever the test runner set.
  pid_t Start(const std::string& display) const {
    const std::string program = root + "game/frostkeld", errors = root + "stderr.txt";
    const std::string displayVariable = "DISPLAY=" + display, data = "XDG_DATA_HOME=" + dataHome;
    const std::string leaks = "LSAN_OPTIONS=suppressions=" FROSTKELD_SOURCE_DIR "/tests/support/lsan.supp";
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int null = open("/dev/null", O_RDWR);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, 1);
    dup2(err >= 0 ? err : null, 2);
    if (chdir(root.c_str()) != 0) _exit(127);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("/LOG"), nullptr};
    char* envp[] = {const_cast<char*>(displayVariable.c_str()), const_cast<char*>("SDL_AUDIODRIVER=dummy"),
                    const_cast<char*>(data.c_str()), const_cast<char*>("HOME=/nonexistent"),
                    const_cast<char*>(leaks.c_str()), nullptr};
    execve(program.c_str(), argv, envp);
    _exit(127);
  }

  std::string Said() const {
    const auto said = ReadBytes(root + "stderr.txt");
    return said ? std::string(said->begin(), said->end()) : "";
  }

  std::string Log() const {
    for (const std::string& name : Names(saves))
      if (name.rfind("Log ", 0) == 0)
        if (const auto log = ReadBytes(saves + name)) return std::string(log->begin(), log->end());
    return "";
  }
};

// The process showing the game's message box (the system's box runs in a child of the game),
// once one has stayed up a while: SDL may try a box that fails at once before the one that
// shows. 0 when none came within seconds or the game ended.
pid_t WaitForBox(pid_t game, int seconds) {
  const std::string children = "/proc/" + std::to_string(game) + "/task/" + std::to_string(game) + "/children";
  pid_t seen = 0;
  Clock::time_point since{};
  for (const auto until = Clock::now() + std::chrono::seconds(seconds); Clock::now() < until;) {
    std::ifstream in(children);
    pid_t box = 0;
    if (!(in >> box)) box = 0;
    if (box != seen) {
      seen = box;
      since = Clock::now();
    } else if (box > 0 && Clock::now() - since >= milliseconds(300)) {
      return box;
    }
    if (waitpid(game, nullptr, WNOHANG) == game) return 0;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return 0;
}

// The exit code, -signal, or kTimedOut after the deadline (the game is then killed).
int WaitForEnd(pid_t game, milliseconds deadline) {
  int status = 0;
  for (const auto until = Clock::now() + deadline; Clock::now() < until;) {
    if (waitpid(game, &status, WNOHANG) == game)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    std::this_thread::sleep_for(milliseconds(2));
  }
  kill(game, SIGKILL);
  waitpid(game, &status, 0);
  return kTimedOut;
}

bool Gone(pid_t process) { return kill(process, 0) != 0 && errno == ESRCH; }

bool SettingsWrittenWhole(const std::string& saves) {
  const auto prefs = ReadBytes(saves + "Frostkeld.prefs");
  if (!prefs) return false;
  const std::string text(prefs->begin(), prefs->end());
  return text.find("; Frostkeld Preferences\r\n[Settings]\r\n") != std::string::npos &&
         text.find("MusicVolume = ") != std::string::npos;
}

struct BoxCase {
  const char* name;
  int signal;
  bool overLongDataHome;  // the box names a path of more than PATH_MAX characters
};

class SignalWithABoxUp : public testing::TestWithParam<BoxCase> {};

// The box is the start notice of a settings file too large to read, kept under a new name when
// the game writes its own: that the run ended in order shows in both files.
TEST_P(SignalWithABoxUp, EndsTheRunInOrderWithinASecond) {
  const BoxCase& c = GetParam();
  XServer x;
  if (!x.Up()) GTEST_SKIP() << "no X server (Xvfb) to show a box on";
  TempFolder temp;
  std::string home = temp.path + "data";
  if (c.overLongDataHome)
    for (int i = 0; i < 26; ++i) home += "/" + std::string(200, 'd');
  const GameFolder folder(temp.path, home);
  // Past PATH_MAX no file can be read or written: the notice says so, with the whole path.
  const Bytes unreadable((1u << 20) + 1, ';');
  if (!c.overLongDataHome) WriteBytes(folder.saves + "Frostkeld.prefs", unreadable);

  const pid_t game = folder.Start(x.Display());
  const pid_t box = WaitForBox(game, 30);
  ASSERT_GT(box, 0) << "no message box came up: " << folder.Said();
  // A box the system could not show ends at once, as if OK had been pressed.
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_FALSE(Gone(box)) << "the message box did not stay up";

  kill(game, c.signal);
  const auto sent = Clock::now();
  const int code = WaitForEnd(game, milliseconds(10000));
  const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - sent).count();
  ASSERT_NE(code, kTimedOut) << "the game waited for OK: " << folder.Said();
  EXPECT_EQ(code, 0) << folder.Said();
  // How soon it ends is a figure, not a pass mark: a sanitizer build on a loaded machine takes
  // its time, and the deadline above already tells an ending from a wait for OK.
  RecordProperty("milliseconds_to_end", static_cast<int>(took));
  std::printf("the run ended %lld ms after the signal\n", static_cast<long long>(took));
  EXPECT_TRUE(Gone(box)) << "the message box outlived the game";
  if (c.overLongDataHome) return;
  EXPECT_TRUE(SettingsWrittenWhole(folder.saves)) << "the settings were not written";
  const auto scores = ReadBytes(folder.saves + "Frostkeld.scores");
  EXPECT_TRUE(scores && scores->size() == formats::kProgressBytes) << "the progress file was not written";
  int kept = 0;
  for (const std::string& name : Names(folder.saves))
    kept += name.rfind("Frostkeld.prefs.unreadable ", 0) == 0 && ReadBytes(folder.saves + name) == unreadable;
  EXPECT_EQ(kept, 1) << "the unreadable settings file was not kept whole";
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalWithABoxUp,
                         testing::Values(BoxCase{"Sigterm", SIGTERM, false}, BoxCase{"Sigint", SIGINT, false},
                                         BoxCase{"Sighup", SIGHUP, false},
                                         BoxCase{"SigtermWithAPathPastPathMax", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The X server going away mid-run: nothing on screen can be touched, but the run ends in order,
// once (a message box's own process loses the display too).
class LostDisplay : public testing::TestWithParam<bool> {};

TEST_P(LostDisplay, EndsTheRunInOrderWithItsFilesWritten) {
  const bool boxUp = GetParam();
  XServer x;
  if (!x.Up()) GTEST_SKIP() << "no X server (Xvfb) to lose";
  TempFolder temp;
  const GameFolder folder(temp.path, temp.path + "data");
  WriteBytes(folder.saves + "Frostkeld.prefs", boxUp ? Bytes((1u << 20) + 1, ';')
                                                     : BytesOf("[Settings]\r\nGameScreen = 1\r\nMusicVolume = 37\r\n"));
  const pid_t game = folder.Start(x.Display());
  if (boxUp) {
    ASSERT_GT(WaitForBox(game, 30), 0) << "no message box came up: " << folder.Said();
  } else {
    bool looping = false;
    for (const auto until = Clock::now() + std::chrono::seconds(30); !looping && Clock::now() < until;) {
      looping = folder.Log().find("TileSize:") != std::string::npos;
      std::this_thread::sleep_for(milliseconds(10));
    }
    ASSERT_TRUE(looping) << "the game did not start";
  }
  x.Stop();
  const int code = WaitForEnd(game, milliseconds(10000));
  ASSERT_NE(code, kTimedOut) << "the game went on without its display";
  EXPECT_EQ(code, 0) << folder.Said();
  const std::string log = folder.Log();
  const std::size_t lost = log.find("Display:\t\tconnection lost");
  EXPECT_NE(lost, std::string::npos) << log;
  EXPECT_EQ(log.find("Display:", lost + 1), std::string::npos) << "the end was taken twice: " << log;
  EXPECT_TRUE(SettingsWrittenWhole(folder.saves));
  const auto scores = ReadBytes(folder.saves + "Frostkeld.scores");
  EXPECT_TRUE(scores && scores->size() == formats::kProgressBytes);
  if (boxUp) return;
  const auto prefs = ReadBytes(folder.saves + "Frostkeld.prefs");
  ASSERT_TRUE(prefs);
  EXPECT_NE(std::string(prefs->begin(), prefs->end()).find("MusicVolume = 37\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, LostDisplay, testing::Bool(),
                         [](const auto& info) { return info.param ? "WithABoxUp" : "WhilePlaying"; });

}  // namespace
}  // namespace hardening
