/*
 * Turns queued pointer samples into handler calls on UI objects. Feed stores samples; OnInput
 * drains them in order through Process, which casts against the UI, updates pointer_ and runs the
 * press, drag and release steps in that order. The steps share their state through pointer_, which
 * is also what handlers receive and may edit. Its object references are therefore read again after
 * handler calls instead of being kept in plain pointers.
 */
#include "platform/ui/event_system.h"

#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace vt {

namespace {

template <typename H>
bool HasHandler(const GameObject& go) {
  for (const auto& c : go.components()) {
    if (c->template As<H>() != nullptr && c->isActiveAndEnabled()) return true;
  }
  return false;
}

// The nearest object, from `go` up through its parents, with an enabled H.
template <typename H>
GameObject* FindHandler(GameObject* go) {
  // Disabled handlers do not count, so the search passes over them and goes on to the parents.
  for (Transform* t = go != nullptr ? &go->transform() : nullptr; t != nullptr; t = t->parent()) {
    if (HasHandler<H>(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

// Calls `fn` on every enabled H of the object; handlers may change the tree meanwhile.
template <typename H, typename Fn>
void Execute(GameObject* go, Fn fn) {
  if (go == nullptr) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components()) {
    if (c->template As<H>() != nullptr) targets.emplace_back(c.get());
  }
  for (const Ref<Component>& r : targets) {
    Component* c = r.Get();
    // An earlier handler may have removed or disabled this one, so it is checked again right
    // before its call.
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    fn(*dynamic_cast<H*>(c));
  }
}

}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene) {}

EventSystem& EventSystem::Of(Scene& scene) { return scene.GetOrAddSystem<EventSystem>(); }

void EventSystem::Feed(const PointerEvent& event) { queue_.push_back(event); }

void EventSystem::OnInput() {
  while (!queue_.empty()) {
    // The sample is copied and popped first, so a handler can call Feed during delivery; that new
    // sample is handled in this same loop.
    PointerEvent e = queue_.front();
    queue_.pop_front();
    Process(e);
  }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPosition) const {
  UISystem* ui = scene_.GetSystem<UISystem>();
  return ui != nullptr ? ui->Raycast(screenPosition) : std::vector<RaycastResult>{};
}

void EventSystem::Process(const PointerEvent& event) {
  pointer_.delta = hasSample_ ? event.position - pointer_.position : Vec2{};
  pointer_.position = event.position;
  hasSample_ = true;
  const std::vector<RaycastResult> hits = RaycastAll(event.position);
  pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  currentHit_.Reset(pointer_.pointerCurrentRaycast.gameObject);

  if (event.pressed && !down_) {
    down_ = true;
    // The way from the previous sample to the press point is not movement with the button held, so
    // it must not reach the drag step.
    pointer_.delta = {};
    ProcessPress();
  }
  if (down_ && !event.pressed) ProcessDrag();
  // A sample with none of the three flags also ends the press, so a missing release does not leave
  // the pointer stuck down.
  const bool stillDown = (event.held || event.pressed) && !event.released;
  if (down_ && !stillDown) {
    down_ = false;
    ProcessRelease();
  }
}

void EventSystem::ProcessPress() {
  pointer_.pressPosition = pointer_.position;
  pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;
  pointer_.eligibleForClick = true;
  pointer_.dragging = false;
  GameObject* hit = currentHit_.Get();
  const Ref<GameObject> hitRef(hit);

  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  if (press != nullptr) {
    const Ref<GameObject> keep(press);
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    press = keep.Get();
  } else {
    // The click handler is looked up only when nothing takes the down event, so that a click-only
    // object can still become the pressed one.
    press = FindHandler<IPointerClickHandler>(hitRef.Get());
  }
  pointer_.pointerPress = Ref<GameObject>(press);
  pointer_.rawPointerPress = hitRef;

  GameObject* drag = FindHandler<IDragHandler>(hitRef.Get());
  pointer_.pointerDrag = Ref<GameObject>(drag);
  if (drag != nullptr) {
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
  }
}

void EventSystem::ProcessDrag() {
  GameObject* drag = pointer_.pointerDrag.Get();
  if (drag == nullptr) return;
  // With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10 pixels
  // away.
  if (!pointer_.dragging && Vec2::Distance(pointer_.position, pointer_.pressPosition) >= dragThreshold) {
    pointer_.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
    // A drag taken over by another object than the pressed one cancels the press.
    GameObject* press = pointer_.pointerPress.Get();
    // OnBeginDrag may have handed pointerDrag to another object, so the comparison uses the
    // current value and not the local `drag`.
    if (press != nullptr && press != pointer_.pointerDrag.Get()) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
      pointer_.eligibleForClick = false;
      pointer_.pointerPress.Reset();
      pointer_.rawPointerPress.Reset();
    }
    drag = pointer_.pointerDrag.Get();
    if (drag == nullptr) return;
  }
  // The sample that starts a drag also delivers OnDrag, right after OnBeginDrag; samples without
  // movement deliver none.
  if (pointer_.dragging && pointer_.delta != Vec2{}) {
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(pointer_); });
  }
}

void EventSystem::ProcessRelease() {
  GameObject* press = pointer_.pointerPress.Get();
  if (press != nullptr) {
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
  }
  GameObject* clickHandler = FindHandler<IPointerClickHandler>(currentHit_.Get());
  // Read again because OnPointerUp may have cleared or destroyed the pressed object. A pressed
  // object that handles down but not click never equals clickHandler, so it gets no click.
  press = pointer_.pointerPress.Get();
  if (press != nullptr && press == clickHandler && pointer_.eligibleForClick) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
  }
  if (pointer_.dragging) {
    if (GameObject* drag = pointer_.pointerDrag.Get()) {
      Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    }
  }
  // Cleared last, since the up, click and end-drag handlers above still read these fields.
  pointer_.eligibleForClick = false;
  pointer_.dragging = false;
  pointer_.pointerPress.Reset();
  pointer_.rawPointerPress.Reset();
  pointer_.pointerDrag.Reset();
}

}  // namespace vt
