// Physics3DWorld: the scene's 3D physics (Bullet underneath). Each fixed step it moves static
// colliders and kinematic bodies to their transforms (kinematic ones by the velocity that
// reaches the new pose in one step), steps the simulation, writes dynamic bodies back to their
// transforms and then, from the poses as they are after the step, finds trigger overlaps.
//
// A trigger contact starts when a trigger collider and another collider begin to overlap and at
// least one of the two moves with a Rigidbody of any type (dynamic or kinematic), including
// bodies carried by their transform, which the engine underneath would skip; this world tests
// every trigger itself. Both colliders' objects hear of it and, when different, the objects of
// their rigid bodies: OnTriggerEnter / OnTriggerExit with the other collider, after every
// world has stepped. A collider that is disabled or deactivated leaves its contacts silently;
// nothing is reported to inactive objects.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/scene_system.h"
#include "platform/physics3d/raycast_hit.h"

namespace vt {

class Collider;

namespace detail {
class World3D;
}

class Physics3DWorld : public SceneSystem {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;

  explicit Physics3DWorld(Scene& scene);
  ~Physics3DWorld() override;
  Physics3DWorld(const Physics3DWorld&) = delete;
  Physics3DWorld& operator=(const Physics3DWorld&) = delete;

  // The scene's world, created on first use.
  static Physics3DWorld& Of(Scene& scene) { return scene.GetOrAddSystem<Physics3DWorld>(); }

  int order() const override { return 200; }

  // Units per second squared; (0, -9.81, 0) unless set. Non-finite values are refused.
  Vec3 gravity() const;
  void SetGravity(Vec3 g);

  // The first collider that the segment from `from` to `to` meets, among the colliders on a
  // layer of the mask (triggers included unless hitTriggers is false), at their transforms'
  // current poses. A segment that starts inside a collider hits it at its start. Empty when
  // nothing is met or the segment has no length.
  std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to, uint32_t layerMask = kAllLayers,
                                     bool hitTriggers = true);

  // Every collider in the world (solid and trigger), in the order they entered it.
  const std::vector<Collider*>& colliders() const;

  // Frame loop hooks.
  void OnPhysicsStep(float dt) override;
  void OnDeliverContacts() override;

  // Counts for diagnostics and tests.
  int bodyCount() const;      // rigid bodies in the world
  int colliderCount() const;  // colliders in the world, triggers included
  int jointCount() const;     // joints built

  detail::World3D& impl() { return *impl_; }

 private:
  std::unique_ptr<detail::World3D> impl_;
};

}  // namespace vt
