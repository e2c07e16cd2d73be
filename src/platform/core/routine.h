// Timed routines: C++20 coroutines owned by a component and resumed by the scene once per
// frame, after Update. Inside one:
//   co_await Seconds(1.5f);          // resumes on the first frame whose game time is at least
//                                    // the suspension time + 1.5 (scaled time)
//   co_await Until([&] { return f; });  // predicate tested once per frame, first on the frame
//                                       // after the routine suspended
//   co_await NextFrame();
// A routine never resumes in the frame it suspended in, so a zero wait still defers.
// g++ 12 can destroy the captures of a lambda written inside a co_await expression too early:
// give Until a named lambda (or one capturing only `this`), not one capturing values inline.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace vt {

class RoutineScheduler;

enum class WaitKind { None, Seconds, Until, NextFrame };

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double resumeAt = 0.0;       // game time, for Seconds
    uint64_t suspendFrame = 0;   // frame number at suspension
    std::function<bool()> predicate;
    RoutineScheduler* scheduler = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over (to the scheduler).
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};

// Identifies a started routine; 0 is "none". Stale handles are harmless.
struct RoutineHandle {
  uint64_t id = 0;
  bool operator==(const RoutineHandle&) const = default;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
// Fills in the promise's wait state; uses the scheduler's clock.
void SuspendFor(Routine::promise_type& p, WaitKind kind, double seconds, std::function<bool()> predicate);
}  // namespace detail

struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::SuspendFor(h.promise(), WaitKind::Seconds, seconds, {}); }
  void await_resume() const noexcept {}
};

struct Until {
  std::function<bool()> predicate;
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::SuspendFor(h.promise(), WaitKind::Until, 0.0, std::move(predicate));
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::SuspendFor(h.promise(), WaitKind::NextFrame, 0.0, {}); }
  void await_resume() const noexcept {}
};

}  // namespace vt
