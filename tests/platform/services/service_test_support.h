// Helpers for the services tests: results that arrive on other threads, awaited with a generous
// limit that only a hang reaches, and a quiet console for expected warnings.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace vt::test {

// Keeps the expected warnings of a test off the console, so real ones stand out.
class QuietLog {
 public:
  QuietLog() : saved_(Log::GetEcho()) { Log::SetEcho(Log::Echo::Silent); }
  ~QuietLog() { Log::SetEcho(saved_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  Log::Echo saved_;
};

inline constexpr std::chrono::seconds kPatience{20};

// Values posted from any thread, with the thread they came from.
template <typename T>
class Mailbox {
 public:
  void Put(T value) {
    // Notified under the lock: a waiter may destroy the mailbox as soon as it sees the value.
    std::lock_guard lock(mutex_);
    items_.push_back({std::move(value), std::this_thread::get_id()});
    changed_.notify_all();
  }

  // Waits until at least `count` values arrived; false (with a test failure) on a hang.
  bool WaitFor(size_t count) {
    std::unique_lock lock(mutex_);
    const bool ok = changed_.wait_for(lock, kPatience, [&] { return items_.size() >= count; });
    if (!ok) ADD_FAILURE() << "waited for " << count << " values, got " << items_.size();
    return ok;
  }

  size_t Size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }

  T At(size_t i) const {
    std::lock_guard lock(mutex_);
    return items_.at(i).first;
  }

  std::thread::id ThreadOf(size_t i) const {
    std::lock_guard lock(mutex_);
    return items_.at(i).second;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<T, std::thread::id>> items_;
};

}  // namespace vt::test
