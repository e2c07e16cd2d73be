// The event bus: ordering, removal by identity, independent buses, re-entrancy.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/event_dispacher.h"
#include "game/event_name.h"

namespace vantrel {
namespace {

// Each test uses its own event names: the buses are process-wide.
TEST(EventDispacherTest, ListenersRunInOrderAndRemovalTakesTheLastOccurrence) {
  std::vector<std::string> calls;
  Callback a = [&] { calls.push_back("a"); };
  Callback b = [&] { calls.push_back("b"); };
  EventDispacher::AddListener("order", a);
  EventDispacher::AddListener("order", b);
  // The same callback may be added twice, and then runs twice in each dispatch.
  EventDispacher::AddListener("order", a);
  EventDispacher::Dispatch("order");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
  // From a, b, a the last a goes, which leaves a, b; taking the first one would leave b, a.
  EventDispacher::RemoveListener("order", a);
  calls.clear();
  EventDispacher::Dispatch("order");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EventDispacher::RemoveListener("order", a);
  EventDispacher::RemoveListener("order", b);
  EXPECT_EQ(EventDispacher::ListenerCount<>("order"), 0u);  // name taken out of the table
  EventDispacher::Dispatch("order");                        // unknown name: nothing happens
  EventDispacher::Dispatch("never-added");
  // Still the two calls of the last dispatch that had listeners, so the two dispatches above
  // reached nobody.
  EXPECT_EQ(calls.size(), 2u);
}

TEST(EventDispacherTest, BusesWithDifferentArgumentTypesAreIndependent) {
  int none = 0;
  int withInt = 0;
  std::string withPair;
  Callback plain = [&] { ++none; };
  Callback1<int> one = [&](int v) { withInt += v; };
  Callback2<std::string, int> two = [&](std::string s, int v) { withPair = s + std::to_string(v); };
  EventDispacher::AddListener(EventName::OnTap, plain);
  EventDispacher::AddListener<int>(EventName::OnTap, one);
  EventDispacher::AddListener<std::string, int>(EventName::OnTap, two);
  // All three listeners share one event name; the template arguments pick the bus, so this reaches
  // the int listener and leaves the plain one at 0.
  EventDispacher::Dispatch<int>(EventName::OnTap, 5);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(withInt, 5);
  EventDispacher::Dispatch<std::string, int>(EventName::OnTap, "x", 2);
  EXPECT_EQ(withPair, "x2");
  EventDispacher::Dispatch(EventName::OnTap);
  EXPECT_EQ(none, 1);
  // The buses outlive the test while these callbacks hold references to its locals, so they must
  // be taken off before it returns.
  EventDispacher::RemoveListener(EventName::OnTap, plain);
  EventDispacher::RemoveListener<int>(EventName::OnTap, one);
  EventDispacher::RemoveListener<std::string, int>(EventName::OnTap, two);
}

TEST(EventDispacherTest, ThrowingListenerStopsTheRestOfThatDispatch) {
  int after = 0;
  Callback thrower = [] { throw std::runtime_error("boom"); };
  Callback counter = [&] { ++after; };
  EventDispacher::AddListener("throws", thrower);
  EventDispacher::AddListener("throws", counter);
  // The exception passes through Dispatch to the caller, and the counter, added after the thrower,
  // is not reached.
  EXPECT_THROW(EventDispacher::Dispatch("throws"), std::runtime_error);
  EXPECT_EQ(after, 0);
  EventDispacher::RemoveListener("throws", thrower);
  // The bus still works after the throw: with the thrower removed, the counter runs once.
  EventDispacher::Dispatch("throws");
  EXPECT_EQ(after, 1);
  EventDispacher::RemoveListener("throws", counter);
}

TEST(EventDispacherTest, ListenerMayRemoveItselfDuringDispatch) {
  int runs = 0;
  Callback self;
  // Assigned after its declaration so that the lambda can capture the variable it is stored in and
  // pass that same callback to RemoveListener.
  self = [&] {
    ++runs;
    EventDispacher::RemoveListener("self-remove", self);
  };
  EventDispacher::AddListener("self-remove", self);
  EventDispacher::Dispatch("self-remove");
  // Finds no listener left, so runs stays at 1.
  EventDispacher::Dispatch("self-remove");
  EXPECT_EQ(runs, 1);
}

TEST(EventDispacherTest, ConcurrentAddAndRemoveKeepTheTableConsistent) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 500; ++i) {
        // A dispatch may also run listeners that other threads have added at that moment, so the
        // callback is empty and touches no shared data.
        Callback c = [] {};
        EventDispacher::AddListener("threads", c);
        EventDispacher::Dispatch("threads");
        EventDispacher::RemoveListener("threads", c);
      }
    });
  }
  // All threads must end before the count is read. The 2000 adds are then matched by 2000
  // removals, so one lost to a race would leave the count above 0.
  for (auto& th : threads) th.join();
  EXPECT_EQ(EventDispacher::ListenerCount<>("threads"), 0u);
}

}  // namespace
}  // namespace vantrel
