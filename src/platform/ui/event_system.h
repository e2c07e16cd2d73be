// EventSystem: the scene's UI pointer service (scene.GetOrAddSystem<EventSystem>()). The app
// (or a script) feeds pointer samples; at the start of the next frame each sample is cast
// against the UI and delivered to the elements under the pointer (see pointer_event.h).
// It also resolves handlers that templates bind by name, through a resolver the game installs.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_system.h"
#include "platform/ui/pointer_event.h"

namespace vt {

class Scene;

// Turns a named binding into a call; returns an empty function when it knows no such method.
using HandlerResolver =
    std::function<std::function<void()>(Object& target, const std::string& method, const std::string& argument)>;

class EventSystem : public SceneSystem {
 public:
  explicit EventSystem(Scene& scene);
  static EventSystem& Of(Scene& scene);

  // Settings.
  float dragThreshold = 10.0f;      // screen pixels the pointer must move while held to drag
  HandlerResolver handlerResolver;  // installed by the game

  // Queues a pointer sample for the next frame's input phase.
  void Feed(const PointerEvent& event);
  // Delivers a sample at once (tools; the frame loop uses Feed).
  void Process(const PointerEvent& event);

  // Every UI element under a screen point, top-most first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPosition) const;
  // True when the last processed sample was over a UI element.
  bool IsPointerOverGameObject() const { return currentHit_.IsValid(); }
  const PointerEventData& pointer() const { return pointer_; }

  void OnInput() override;

 private:
  void ProcessPress();
  void ProcessDrag();
  void ProcessRelease();

  Scene& scene_;
  std::deque<PointerEvent> queue_;
  PointerEventData pointer_;
  Ref<GameObject> currentHit_;  // the top-most hit of the sample being processed
  bool down_ = false;
  bool hasSample_ = false;
};

}  // namespace vt
