// MainThreadQueue: a first-in first-out queue of parameterless actions through which callbacks
// of the outside services hand work to the main thread. Any thread may enqueue; the owning
// component drains it once per frame on the main thread.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace vantrel {

class MainThreadQueue {
 public:
  using Action = std::function<void()>;

  // Any thread.
  void Enqueue(Action action);
  // Main thread: runs actions in order until the queue is empty, each outside the lock, so an
  // action may enqueue more (those run in this same drain). Returns how many ran.
  int Drain();
  size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Action> actions_;
};

}  // namespace vantrel
