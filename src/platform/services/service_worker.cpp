#include "platform/services/service_worker.h"

#include <pthread.h>  // pthread_setname_np

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>

namespace vt {

namespace detail {

struct ServiceWorkerState {
  using Clock = std::chrono::steady_clock;
  using Key = std::pair<Clock::time_point, ServiceWorker::TaskId>;

  std::string name;
  std::mutex mutex;
  std::condition_variable wake;
  std::map<Key, std::function<void()>> tasks;  // by due time, then posting order
  std::map<ServiceWorker::TaskId, Key> keys;
  ServiceWorker::TaskId nextId = 1;
  bool stop = false;

  void Run() {
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    std::unique_lock lock(mutex);
    while (!stop) {
      if (tasks.empty()) {
        wake.wait(lock);
        continue;
      }
      auto first = tasks.begin();
      if (const Clock::time_point due = first->first.first; due > Clock::now()) {
        wake.wait_until(lock, due);  // a copy: the task may be dropped while this waits
        continue;  // the earliest task may have changed meanwhile
      }
      std::function<void()> task = std::move(first->second);
      keys.erase(first->first.second);
      tasks.erase(first);
      lock.unlock();
      if (task) task();
      task = nullptr;  // release what the task holds outside the lock too
      lock.lock();
    }
  }
};

}  // namespace detail

ServiceWorker::ServiceWorker(std::string name) : state_(std::make_shared<detail::ServiceWorkerState>()) {
  state_->name = std::move(name);
}

ServiceWorker::~ServiceWorker() {
  std::map<detail::ServiceWorkerState::Key, std::function<void()>> dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
    dropped.swap(state_->tasks);
    state_->keys.clear();
  }
  state_->wake.notify_all();
  dropped.clear();  // outside the lock: a dropped task's captures may post elsewhere on release
  if (!thread_.joinable()) return;  // nothing was ever posted: no thread was started
  if (IsWorkerThread()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

ServiceWorker::TaskId ServiceWorker::Post(std::function<void()> task) { return PostAfter(0.0, std::move(task)); }

ServiceWorker::TaskId ServiceWorker::PostAfter(double seconds, std::function<void()> task) {
  using Clock = detail::ServiceWorkerState::Clock;
  const auto delay = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(std::clamp(seconds, 0.0, 1.0e7)));
  // Notified under the lock: once it is released, a task may already have destroyed this object.
  std::lock_guard lock(state_->mutex);
  if (state_->stop) return 0;
  const TaskId id = state_->nextId++;
  const detail::ServiceWorkerState::Key key{Clock::now() + delay, id};
  state_->tasks.emplace(key, std::move(task));
  state_->keys.emplace(id, key);
  // The thread starts with the first task: a service that is never asked for anything (most of
  // them in a headless run) costs no thread.
  if (!thread_.joinable()) thread_ = std::thread([state = state_] { state->Run(); });
  state_->wake.notify_all();
  return id;
}

bool ServiceWorker::Cancel(TaskId id) {
  std::function<void()> removed;
  std::lock_guard lock(state_->mutex);
  auto it = state_->keys.find(id);
  if (it == state_->keys.end()) return false;
  auto task = state_->tasks.find(it->second);
  removed = std::move(task->second);
  state_->tasks.erase(task);
  state_->keys.erase(it);
  return true;
}

}  // namespace vt
