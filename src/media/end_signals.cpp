// The ending signals: a handler that only notes the signal and writes a byte down a pipe, and a
// watcher thread that turns the byte into SDL's quit event and ends a message box that is up.
#include "media/end_signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "media/threads.h"

namespace media {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char kSignalByte = 'S', kNudgeByte = 'N';

// Lock-free, so the handler may set it on whichever thread the signal lands.
std::atomic<int> g_last{0};
static_assert(std::atomic<int>::is_always_lock_free);
// Set before the handler is installed and cleared after it is removed.
int g_pipe[2] = {-1, -1};

std::mutex g_mutex;  // the users count, the handlers and the watcher's lifetime
int g_users = 0;
bool g_caught[std::size(kSignals)] = {};
std::thread g_watcher;
std::atomic<bool> g_stop{false};
std::atomic<bool> g_signalled{false};  // a signal came since the signals were caught
std::atomic<long> g_boxThread{0};      // the thread showing a message box, 0 while none is

extern "C" void OnEndSignal(int signal) {
  const int saved = errno;
  g_last = signal;
  if (g_pipe[1] >= 0) {
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &kSignalByte, 1);
  }
  errno = saved;
}

void Nudge() {
  if (g_pipe[1] >= 0) {
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &kNudgeByte, 1);
  }
}

// The box runs in a process of its own, forked by the thread that shows it; the game starts no
// other process, so every child of that thread is the box.
void EndBox(long thread) {
  std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
  for (pid_t child = 0; children >> child;)
    if (child > 0) kill(child, SIGKILL);
}

void Watch() {
  for (;;) {
    // After a signal the box is ended again until it is gone: it may be forked a moment later.
    const bool ending = g_signalled && g_boxThread != 0;
    pollfd in{g_pipe[0], POLLIN, 0};
    const int ready = poll(&in, 1, ending ? 50 : -1);
    if (g_stop) return;
    if (ready > 0) {
      bool signalled = false;
      char bytes[64];
      for (ssize_t n; (n = read(g_pipe[0], bytes, sizeof bytes)) > 0;)
        for (ssize_t i = 0; i < n; ++i) signalled |= bytes[i] == kSignalByte;
      if (signalled) {
        g_signalled = true;
        // Wakes a wait for events at once; the signal itself is taken by TakeEndSignal.
        if (SDL_WasInit(SDL_INIT_EVENTS)) {
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        }
      }
    }
    if (g_signalled)
      if (const long thread = g_boxThread) EndBox(thread);
  }
}

}  // namespace

void CatchEndSignals() {
  std::lock_guard lock(g_mutex);
  if (g_users++ > 0) return;
  g_last = 0;
  g_signalled = false;
  g_stop = false;
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction old {};
    g_caught[i] = false;
    if (sigaction(kSignals[i], nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
      continue;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    g_caught[i] = sigaction(kSignals[i], &action, nullptr) == 0;
  }
  // Without the watcher the signals are still noted; only the wake and the box's end are lost.
  if (g_pipe[0] >= 0) TryStartThread(g_watcher, Watch);
}

void ReleaseEndSignals() {
  std::lock_guard lock(g_mutex);
  if (g_users == 0 || --g_users > 0) return;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (!g_caught[i]) continue;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(kSignals[i], &action, nullptr);
    g_caught[i] = false;
  }
  if (g_watcher.joinable()) {
    g_stop = true;
    Nudge();
    g_watcher.join();
  }
  for (int& fd : g_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int TakeEndSignal() { return g_last.exchange(0); }

MessageBoxWatch::MessageBoxWatch() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kSignals) sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, &previous_);
  g_boxThread = static_cast<long>(syscall(SYS_gettid));
  Nudge();
}

MessageBoxWatch::~MessageBoxWatch() {
  g_boxThread = 0;
  Nudge();
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace media
