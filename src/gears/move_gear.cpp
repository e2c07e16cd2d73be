/*
 * Update runs a drag in three stages: a press picks a gear and starts the lift tween, the held
 * pointer carries the gear once the tween is done, and a release or a snap ends the drag.
 * gearMoving holds the gear from the press on, while isMousePressed turns true only after the
 * lift. listPointHasGear records the places filled by snapping, so that a place takes one gear at
 * a time.
 */
#include "gears/move_gear.h"

#include <algorithm>

#include "gears/gear_moving.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "game/level.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_manager.h"

namespace vantrel {

namespace {

constexpr int kPointer = 0;
constexpr float kLift = 0.8f;          // world units above the pointer a carried gear hangs
constexpr float kLiftSeconds = 0.1f;
// A gap of 0.8 shrinks to 0.4, then 0.2 on the following frames, so the speed depends on the frame
// rate.
constexpr float kFollow = 0.5f;        // share of the way to the target a carried gear moves per frame
// Compared with a squared length, so it stands for a distance of about 0.00001.
constexpr float kSamePoint = 9.9999994e-11f;

}  // namespace

void MoveGear::Start() { listPointHasGear.clear(); }

void MoveGear::Update() {
  // A won or lost level ignores the pointer; with no current level the puzzle still runs.
  if (const Level* level = ItemUtil::CurrentLevel(); level != nullptr && (level->isWin || level->isLose)) return;
  const vt::Camera* camera = vt::Camera::Main(scene());
  if (camera == nullptr) return;
  vt::Input& input = scene().GetOrAddSystem<vt::Input>();
  const vt::Vec2 screen = input.mousePosition();
  mousePos = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).xy();

  if (input.GetMouseButtonDown(kPointer) && !isMousePressed) {
    GearMoving* gear = OnClickGear(mousePos);
    if (gear == nullptr) return;
    gearMoving = gear;
    vt::Transform& t = gear->transform();
    // Read before the gear is moved, because the place it leaves is recognised by this position.
    const vt::Vec2 at = t.position().xy();
    auto filled = std::find_if(listPointHasGear.begin(), listPointHasGear.end(), [&](const vt::Ref<vt::Transform>& p) {
      return p && Correct(p->position().xy(), at);
    });
    // A snapped gear sits exactly on its place, so lifting it frees that place for another gear.
    if (filled != listPointHasGear.end()) listPointHasGear.erase(filled);
    t.SetPosition({mousePos.x, mousePos.y, 0.0f});
    vt::TweenDef def;
    def.link = vt::Ref<vt::Object>(this);
    // Carrying waits for this flag, so the follow step below does not fight the tween over the
    // position.
    def.onComplete = [this] { isMousePressed = true; };
    scene().GetOrAddSystem<vt::TweenManager>().MoveAxis(t, vt::Axis::Y, mousePos.y + kLift, kLiftSeconds, def);
    // A gear that started without a running motor is left alone here and when it is put down.
    if (gear->useMotor) gear->Stop();
  } else if (input.GetMouseButton(kPointer) && isMousePressed && gearMoving) {
    vt::Transform& t = gearMoving->transform();
    const vt::Vec3 p = t.position();
    const vt::Vec3 target{mousePos.x, mousePos.y + kLift, 0.0f};
    t.SetPosition({vt::Lerp(p.x, target.x, kFollow), vt::Lerp(p.y, target.y, kFollow), vt::Lerp(p.z, target.z, kFollow)});
    CheckListPointCorrect();
  } else if (input.GetMouseButtonUp(kPointer) && isMousePressed) {
    isMousePressed = false;
    if (GearMoving* gear = gearMoving.Get(); gear != nullptr && gear->useMotor) gear->Run();
    gearMoving = nullptr;
  }
}

GearMoving* MoveGear::OnClickGear(vt::Vec2 point) const {
  for (vt::Collider2D* c : vt::Physics2DWorld::Of(scene()).OverlapPoint(point)) {
    // The first tagged collider settles the search; other colliders at the point are passed over.
    if (c->gameObject().CompareTag(Tags::kGearMove)) return c->gameObject().GetComponent<GearMoving>();
  }
  return nullptr;
}

bool MoveGear::HasGear(const vt::Transform& place) const {
  return std::any_of(listPointHasGear.begin(), listPointHasGear.end(),
                     [&](const vt::Ref<vt::Transform>& p) { return p.Get() == &place; });
}

void MoveGear::CheckListPointCorrect() {
  GearMoving* gear = gearMoving.Get();
  if (gear == nullptr) return;
  vt::Transform& t = gear->transform();
  vt::Transform* place = nullptr;
  for (const vt::Ref<vt::Transform>& p : listPointCorrect) {
    // List order decides, not closeness: with places 0.10 and 0.05 away, the one listed first is
    // taken.
    if (p && Match(p->position().xy(), t.position().xy())) {
      place = p.Get();
      break;
    }
  }
  if (place == nullptr || HasGear(*place)) return;
  // Takes the place's exact position, z included, which the lookup on the next lift relies on.
  t.SetPosition(place->position());
  listPointHasGear.push_back(place);
  // Ends the drag while the button may still be down; a new press is needed to lift a gear again.
  isMousePressed = false;
  if (gear->useMotor) gear->Run();
  gearMoving = nullptr;
}

bool MoveGear::Match(vt::Vec2 v1, vt::Vec2 v2) const { return vt::Vec2::Distance(v1, v2) <= distanceMatch; }

bool MoveGear::Correct(vt::Vec2 v1, vt::Vec2 v2) { return (v1 - v2).LengthSquared() < kSamePoint; }

}  // namespace vantrel
