/*
 * Matches a loop type name with case and separators removed, so "Yo-Yo" gives Yoyo; an unknown
 * name returns false and leaves `out` as it was.
 */
#include "platform/tween/tween_def.h"

#include <cctype>
#include <string>

namespace vt {

bool ParseLoopType(std::string_view name, LoopType& out) {
  std::string key;
  for (char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (key == "restart") {
    out = LoopType::Restart;
  } else if (key == "yoyo") {
    out = LoopType::Yoyo;
  } else if (key == "incremental") {
    out = LoopType::Incremental;
  } else {
    return false;
  }
  return true;
}

}  // namespace vt
