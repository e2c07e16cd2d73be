/*
 * Update turns presses and releases into connectedBody, and FixedUpdate places that body at the
 * pointer while it is set. The press may be anywhere on the screen, not just on the body.
 */
#include "gears/static_mouse_drag.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"

namespace vantrel {

namespace {

constexpr int kPointer = 0;

}  // namespace

void StaticMouseDrag::Update() {
  vt::Input& input = scene().GetOrAddSystem<vt::Input>();
  if (input.GetMouseButtonDown(kPointer) && body) {
    connectedBody = body;
    // A kinematic body ignores forces and gravity, which would otherwise pull against the
    // positions set below.
    body->SetKinematic(true);
  }
  if (input.GetMouseButtonUp(kPointer) && connectedBody) {
    // Uses connectedBody, so the gripped body is freed even if body was reassigned meanwhile.
    connectedBody->SetKinematic(false);
    connectedBody = nullptr;
  }
}

void StaticMouseDrag::FixedUpdate() {
  vt::Rigidbody2D* b = connectedBody.Get();
  const vt::Camera* camera = vt::Camera::Main(scene());
  if (b == nullptr || camera == nullptr) return;
  const vt::Vec2 screen = scene().GetOrAddSystem<vt::Input>().mousePosition();
  const vt::Vec2 p = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).xy();
  b->transform().SetPosition({p.x, p.y, 0.0f});
}

}  // namespace vantrel
