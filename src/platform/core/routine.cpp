/*
 * Runs coroutines on behalf of components, resuming each one from Tick once its wait is over.
 * Start takes the coroutine handle out of the Routine and runs it to its first suspension.
 * SuspendFor leaves the wait's details in the promise, where Ready reads them on later ticks.
 * Resumed code may start or stop routines, so entries are looked up by index or id after a resume,
 * and cancelled ones stay listed until a sweep.
 */
#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/time.h"

namespace vt {

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the game goes on.
  try {
    // Rethrown only so that the catch clauses can tell the exception's type and log its text.
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    // Exactly one Routine may own the frame; without this both would destroy it.
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace detail {
void SuspendFor(Routine::promise_type& p, WaitKind kind, double seconds, std::function<bool()> predicate) {
  p.waitKind = kind;
  p.predicate = std::move(predicate);
  if (p.scheduler != nullptr) {
    const Time& t = p.scheduler->time();
    // Remembered so that Ready holds the routine back until a later frame, even for a wait of zero
    // seconds.
    p.suspendFrame = t.frameCount;
    p.resumeAt = t.time + seconds;
  }
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

// Returns an empty handle when there is no coroutine or when it ended or was cancelled during its
// first run.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // Must be set before the first resume, because SuspendFor takes the current frame and time from
  // it.
  h.promise().scheduler = this;
  uint64_t id = nextId_++;
  entries_.push_back({h, &owner, id});
  // Run to the first suspension inside the call. Index-based: Resume may append entries.
  size_t index = entries_.size() - 1;
  Resume(entries_[index]);
  // Find it again: the vector may have grown.
  for (size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i].id != id) continue;
    if (!entries_[i].handle || entries_[i].handle.done() || entries_[i].cancelled) {
      if (entries_[i].handle) entries_[i].handle.destroy();
      // Tick walks the list by index, so erasing during a tick would shift entries under it; the
      // entry is only marked and the sweep removes it.
      if (!ticking_) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        entries_[i].handle = nullptr;
        entries_[i].cancelled = true;
      }
      return {};
    }
    return {id};
  }
  return {};
}

void RoutineScheduler::Resume(Entry& e) {
  // Resumes nest when a routine starts another, so the outer id is put back afterwards.
  uint64_t previous = runningId_;
  runningId_ = e.id;
  Routine::Handle h = e.handle;
  h.resume();  // `e` may dangle after this: the vector can grow during the resume
  runningId_ = previous;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (Entry& e : entries_) {
    if (e.id != handle.id) continue;
    e.cancelled = true;
    // A routine stopping itself is destroyed once it suspends again.
    if (e.id != runningId_ && e.handle) {
      e.handle.destroy();
      e.handle = nullptr;
    }
  }
}

// Entries stay in the list here too, so it can be called while Tick is walking them.
void RoutineScheduler::StopAll(const Component& owner) {
  for (Entry& e : entries_) {
    if (e.owner != &owner || e.cancelled) continue;
    e.cancelled = true;
    if (e.id != runningId_ && e.handle) {
      e.handle.destroy();
      e.handle = nullptr;
    }
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  for (const Entry& e : entries_) {
    if (e.id == handle.id) return !e.cancelled && e.handle && !e.handle.done();
  }
  return false;
}

bool RoutineScheduler::Ready(const Entry& e) const {
  const auto& p = e.handle.promise();
  // A routine that suspended in frame 10 can resume in frame 11 at the earliest.
  if (time_.frameCount <= p.suspendFrame) return false;
  switch (p.waitKind) {
    // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly
    // less than 1.0 but still end a one-second wait.
    case WaitKind::Seconds: return time_.time >= p.resumeAt - 1e-9;
    // A missing predicate counts as fulfilled, so the routine does not wait forever.
    case WaitKind::Until: return !p.predicate || p.predicate();
    case WaitKind::NextFrame:
    case WaitKind::None: return true;
  }
  return true;
}

void RoutineScheduler::Tick() {
  ticking_ = true;
  size_t count = entries_.size();  // routines started during the tick wait for the next one
  for (size_t i = 0; i < count; ++i) {
    // A routine resumed earlier in this tick may have stopped this one.
    if (entries_[i].cancelled || !entries_[i].handle) continue;
    if (entries_[i].handle.done()) continue;
    if (!Ready(entries_[i])) continue;
    Resume(entries_[i]);
  }
  ticking_ = false;
  // Sweep finished and cancelled routines.
  size_t out = 0;
  // Compacts in place and keeps the order: with A, finished B and C, C moves to slot 1 and the
  // list shrinks to two.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    bool finished = !e.handle || e.handle.done() || e.cancelled;
    if (finished) {
      if (e.handle) e.handle.destroy();
      continue;
    }
    if (out != i) entries_[out] = e;
    ++out;
  }
  entries_.resize(out);
}

// Counted one by one because the list can still hold cancelled or finished entries before the
// sweep.
size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (const Entry& e : entries_) {
    if (!e.cancelled && e.handle && !e.handle.done()) ++n;
  }
  return n;
}

}  // namespace vt
