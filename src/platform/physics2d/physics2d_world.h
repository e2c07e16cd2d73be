// Physics2DWorld: the scene's 2D physics (Box2D underneath). Each fixed step it moves static and
// kinematic bodies to their transforms, steps the simulation, writes dynamic bodies back to
// their transforms and then, outside the simulation, reports trigger and collision contacts.
//
// A trigger contact starts when a trigger collider and another collider begin to overlap and at
// least one of the two moves with a Rigidbody2D of any type, including static and kinematic
// bodies carried by their transform (the engine underneath skips those pairs; this world tests
// them itself). Both colliders' objects hear of it and, when different, the objects of their
// rigid bodies: OnTriggerEnter2D / OnTriggerExit2D with the other collider. A collision start
// (the engine's own rules: at least one dynamic body) is OnCollisionEnter2D. A collider that is
// disabled or deactivated leaves its contacts silently; nothing is reported to inactive objects.
//
// At the start of each frame a press of the pointer on colliders is delivered as OnMouseDown
// (see mouse_press2d.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/scene_system.h"

namespace vt {

class Collider2D;

namespace detail {
class World2D;
}

class Physics2DWorld : public SceneSystem {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;

  explicit Physics2DWorld(Scene& scene);
  ~Physics2DWorld() override;
  Physics2DWorld(const Physics2DWorld&) = delete;
  Physics2DWorld& operator=(const Physics2DWorld&) = delete;

  // The scene's world, created on first use.
  static Physics2DWorld& Of(Scene& scene) { return scene.GetOrAddSystem<Physics2DWorld>(); }

  int order() const override { return 100; }

  // Units per second squared; (0, -9.81) unless set. Non-finite values are refused.
  Vec2 gravity() const;
  void SetGravity(Vec2 g);
  // Solver passes per step: velocity (default 8) and position (default 3), each 1..100.
  int velocityIterations() const { return velocityIterations_; }
  int positionIterations() const { return positionIterations_; }
  void SetIterations(int velocity, int position);

  // Every collider (triggers included) whose shape contains the world point, on a layer in
  // the mask, in creation order. Static bodies moved since the last step are brought to their
  // transforms first; other bodies moved by their transform are tested where the transform is.
  std::vector<Collider2D*> OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
  // The first of those, or null.
  Collider2D* OverlapPointFirst(Vec2 point, uint32_t layerMask = kAllLayers);

  // Frame loop hooks.
  void OnInput() override;
  void OnPhysicsStep(float dt) override;
  void OnDeliverContacts() override;

  // Counts for diagnostics and tests.
  int bodyCount() const;
  int shapeCount() const;
  int jointCount() const;

  // Engine-internal: the components of this module register through it.
  detail::World2D& impl() { return *impl_; }

 private:
  Scene& scene_;
  std::unique_ptr<detail::World2D> impl_;
  int velocityIterations_ = 8;
  int positionIterations_ = 3;
};

}  // namespace vt
