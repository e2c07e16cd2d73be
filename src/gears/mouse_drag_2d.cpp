/*
 * Update handles the press and the release, and FixedUpdate moves the spring in between. A press
 * stores the body and its drag, then adds a SpringJoint2D to the object of the collider that was
 * hit. Each physics step brings the spring's free end to the pointer and redraws the line.
 * connectedBody marks a drag in progress for both methods.
 */
#include "gears/mouse_drag_2d.h"

#include "gears/gear.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"

namespace vantrel {

namespace {

constexpr int kPointer = 0;
constexpr float kDragWhileHeld = 10.0f;  // linear drag of a gripped body, 1/s

}  // namespace

void MouseDrag2D::Awake() {
  C_LR = GetComponent<vt::LineRenderer>();
  if (vt::LineRenderer* line = C_LR.Get()) line->SetEnabled(false);
}

bool MouseDrag2D::PointerWorld(vt::Vec2& out) const {
  const vt::Camera* camera = vt::Camera::Main(scene());
  // Without a main camera there is no world point, so out stays untouched and callers must check
  // the result.
  if (camera == nullptr) return false;
  const vt::Vec2 screen = scene().GetOrAddSystem<vt::Input>().mousePosition();
  out = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).xy();
  return true;
}

void MouseDrag2D::Update() {
  vt::Input& input = scene().GetOrAddSystem<vt::Input>();
  if (input.GetMouseButtonDown(kPointer)) {
    vt::Vec2 pointer;
    if (!PointerWorld(pointer)) return;
    vt::Collider2D* hit = vt::Physics2DWorld::Of(scene()).OverlapPointFirst(pointer);
    vt::Rigidbody2D* body = hit != nullptr ? hit->attachedRigidbody() : nullptr;
    // Colliders without a body cannot be pulled, so nothing has been changed yet when this
    // returns.
    if (body == nullptr) return;
    if (vt::LineRenderer* line = C_LR.Get()) line->SetEnabled(true);
    connectedBody = body;
    // Saved before the line below overwrites it; the release puts it back.
    oldDrag = body->linearDrag;
    body->linearDrag = kDragWhileHeld;
    vt::SpringJoint2D& spring = hit->gameObject().AddComponent<vt::SpringJoint2D>();
    spring.autoConfigureDistance = false;
    // A rest length of zero pulls the grip right onto the pointer, and a damping ratio of 1 lets
    // it settle without swinging.
    spring.distance = 0.0f;
    spring.dampingRatio = 1.0f;
    spring.frequency = 5.0f;
    spring.autoConfigureConnectedAnchor = false;
    // No connected body is set, so this anchor is a point in world space.
    spring.connectedAnchor = pointer;
    C_SP2D = &spring;
    vt::Vec3 grip{pointer.x, pointer.y, 0.0f};
    if (attachToCenterOfMass) {
      const Gear* gear = hit->gameObject().GetComponent<Gear>();
      // The gear's own position wins over the body's, which matters when the collider's object is
      // a part of a larger body.
      grip = gear != nullptr ? gear->transform().position() : body->transform().position();
    }
    // The anchor is local to the object that holds the spring, so the grip turns with it;
    // FixedUpdate converts it back to world space for the line.
    spring.anchor = hit->transform().InverseTransformPoint(grip).xy();
  }
  if (input.GetMouseButtonUp(kPointer) && connectedBody) {
    if (vt::SpringJoint2D* spring = C_SP2D.Get()) scene().Destroy(*spring);
    vt::Rigidbody2D& body = *connectedBody;
    body.gravityScale = 1.0f;
    body.linearDrag = oldDrag;
    C_SP2D = nullptr;
    connectedBody = nullptr;
    if (vt::LineRenderer* line = C_LR.Get()) line->SetEnabled(false);
  }
}

void MouseDrag2D::FixedUpdate() {
  if (!connectedBody) return;
  vt::SpringJoint2D* spring = C_SP2D.Get();
  vt::Vec2 pointer;
  if (spring == nullptr || !PointerWorld(pointer)) return;
  if (vt::LineRenderer* line = C_LR.Get()) {
    // The camera exists here because PointerWorld has just succeeded. An orthographic size of 5
    // gives a width of 0.05, so the line looks equally thick at any zoom.
    const float width = vt::Camera::Main(scene())->orthographicSize * lineWidth;
    line->startWidth = width;
    line->endWidth = width;
  }
  spring->connectedAnchor = pointer;
  SetLinePositions({pointer.x, pointer.y, 0.0f}, spring->transform().TransformPoint({spring->anchor.x, spring->anchor.y, 0.0f}));
}

void MouseDrag2D::SetLinePositions(vt::Vec3 pos1, vt::Vec3 pos2) {
  vt::LineRenderer* line = C_LR.Get();
  if (line == nullptr) return;
  line->useWorldSpace = true;
  if (line->positionCount() < 2) line->SetPositionCount(2);
  line->SetPosition(0, pos1);
  line->SetPosition(1, pos2);
}

}  // namespace vantrel
