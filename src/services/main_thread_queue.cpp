/*
 * Hands actions from many threads to one, with a mutex held just long enough to touch the deque.
 */
#include "services/main_thread_queue.h"

#include <utility>

namespace vantrel {

void MainThreadQueue::Enqueue(Action action) {
  // Calling an empty std::function throws, so one is dropped here before it can interrupt a drain.
  if (!action) return;
  std::lock_guard lock(mutex_);
  actions_.push_back(std::move(action));
}

int MainThreadQueue::Drain() {
  int ran = 0;
  for (;;) {
    Action next;
    {
      std::lock_guard lock(mutex_);
      if (actions_.empty()) return ran;
      // Moved out and popped under the lock, then run after it is released; an action that
      // enqueues would otherwise lock the same mutex twice.
      next = std::move(actions_.front());
      actions_.pop_front();
    }
    next();
    ++ran;
  }
}

size_t MainThreadQueue::Size() const {
  std::lock_guard lock(mutex_);
  // A snapshot: other threads may change the count as soon as the lock is released.
  return actions_.size();
}

}  // namespace vantrel
