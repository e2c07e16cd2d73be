// SceneSystem: an engine service living in a scene (physics worlds, tweens, rendering, input)
// that the frame loop calls at fixed points of the frame. Systems are created on first use.
#pragma once

namespace vt {

class Scene;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;

  // Order among systems within one phase; lower runs first. The physics step order is
  // 2D (100), 3D (200), rope (300).
  virtual int order() const { return 0; }

  virtual void OnInput() {}                     // start of the frame
  virtual void OnPhysicsStep(float /*dt*/) {}   // each fixed step, after FixedUpdate
  virtual void OnDeliverContacts() {}           // each fixed step, after every world stepped
  virtual void OnTweens(float /*dt*/) {}        // after routines
  virtual void OnRender() {}                    // after LateUpdate
  virtual void OnEndFrame() {}                  // after deferred destroys
};

}  // namespace vt
