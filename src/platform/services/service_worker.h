// A background thread that runs posted tasks in order, now or after a delay. The local services
// deliver their callbacks on one, so game code meets the same off-main-thread calls as with real
// service SDKs. The thread starts when the first task is posted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace vt {

namespace detail {
struct ServiceWorkerState;
}

class ServiceWorker {
 public:
  using TaskId = uint64_t;  // 0 is never a task

  // `name` names the thread for debuggers (at most 15 characters are kept).
  explicit ServiceWorker(std::string name);
  // Drops the tasks that have not started and waits for a running one. When called from one of
  // its own tasks, the thread finishes that task and ends on its own instead.
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  // Any thread. Tasks due at the same moment run in the order they were posted. Returns 0 (and
  // drops the task) once destruction has begun.
  TaskId Post(std::function<void()> task);
  TaskId PostAfter(double seconds, std::function<void()> task);  // wall-clock seconds, >= 0

  // True when the task was removed before it started; false when it ran, is running or is unknown.
  bool Cancel(TaskId id);

  bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  std::shared_ptr<detail::ServiceWorkerState> state_;  // shared with the thread
  std::thread thread_;  // started by the first task posted, under the state's lock
};

}  // namespace vt
