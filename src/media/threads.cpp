// Thread starts that fall back to the calling thread.
#include "media/threads.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

namespace media {
namespace {

std::atomic<int> g_failAt{0};  // starts left until the one that fails; 0 none

bool InjectedFailure() {
  int left = g_failAt.load();
  while (left > 0 && !g_failAt.compare_exchange_weak(left, left - 1)) {
  }
  return left == 1;
}

}  // namespace

void FailThreadStartForTest(int nth) { g_failAt = nth; }

void YieldToGameThread() {
  // On Linux a nice value belongs to the thread; failing to change it changes nothing else.
  constexpr int kLower = 5;
  const pid_t self = gettid();
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, static_cast<id_t>(self));
  if (errno == 0) setpriority(PRIO_PROCESS, static_cast<id_t>(self), std::min(19, now + kLower));
}

bool TryStartThread(std::thread& thread, std::function<void()> work) {
  if (InjectedFailure()) return false;
  try {
    thread = std::thread(std::move(work));
    return true;
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void RunParts(int count, const std::function<void(int)>& part) {
  // What a part throws is caught where it runs and thrown again here once every part is done,
  // so no worker ends the process and none is left running.
  std::mutex mutex;
  std::exception_ptr first;
  auto run = [&](int i) {
    try {
      part(i);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex);
      if (!first) first = std::current_exception();
    }
  };
  std::vector<std::thread> workers;
  try {
    workers.reserve(static_cast<std::size_t>(count > 1 ? count - 1 : 0));
  } catch (const std::bad_alloc&) {
    for (int i = 0; i < count; ++i) run(i);
    if (first) std::rethrow_exception(first);
    return;
  }
  for (int i = 1; i < count; ++i) {
    std::thread t;
    if (TryStartThread(t, [&run, i] { run(i); })) {
      workers.push_back(std::move(t));
    } else {
      run(i);
    }
  }
  if (count > 0) run(0);
  for (std::thread& w : workers) w.join();
  if (first) std::rethrow_exception(first);
}

}  // namespace media
