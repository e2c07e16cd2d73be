// The worker thread the local services call back on: order, delays, cancellation, shutdown.
#include "platform/services/service_worker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "service_test_support.h"

namespace vt {
namespace {

// Immediate tasks run in posting order and delayed ones by due time, so "late" is posted first yet
// arrives last. Waiting for all four also matters because the mailbox is destroyed before the
// worker, and a pending task would still refer to it.
TEST(ServiceWorkerTest, RunsTasksOffTheCallerThreadInDueOrder) {
  ServiceWorker worker("test-worker");
  test::Mailbox<std::string> done;
  worker.PostAfter(0.2, [&] { done.Put("late"); });
  worker.Post([&] { done.Put("first"); });
  worker.Post([&] { done.Put("second"); });
  worker.PostAfter(0.05, [&] { done.Put("soon"); });
  ASSERT_TRUE(done.WaitFor(4));
  EXPECT_EQ(done.At(0), "first");
  EXPECT_EQ(done.At(1), "second");
  EXPECT_EQ(done.At(2), "soon");
  EXPECT_EQ(done.At(3), "late");
  EXPECT_NE(done.ThreadOf(0), std::this_thread::get_id());
  EXPECT_FALSE(worker.IsWorkerThread());
}

TEST(ServiceWorkerTest, CancelledTaskNeverRuns) {
  ServiceWorker worker("test-worker");
  test::Mailbox<std::string> done;
  const ServiceWorker::TaskId cancelled = worker.PostAfter(0.05, [&] { done.Put("cancelled"); });
  EXPECT_TRUE(worker.Cancel(cancelled));
  EXPECT_FALSE(worker.Cancel(cancelled));
  // Once this has arrived, the 0.05 s task would have run already, so a mailbox of one value
  // proves the cancellation.
  worker.PostAfter(0.1, [&] { done.Put("fence"); });  // due after the cancelled one
  ASSERT_TRUE(done.WaitFor(1));
  EXPECT_EQ(done.At(0), "fence");
  EXPECT_EQ(done.Size(), 1u);
  EXPECT_FALSE(worker.Cancel(12345));
}

TEST(ServiceWorkerTest, DestructionDropsPendingTasksAndReleasesThem) {
  auto token = std::make_shared<int>(0);
  {
    ServiceWorker worker("test-worker");
    // The copied token makes the count 2 while the task is held. Back at 1 after the block, it
    // shows the destructor released the task without waiting out the 60 seconds.
    worker.PostAfter(60.0, [token] { *token = 1; });
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(*token, 0);
  EXPECT_EQ(token.use_count(), 1);
}

TEST(ServiceWorkerTest, MayBeDestroyedFromItsOwnTask) {
  auto worker = std::make_unique<ServiceWorker>("test-worker");
  test::Mailbox<bool> done;
  worker->Post([&] {
    // The destructor runs on the worker's own thread, which cannot join itself, and the closure
    // must outlive the worker because the next line still uses its captures.
    worker.reset();
    done.Put(true);
  });
  ASSERT_TRUE(done.WaitFor(1));
}

}  // namespace
}  // namespace vt
