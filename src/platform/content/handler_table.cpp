/*
 * Turns a method name and its argument text into a call with no parameters. Resolve finds the
 * entries under the name, picks one by the target's type and lets its binder parse the text
 * through ParseArgument, so the text is parsed once and not at each call. A failed step yields an
 * empty function.
 */
#include "platform/content/handler_table.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vt {

bool HandlerTable::ParseArgument(const std::string& text, bool& out) {
  if (text == "true" || text == "1") {
    out = true;
    return true;
  }
  // Empty text counts as false here, while the int and float overloads refuse it.
  if (text == "false" || text == "0" || text.empty()) {
    out = false;
    return true;
  }
  return false;
}

bool HandlerTable::ParseArgument(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12px" leaves `end` on 'p' and fails.
  // The range test matters where long has 64 bits: 3000000000 fits there but not in an int.
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool HandlerTable::ParseArgument(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // Overflow gives infinity, so isfinite covers it without errno; it also refuses the texts "inf"
  // and "nan".
  if (*end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::function<void()> HandlerTable::Resolve(Object& target, const std::string& method,
                                            const std::string& argument) const {
  auto it = entries_.find(method);
  if (auto* c = dynamic_cast<Component*>(&target)) {
    if (it == entries_.end()) return {};
    for (const Entry& e : it->second) {
      // The first entry that matches decides: if its binder refuses the argument, later entries
      // are not tried.
      if (e.matches(*c)) return e.bind(*c, argument);
    }
    return {};
  }
  auto* go = dynamic_cast<GameObject*>(&target);
  if (go == nullptr) return {};
  if (method == "SetActive") {
    bool active = false;
    if (!ParseArgument(argument, active)) return {};
    Ref<GameObject> ref(go);
    return [ref, active] {
      if (GameObject* g = ref.Get()) g->SetActive(active);
    };
  }
  if (it == entries_.end()) return {};
  for (const auto& owned : go->components()) {
    for (const Entry& e : it->second) {
      if (e.matches(*owned)) return e.bind(*owned, argument);
    }
  }
  return {};
}

}  // namespace vt
