/*
 * A thin front over detail::World2D, which holds the Box2D world and does the work. Settings are
 * checked here, and a refused value leaves the current one in force. The frame loop drives the
 * rest: OnInput delivers presses, OnPhysicsStep advances the simulation with the stored iteration
 * counts, and OnDeliverContacts reports contacts.
 */
#include "platform/physics2d/physics2d_world.h"

#include <string>

#include "platform/core/log.h"
#include "platform/physics2d/detail/world2d.h"
#include "platform/physics2d/mouse_press2d.h"

namespace vt {

// Polygon pieces are cut for Box2D's vertex limit; the collider code uses the same number.
static_assert(b2_maxPolygonVertices == 8, "PolygonCollider2D cuts pieces of at most 8 corners");

Physics2DWorld::Physics2DWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<detail::World2D>(scene)) {}

// Defined here because unique_ptr needs the complete World2D to delete it, and the header only
// declares that type.
Physics2DWorld::~Physics2DWorld() = default;

Vec2 Physics2DWorld::gravity() const { return detail::FromB2(impl_->world().GetGravity()); }

void Physics2DWorld::SetGravity(Vec2 g) {
  if (!IsFinite(g)) {
    Log::Warning("Physics2DWorld: gravity must be finite; keeping the current one");
    return;
  }
  impl_->world().SetGravity(detail::ToB2(g));
  // Box2D does not integrate sleeping bodies, so without this a resting body would ignore the new
  // gravity until something else woke it.
  for (b2Body* b = impl_->world().GetBodyList(); b != nullptr; b = b->GetNext()) b->SetAwake(true);
}

void Physics2DWorld::SetIterations(int velocity, int position) {
  // Both counts are accepted or refused together: (10, 0) changes neither.
  if (velocity < 1 || velocity > 100 || position < 1 || position > 100) {
    Log::Warning("Physics2DWorld: iterations must be within 1..100 (got " + std::to_string(velocity) + ", " +
                 std::to_string(position) + "); keeping " + std::to_string(velocityIterations_) + ", " +
                 std::to_string(positionIterations_));
    return;
  }
  velocityIterations_ = velocity;
  positionIterations_ = position;
}

std::vector<Collider2D*> Physics2DWorld::OverlapPoint(Vec2 point, uint32_t layerMask) {
  return impl_->OverlapPoint(point, layerMask);
}

Collider2D* Physics2DWorld::OverlapPointFirst(Vec2 point, uint32_t layerMask) {
  auto all = impl_->OverlapPoint(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

void Physics2DWorld::OnInput() { DeliverMouseDown2D(scene_); }

void Physics2DWorld::OnPhysicsStep(float dt) { impl_->Step(dt, velocityIterations_, positionIterations_); }

void Physics2DWorld::OnDeliverContacts() { impl_->Deliver(); }

int Physics2DWorld::bodyCount() const { return impl_->bodyCount(); }
int Physics2DWorld::shapeCount() const { return impl_->shapeCount(); }
int Physics2DWorld::jointCount() const { return impl_->jointCount(); }

}  // namespace vt
