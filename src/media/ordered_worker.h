// A line of jobs made in order by one worker thread and taken in the same order by the game's
// thread. What the worker could not make (no thread to be had, or the making threw) is made on
// the taking thread when it is taken.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "media/threads.h"

namespace media {

template <typename Job, typename Result>
class OrderedWorker {
 public:
  // Makes a job's result; cancelled turns true when nobody wants it any more, so that a long
  // making may stop early (what it gives then is dropped). Called on the worker, or on the
  // taking thread for what the worker did not make.
  using Make = std::function<Result(const Job&, const std::atomic<bool>& cancelled)>;
  struct Options {
    bool worker = true;     // false: everything is made when it is taken
    std::size_t ahead = 0;  // at most this many results wait to be taken; 0 for no limit
    bool behind = false;    // the worker yields the processor to the game's thread
  };

  OrderedWorker(std::vector<Job> jobs, Make make, Options options)
      : jobs_(std::move(jobs)), results_(jobs_.size()), make_(std::move(make)), options_(options) {
    threaded_ = options_.worker && !jobs_.empty() && TryStartThread(worker_, [this] { Work(); });
  }
  // Cancels what is being made and drops what nobody took.
  ~OrderedWorker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    cancel_ = true;
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
  }
  OrderedWorker(const OrderedWorker&) = delete;
  OrderedWorker& operator=(const OrderedWorker&) = delete;

  // The next result in line when wanted(its job) says so, waiting for the worker if need be;
  // nothing (and the line as it was) when the line is done or the next job is not wanted.
  // wanted is called with the line held, so it should be quick.
  template <typename Wanted>
  std::optional<Result> TakeIf(Wanted wanted) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (next_ >= jobs_.size() || !wanted(std::as_const(jobs_[next_]))) return std::nullopt;
    const std::size_t mine = next_++;
    std::optional<Result> result;
    if (threaded_) {
      changed_.wait(lock, [&] { return done_ > mine; });
      result = std::move(results_[mine]);
      results_[mine].reset();
    }
    lock.unlock();
    changed_.notify_all();  // the worker may go on if it waited for room
    // The worker is past this job, so it is this thread's alone now.
    if (!result) {
      const std::atomic<bool> never{false};
      result = make_(jobs_[mine], never);
    }
    jobs_[mine] = Job{};
    return result;
  }
  std::optional<Result> Take() {
    return TakeIf([](const Job&) { return true; });
  }
  // True while the next job in line is still being made on the worker, so a take would wait.
  bool Busy() {
    std::lock_guard<std::mutex> lock(mutex_);
    return threaded_ && next_ < jobs_.size() && done_ <= next_;
  }

 private:
  void Work() {
    if (options_.behind) YieldToGameThread();
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || options_.ahead == 0 || i < next_ + options_.ahead; });
        if (stop_) return;
      }
      // Jobs are never changed once given, and a taker waits for this one before it drops it.
      std::optional<Result> made;
      try {
        made = make_(jobs_[i], cancel_);
      } catch (...) {
        made.reset();  // made again by the taker, where what it throws can be handled
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        results_[i] = std::move(made);
        done_ = i + 1;
      }
      changed_.notify_all();
    }
  }

  std::vector<Job> jobs_;
  std::vector<std::optional<Result>> results_;
  const Make make_;
  const Options options_;
  bool threaded_ = false;
  std::size_t next_ = 0;  // the next job a take hands out
  std::size_t done_ = 0;  // jobs the worker has finished
  bool stop_ = false;
  std::atomic<bool> cancel_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread worker_;
};

}  // namespace media
