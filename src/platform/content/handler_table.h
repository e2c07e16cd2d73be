// HandlerTable: the methods that templates may bind to UI events by name ("OnPlayButtonClick"
// on a component, "SetActive" on an object), with an optional argument written as text. The
// app fills it next to the type registry and installs Resolve as the UI's handler resolver.
//
//   handlers.Add<UIController>("OnPlayButtonClick", &UIController::OnPlayButtonClick);
//   handlers.Add<GamePlay, int>("OnClickSelectLevel", &GamePlay::OnClickSelectLevel);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace vt {

class HandlerTable {
 public:
  // A call bound to a live component; empty when the argument text does not fit.
  using Binder = std::function<std::function<void()>(Component& target, const std::string& argument)>;

  template <typename T>
  void Add(std::string name, void (T::*method)());
  // One argument: bool ("true"/"false"/"1"/"0"), int, float or string, parsed from the text.
  template <typename T, typename A>
  void Add(std::string name, void (T::*method)(A));

  // The call for `method` on `target`: a component whose type (or a base) registered it, or an
  // object — its built-in "SetActive" (argument "true"/"false"), else the first of its
  // components that has the method. Empty when nothing fits. The call does nothing once its
  // target is gone.
  std::function<void()> Resolve(Object& target, const std::string& method, const std::string& argument) const;

  // Argument parsing shared by the binders; false when the text does not fit.
  static bool ParseArgument(const std::string& text, bool& out);
  static bool ParseArgument(const std::string& text, int& out);
  static bool ParseArgument(const std::string& text, float& out);
  static bool ParseArgument(const std::string& text, std::string& out) {
    out = text;
    return true;
  }

 private:
  struct Entry {
    bool (*matches)(Component&);
    Binder bind;
  };
  std::unordered_map<std::string, std::vector<Entry>> entries_;
};

template <typename T>
void HandlerTable::Add(std::string name, void (T::*method)()) {
  entries_[std::move(name)].push_back(
      {[](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
       [method](Component& c, const std::string&) -> std::function<void()> {
         Ref<T> target(dynamic_cast<T*>(&c));
         return [target, method] {
           if (T* t = target.Get()) (t->*method)();
         };
       }});
}

template <typename T, typename A>
void HandlerTable::Add(std::string name, void (T::*method)(A)) {
  using Value = std::remove_cvref_t<A>;
  entries_[std::move(name)].push_back(
      {[](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
       [method](Component& c, const std::string& text) -> std::function<void()> {
         Value value{};
         if (!ParseArgument(text, value)) return {};
         Ref<T> target(dynamic_cast<T*>(&c));
         return [target, method, value] {
           if (T* t = target.Get()) (t->*method)(value);
         };
       }});
}

}  // namespace vt
