// The ordered worker both media workers are made of: results in the order of the line, a take
// that passes over the next job leaving the line as it was, no more waiting than allowed, what
// the worker could not make made by the taker, and a dropped line cancelling its making.
#include "media/ordered_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace media_test {
namespace {

using namespace std::chrono_literals;

struct Made {
  int value = 0;
  std::thread::id by;
};
using Line = media::OrderedWorker<int, Made>;

// Waits (up to a few seconds) for the condition; false if it never came.
template <typename Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 2000 && !condition(); ++i) std::this_thread::sleep_for(1ms);
  return condition();
}

TEST(OrderedWorker, ResultsComeInLineOrderWithNoMoreWaitingThanAllowed) {
  std::atomic<int> started{0};
  Line line({1, 2, 3, 4, 5},
            [&](const int& job, const std::atomic<bool>&) {
              ++started;
              return Made{job * 10, std::this_thread::get_id()};
            },
            {.ahead = 2});
  ASSERT_TRUE(Eventually([&] { return started == 2; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(started, 2);  // two results wait; the worker waits for room

  // A take that does not want the next job leaves the line as it was.
  EXPECT_FALSE(line.TakeIf([](const int& job) { return job == 2; }));
  std::vector<int> values;
  while (const auto made = line.Take()) {
    values.push_back(made->value);
    EXPECT_NE(made->by, std::this_thread::get_id());
  }
  EXPECT_EQ(values, (std::vector<int>{10, 20, 30, 40, 50}));
  EXPECT_FALSE(line.Busy());
}

TEST(OrderedWorker, WhatTheWorkerCouldNotMakeIsMadeByTheTaker) {
  const std::thread::id here = std::this_thread::get_id();
  // The worker's making throws for job 2: the taker makes it itself, and what it throws then
  // reaches the taker.
  const auto make = [&](const int& job, const std::atomic<bool>&) {
    if (job == 2 || (job == 3 && std::this_thread::get_id() == here)) throw std::runtime_error("no");
    return Made{job, std::this_thread::get_id()};
  };
  {
    Line line({1, 2, 3}, make, {});
    EXPECT_NE(line.Take()->by, here);
    EXPECT_THROW(line.Take(), std::runtime_error);
    const auto third = line.Take();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->value, 3);
    EXPECT_NE(third->by, here);
    EXPECT_FALSE(line.Take());
  }
  // No thread to be had, or none wanted: everything is made when taken, and nothing is busy.
  for (const bool refused : {true, false}) {
    if (refused) media::FailThreadStartForTest(1);
    Line line({1, 4}, make, {.worker = refused});
    media::FailThreadStartForTest(0);
    EXPECT_FALSE(line.Busy());
    for (int want : {1, 4}) {
      const auto made = line.Take();
      ASSERT_TRUE(made);
      EXPECT_EQ(made->value, want);
      EXPECT_EQ(made->by, here);
    }
  }
}

TEST(OrderedWorker, ADroppedLineCancelsWhatIsBeingMadeAndMakesNoMore) {
  std::atomic<int> started{0};
  std::atomic<bool> sawCancel{false};
  {
    Line line({1, 2, 3},
              [&](const int& job, const std::atomic<bool>& cancelled) {
                ++started;
                while (!cancelled) std::this_thread::sleep_for(1ms);
                sawCancel = true;
                return Made{job, {}};
              },
              {});
    ASSERT_TRUE(Eventually([&] { return started == 1; }));
    EXPECT_TRUE(line.Busy());
  }
  EXPECT_TRUE(sawCancel);
  EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace media_test
