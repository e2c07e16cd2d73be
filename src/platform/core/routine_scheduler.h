// Runs the scene's timed routines: keeps each suspended coroutine with its owner and resumes
// it when its wait is over. Owned by the Scene; ended routines are destroyed here.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace vt {

class Component;
struct Time;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first suspension; returns an empty handle if it finished there.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  // Resumes every routine whose wait is over (the scene calls this once per frame).
  void Tick();
  size_t Count() const;

  const Time& time() const { return time_; }

 private:
  struct Entry {
    Routine::Handle handle;
    const Component* owner;
    uint64_t id;
    bool cancelled = false;
  };
  void Resume(Entry& e);
  bool Ready(const Entry& e) const;

  const Time& time_;
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  uint64_t runningId_ = 0;  // routine being resumed right now (0 = none)
  bool ticking_ = false;
};

}  // namespace vt
