/*
 * Forwards the scene system's queries and frame hooks to detail::World3D, which does the work, so
 * that users of the public header need no Bullet headers.
 */
#include "platform/physics3d/physics3d_world.h"

#include "platform/physics3d/detail/world3d.h"

namespace vt {

Physics3DWorld::Physics3DWorld(Scene& scene) : impl_(std::make_unique<detail::World3D>(scene)) {}

// Defined here, where World3D is a complete type; unique_ptr could not delete it from the header,
// which only declares the class.
Physics3DWorld::~Physics3DWorld() = default;

Vec3 Physics3DWorld::gravity() const { return impl_->gravity(); }
void Physics3DWorld::SetGravity(Vec3 g) { impl_->SetGravity(g); }

std::optional<RaycastHit> Physics3DWorld::Linecast(Vec3 from, Vec3 to, uint32_t layerMask, bool hitTriggers) {
  return impl_->Linecast(from, to, layerMask, hitTriggers);
}

const std::vector<Collider*>& Physics3DWorld::colliders() const { return impl_->colliders(); }

void Physics3DWorld::OnPhysicsStep(float dt) { impl_->Step(dt); }
void Physics3DWorld::OnDeliverContacts() { impl_->DeliverContacts(); }

int Physics3DWorld::bodyCount() const { return impl_->bodyCount(); }
int Physics3DWorld::colliderCount() const { return impl_->colliderCount(); }
int Physics3DWorld::jointCount() const { return impl_->jointCount(); }

}  // namespace vt
