/*
 * Links a component to its object and scene: state changes become lifecycle callbacks, and
 * routines are handed to the scene's runner with this component as owner. The accessors for
 * transform and scene need an attached component.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace vt {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy() &&
         !gameObject_->underConstruction();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Only the flag changes while the object is inactive or under construction; no callback runs
  // from here.
  if (gameObject_ == nullptr || gameObject_->underConstruction() || !gameObject_->activeInHierarchy()) return;
  Scene& s = gameObject_->scene();
  if (enabled) {
    if (!awoken_) {
      // Set before the call, so that a SetEnabled made inside Awake cannot run Awake again.
      awoken_ = true;
      Awake();
    }
    s.EnableCallbacks(*this);
  } else {
    s.DisableCallbacks(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The test ignores the enabled flag, so a disabled component on an active object can still start
  // routines.
  if (gameObject_ == nullptr || !gameObject_->activeInHierarchy()) {
    // As in most engines: a routine needs a live, active owner. The routine is dropped.
    Log::Warning("StartRoutine on '" + gameObject_->name() + "' ignored: the object is inactive");
    return {};
  }
  return gameObject_->scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (gameObject_ != nullptr) gameObject_->scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (gameObject_ != nullptr) gameObject_->scene().routines().StopAll(*this);
}

}  // namespace vt
