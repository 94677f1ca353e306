// The real program killed at random moments, many times over, mostly while it writes its files
// at the end of a run: every time, each save file is the old one or the new one, whole, and what
// a kill leaves half written is cleared away by the next start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "hardening/support.h"
#include "formats/progress_bytes.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWorkers = 4;
constexpr int kRunsEach = 75;
// The loop stops here whatever it has done; a slow machine runs fewer kills, not longer.
constexpr auto kTimeLimit = std::chrono::seconds(70);

// Not what the game writes: no byte-order mark, keys out of order, music off.
const std::string kOldSettings = "[Settings]\r\nMusic = 0\r\nLanguage = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\n";

Bytes OldScores() {
  Bytes b(2400, 0);  // longer than the game writes, so every end of a run rewrites it
  b[2 * formats::kProgressRecord] = 1;
  for (std::size_t i = 0; i < 144; ++i) b[2 * formats::kProgressRecord + 1 + i] = static_cast<std::uint8_t>(i);
  return b;
}

bool SettingsOldOrWhole(const std::optional<Bytes>& now) {
  if (!now) return false;
  const std::string t(now->begin(), now->end());
  return t == kOldSettings ||
         t == "\xEF\xBB\xBF\r\n; Frostkeld Preferences\r\n[Settings]\r\nLanguage = en_GB\r\nMusic = 0\r\n"
              "GameScreen = 1\r\nResolution = 0\r\nSounds = 1\r\nMusicVolume = 60\r\nGridSize = 2\r\nEffectsVolume = 60\r\n"
              "ReducedMotion = 0\r\nStrongMarks = 0\r\n"
            "HomeCue = 1\r\nLockHome = 0\r\nShowHome = 0\r\nHints = 0\r\nInPlaceCount = 0\r\nWindowMode = 2\r\nTextSize = 0\r\n";
}

bool ScoresOldOrWhole(const std::optional<Bytes>& now, const Bytes& old) {
  if (!now) return false;
  if (*now == old) return true;
  return now->size() == formats::kProgressBytes && std::equal(now->begin(), now->end(), old.begin());
}

struct Counts {
  std::atomic<int> runs{0}, killed{0}, endedFirst{0}, midWrite{0}, whole{0}, broken{0}, newFiles{0};
};

// Waits until the run's log shows the start-up done (the loop running); false after seconds.
bool WaitForLoop(const std::string& saves, int seconds) {
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    for (const std::string& name : Names(saves)) {
      if (name.rfind("Log ", 0) != 0) continue;
      const auto log = ReadBytes(saves + name);
      if (log && std::string(log->begin(), log->end()).find("TileSize:") != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

pid_t StartGame(const std::string& root) {
  const std::string program = root + "game/frostkeld";
  const std::string data = "XDG_DATA_HOME=" + root + "data";
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 1);
  dup2(null, 2);
  if (chdir(root.c_str()) != 0) _exit(127);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("/LOG"), nullptr};
  char* envp[] = {const_cast<char*>("SDL_VIDEODRIVER=dummy"), const_cast<char*>("SDL_AUDIODRIVER=dummy"),
                  const_cast<char*>(data.c_str()), const_cast<char*>("HOME=/nonexistent"), nullptr};
  execve(program.c_str(), argv, envp);
  _exit(127);
}

// One folder of its own: the program beside links to the assets, a save folder, the old saves.
std::string MakeWorkerFolder(const std::string& base, int n) {
  const std::string root = base + "w" + std::to_string(n) + "/";
  fs::create_directories(root + "game");
  fs::copy_file(FROSTKELD_PROGRAM, root + "game/frostkeld");
  for (const char* name : {"Frostkeld.data", "Frostkeld.languages", "Frostkeld.pointer"})
    fs::create_symlink(fs::path(FROSTKELD_DATA_DIR) / name, root + "game/" + name);
  fs::create_directories(root + "data/duskwane game studio/Frostkeld");
  return root;
}

void Work(const std::string& root, unsigned seed, Counts& counts, Clock::time_point deadline) {
  const std::string saves = root + "data/duskwane game studio/Frostkeld/";
  const Bytes oldScores = OldScores();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> untilEnd(0, 200), untilKill(0, 40);
  for (int run = 0; run < kRunsEach && Clock::now() < deadline; ++run) {
    // Files a kill left half written stay for the next start to clear; only the saves are reset.
    WriteBytes(saves + "Frostkeld.prefs", BytesOf(kOldSettings));
    WriteBytes(saves + "Frostkeld.scores", oldScores);
    for (const std::string& name : Names(saves))
      if (name.rfind("Log ", 0) == 0) fs::remove(saves + name);
    const pid_t pid = StartGame(root);
    // Every eighth run is killed during its start-up, the others once the loop runs, so that
    // most kills fall among the writes at the end.
    if (run % 8 != 0) WaitForLoop(saves, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(untilEnd(random)));
    kill(pid, SIGTERM);  // the orderly end: the files are written now
    std::this_thread::sleep_for(std::chrono::microseconds(untilKill(random) * 1000 + untilKill(random) * 25));
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ++counts.endedFirst;
    } else {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++counts.killed;
    }
    ++counts.runs;
    for (const std::string& name : Names(saves))
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) ++counts.midWrite;
    const auto settings = ReadBytes(saves + "Frostkeld.prefs"), scores = ReadBytes(saves + "Frostkeld.scores");
    const bool whole = SettingsOldOrWhole(settings) && ScoresOldOrWhole(scores, oldScores);
    ++(whole ? counts.whole : counts.broken);
    counts.newFiles += (settings != BytesOf(kOldSettings)) + (scores != oldScores);
  }
}

TEST(KillLoop, EverySaveIsOldOrNewAndWholeAfterEachKill) {
  TempFolder temp;
  std::vector<std::string> roots;
  for (int n = 0; n < kWorkers; ++n) roots.push_back(MakeWorkerFolder(temp.path, n));
  Counts counts;
  const auto deadline = Clock::now() + kTimeLimit;
  std::vector<std::thread> workers;
  for (int n = 0; n < kWorkers; ++n)
    workers.emplace_back(Work, roots[static_cast<std::size_t>(n)], 1000u + static_cast<unsigned>(n),
                         std::ref(counts), deadline);
  for (std::thread& w : workers) w.join();

  // One clean run per folder afterwards: it starts, clears what the kills left, and ends in order.
  int leftAfterCleanRun = 0;
  for (const std::string& root : roots) {
    const std::string saves = root + "data/duskwane game studio/Frostkeld/";
    for (const std::string& name : Names(saves))
      if (name.rfind("Log ", 0) == 0) fs::remove(saves + name);
    const pid_t pid = StartGame(root);
    WaitForLoop(saves, 30);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a clean run did not end in order";
    for (const std::string& name : Names(root + "data/duskwane game studio/Frostkeld/"))
      leftAfterCleanRun += name.find(".tmp") != std::string::npos;
  }
  std::printf("kill loop: %d runs, %d killed, %d ended before the kill, %d temporary files seen after a kill, "
              "%d runs with both files whole (%d files new), %d broken, %d temporary files left after a clean run\n",
              counts.runs.load(), counts.killed.load(), counts.endedFirst.load(), counts.midWrite.load(),
              counts.whole.load(), counts.newFiles.load(), counts.broken.load(), leftAfterCleanRun);
  EXPECT_EQ(counts.broken, 0);
  EXPECT_EQ(counts.whole, counts.runs);
  EXPECT_EQ(leftAfterCleanRun, 0);
  EXPECT_GE(counts.runs, 20) << "too few runs to say much";
}

}  // namespace
}  // namespace hardening
