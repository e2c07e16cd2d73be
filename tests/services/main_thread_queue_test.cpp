// The main-thread queue: first in, first out; actions queued during a drain run in it; other
// threads may enqueue while the main thread drains (also run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "services/main_thread_queue.h"

namespace vantrel {
namespace {

TEST(MainThreadQueueTest, DrainRunsInOrderIncludingActionsQueuedDuringIt) {
  MainThreadQueue queue;
  std::vector<int> order;
  queue.Enqueue([&] {
    order.push_back(1);
    queue.Enqueue([&] { order.push_back(3); });
  });
  queue.Enqueue([&] { order.push_back(2); });
  queue.Enqueue({});  // an empty action is not queued
  EXPECT_EQ(queue.Size(), 2u);
  EXPECT_EQ(queue.Drain(), 3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.Drain(), 0);
}

TEST(MainThreadQueueTest, EnqueueFromOtherThreadsDuringDrainsLosesNothing) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 5000;
  MainThreadQueue queue;
  std::vector<std::vector<int>> seen(kThreads);  // written only by drained actions (main thread)
  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) queue.Enqueue([&seen, t, i] { seen[t].push_back(i); });
      finished.fetch_add(1);
    });
  }
  int ran = 0;
  while (finished.load() < kThreads) ran += queue.Drain();
  for (auto& p : producers) p.join();
  ran += queue.Drain();
  EXPECT_EQ(ran, kThreads * kPerThread);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;  // each thread's order kept
  }
}

}  // namespace
}  // namespace vantrel
