/*
 * Forwards handle calls to the tween's state after checking that it still exists, leaving kills
 * and restarts to the manager and setting the pause flag directly.
 */
#include "platform/tween/tween.h"

#include "platform/tween/detail/tween_state.h"
#include "platform/tween/tween_manager.h"

namespace vt {

detail::TweenState* Tween::Live() const {
  std::shared_ptr<detail::TweenState> s = state_.lock();
  // The manager keeps every live state, so the pointer stays valid after `s` goes.
  return (s && s->alive && s->OwnersAlive()) ? s.get() : nullptr;
}

bool Tween::IsActive() const { return Live() != nullptr; }

bool Tween::IsPlaying() const {
  detail::TweenState* s = Live();
  return s != nullptr && !s->paused;
}

void Tween::Kill(bool complete) {
  // Locks rather than calling Live, so `s` holds the state while KillState runs callbacks.
  if (auto s = state_.lock()) s->manager->KillState(s, complete);
}

void Tween::Pause() {
  if (detail::TweenState* s = Live()) s->paused = true;
}

void Tween::Play() {
  if (detail::TweenState* s = Live()) s->paused = false;
}

void Tween::Restart() {
  if (detail::TweenState* s = Live()) s->manager->RestartState(*s);
}

// Empty and expired handles both lock to null, so they compare equal.
bool Tween::operator==(const Tween& other) const { return state_.lock() == other.state_.lock(); }

}  // namespace vt
