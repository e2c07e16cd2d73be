// EventDispacher: a string-keyed event bus. Three independent buses: listeners with no
// argument, with one argument of type T, and with two of types T and U; the same name on two
// buses is two unrelated events. Listeners run in the order they were added.
// Thread-safe: adding and removing take the bus lock; dispatch copies the listeners under the
// lock and invokes them without it, so a listener may add or remove listeners.
#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/callback.h"

namespace vantrel {

namespace detail {

template <typename... Args>
class EventBus {
 public:
  using Listener = BasicCallback<Args...>;

  static EventBus& Instance() {
    static EventBus bus;  // one table per bus type, as the game's event bus is static
    return bus;
  }

  void Add(std::string_view name, const Listener& listener) {
    std::lock_guard lock(mutex_);
    table_[std::string(name)].push_back(listener);
  }

  void Remove(std::string_view name, const Listener& listener) {
    std::lock_guard lock(mutex_);
    auto it = table_.find(std::string(name));
    if (it == table_.end()) return;
    auto& list = it->second;
    auto last = std::find(list.rbegin(), list.rend(), listener);
    if (last != list.rend()) list.erase(std::next(last).base());
    if (list.empty()) table_.erase(it);
  }

  void Dispatch(std::string_view name, Args... args) {
    std::vector<Listener> listeners;
    {
      std::lock_guard lock(mutex_);
      auto it = table_.find(std::string(name));
      if (it == table_.end()) return;
      listeners = it->second;
    }
    // A listener that throws stops the rest of this dispatch (the exception propagates).
    for (const Listener& l : listeners) l(args...);
  }

  bool Has(std::string_view name) {
    std::lock_guard lock(mutex_);
    return table_.count(std::string(name)) > 0;
  }

  size_t Count(std::string_view name) {
    std::lock_guard lock(mutex_);
    auto it = table_.find(std::string(name));
    return it == table_.end() ? 0 : it->second.size();
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::vector<Listener>, std::less<>> table_;
};

}  // namespace detail

class EventDispacher {
 public:
  static void AddListener(std::string_view name, const Callback& listener) {
    detail::EventBus<>::Instance().Add(name, listener);
  }
  static void RemoveListener(std::string_view name, const Callback& listener) {
    detail::EventBus<>::Instance().Remove(name, listener);
  }
  static void Dispatch(std::string_view name) { detail::EventBus<>::Instance().Dispatch(name); }

  template <typename T>
  static void AddListener(std::string_view name, const Callback1<T>& listener) {
    detail::EventBus<T>::Instance().Add(name, listener);
  }
  template <typename T>
  static void RemoveListener(std::string_view name, const Callback1<T>& listener) {
    detail::EventBus<T>::Instance().Remove(name, listener);
  }
  template <typename T>
  static void Dispatch(std::string_view name, T arg) {
    detail::EventBus<T>::Instance().Dispatch(name, arg);
  }

  template <typename T, typename U>
  static void AddListener(std::string_view name, const Callback2<T, U>& listener) {
    detail::EventBus<T, U>::Instance().Add(name, listener);
  }
  template <typename T, typename U>
  static void RemoveListener(std::string_view name, const Callback2<T, U>& listener) {
    detail::EventBus<T, U>::Instance().Remove(name, listener);
  }
  template <typename T, typename U>
  static void Dispatch(std::string_view name, T arg1, U arg2) {
    detail::EventBus<T, U>::Instance().Dispatch(name, arg1, arg2);
  }

  // Whether a name has listeners on a bus (for diagnostics and tests).
  template <typename... Args>
  static size_t ListenerCount(std::string_view name) {
    return detail::EventBus<Args...>::Instance().Count(name);
  }
};

}  // namespace vantrel
