// UIEvent: a list of parameterless handlers a UI element calls (a button's press, a list's drag
// start, a scene-bound action). Templates bind handlers by name — a target object or component
// and a method name — which the game turns into calls through the EventSystem's handler resolver
// the first time the event fires (or earlier, by setting `call` itself). Code adds listeners.
// Invoke runs the bound handlers in order, then the listeners in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace vt {

struct HandlerBinding {
  Ref<Object> target;          // component or scene object the method belongs to
  std::string methodName;      // e.g. "OnPlayButtonClick"
  std::string argument;        // optional argument as written in the template ("" for none)
  std::function<void()> call;  // the resolved call; empty until resolved
  bool reported = false;       // an unresolved binding is reported once
};

class UIEvent {
 public:
  // Template data.
  std::vector<HandlerBinding> bindings;
  // Handlers added by code.
  std::vector<std::function<void()>> listeners;

  void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
  // Removes the handlers added by code (bindings stay, as they belong to the template).
  void RemoveAllListeners() { listeners.clear(); }
  size_t handlerCount() const { return bindings.size() + listeners.size(); }

  // Calls every handler. A binding whose target is gone is skipped; one that cannot be resolved
  // is skipped with one warning line naming the method.
  void Invoke();
};

}  // namespace vt
