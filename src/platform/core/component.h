// Component: a piece of behaviour or data attached to a GameObject, with the engine lifecycle.
//
// Lifecycle (all on the main thread):
//   Awake      once, when created on an active object, or at the object's first activation;
//   OnEnable   each time the component becomes enabled on an object active in the hierarchy;
//   Start      once, at the start of the next frame's update phase after the first OnEnable;
//   Update / LateUpdate every frame, FixedUpdate every physics step (active and enabled only);
//   OnDisable  each time it stops being active and enabled;
//   OnDestroy  once, when destruction takes effect (only for components that were awoken).
// Frame order: input, physics steps (FixedUpdate, 2D step, 3D step, rope step, contacts),
// pending Starts, Update, routines, tweens, LateUpdate, render, deferred destroys.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {

class GameObject;
class Transform;
class Scene;
class Collider2D;
class Collider;
struct Collision2D;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;

  // The enabled switch; a disabled component keeps its data but gets no frame callbacks.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lookups on this component's object (and its family).
  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;

  // Timed routines owned by this component. Starting runs the routine up to its first
  // suspension inside the call. They end for good when this object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Lifecycle and contact callbacks; see the header comment for when each runs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnMouseDown() {}

  // Type name used in templates and messages (set by the registry or AddComponent).
  const std::string& typeName() const { return typeName_; }

  // This component as a T, or null when it is not one: a dynamic_cast whose answer is kept for
  // the last few types asked. The answer depends only on the component's own type, and the
  // lookups of the UI and the engine ask the same few types of every component every frame.
  template <typename T> T* As();

 private:
  friend class GameObject;
  friend class Scene;

  // One remembered cast: to `type`, found at `offset` bytes from this component (or not found).
  struct CastMemo {
    const std::type_info* type = nullptr;
    int32_t offset = 0;
    bool found = false;
  };
  static constexpr int kCastMemos = 6;
  CastMemo casts_[kCastMemos];
  uint8_t nextCast_ = 0;  // the memo replaced next, round the ring

  GameObject* gameObject_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool callbacksOn_ = false;  // OnEnable ran without a matching OnDisable
  bool pendingDestroy_ = false;
  bool startQueued_ = false;
  int32_t activeIndex_ = -1;  // slot in the scene's active list
};

template <typename T> T* Component::As() {
  const std::type_info* want = &typeid(T);
  for (const CastMemo& m : casts_) {
    if (m.type == want) return m.found ? reinterpret_cast<T*>(reinterpret_cast<char*>(this) + m.offset) : nullptr;
  }
  T* t = dynamic_cast<T*>(this);
  CastMemo& m = casts_[nextCast_];
  nextCast_ = static_cast<uint8_t>((nextCast_ + 1) % kCastMemos);
  m.type = want;
  m.found = t != nullptr;
  m.offset = t != nullptr ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(this)) : 0;
  return t;
}

}  // namespace vt

// Template lookups are defined in game_object.h; include that to use them.
