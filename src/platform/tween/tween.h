// Tween: a weak handle to one running tween. A handle of a finished, killed or dropped tween
// (or of a destroyed scene) is inert: queries answer false and operations do nothing.
#pragma once

#include <memory>

namespace vt {

namespace detail {
struct TweenState;
}

class Tween {
 public:
  Tween() = default;

  // Not yet finished or killed, and whatever it animates or is linked to still exists.
  bool IsActive() const;
  // Active and not paused (counting down its delay counts as playing).
  bool IsPlaying() const;

  // Stops it at once with no callbacks; with complete, first jumps to the end value of its
  // last loop (of the current loop when it loops forever) and calls onComplete.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  // Back to the start value captured when it first started, then plays again, delay included.
  void Restart();

  bool operator==(const Tween& other) const;

 private:
  friend class TweenManager;
  explicit Tween(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  detail::TweenState* Live() const;

  std::weak_ptr<detail::TweenState> state_;
};

}  // namespace vt
