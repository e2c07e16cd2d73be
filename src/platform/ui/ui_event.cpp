/*
 * Fires a UI event in two passes: the first collects copies of the bound calls and then of the
 * listeners, the second runs them. A binding without a call is resolved on the way through the
 * scene's EventSystem and keeps the result for later fires.
 */
#include "platform/ui/ui_event.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/event_system.h"

namespace vt {

namespace {

Scene* SceneOf(Object& target) {
  if (auto* c = dynamic_cast<Component*>(&target)) return &c->scene();
  if (auto* g = dynamic_cast<GameObject*>(&target)) return &g->scene();
  return nullptr;
}

}  // namespace

void UIEvent::Invoke() {
  // Handlers may change this event (add or remove listeners, destroy its owner): run on copies
  // of what was there when it fired.
  std::vector<std::function<void()>> calls;
  calls.reserve(handlerCount());
  for (HandlerBinding& b : bindings) {
    Object* target = b.target.Get();
    if (target == nullptr) continue;
    if (!b.call) {
      Scene* scene = SceneOf(*target);
      EventSystem* events = scene != nullptr ? scene->GetSystem<EventSystem>() : nullptr;
      if (events != nullptr && events->handlerResolver)
        b.call = events->handlerResolver(*target, b.methodName, b.argument);
    }
    // Also reached when there is no event system or resolver; the binding stays unresolved and is
    // tried again at the next fire.
    if (!b.call) {
      if (!b.reported) {
        b.reported = true;
        Log::Warning("UI handler '" + b.methodName + "' on '" + target->name() + "' is not bound to any code");
      }
      continue;
    }
    // An earlier call of the same fire may destroy this target, so validity is checked again just
    // before the call.
    const Ref<Object> guard = b.target;
    calls.push_back([guard, call = b.call] {
      if (guard.IsValid()) call();
    });
  }
  for (const auto& l : listeners) {
    if (l) calls.push_back(l);
  }
  for (const auto& c : calls) c();
}

}  // namespace vt
