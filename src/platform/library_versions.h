// The versions of the libraries the engine runs on, as the loaded libraries report them (so a
// packaged game says what the machine really provides), for `vantrel --version`.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vt {

// ("SDL2", "2.26.5"), ("Box2D", "2.4.1"), ... in a fixed order.
std::vector<std::pair<std::string, std::string>> LibraryVersions();

}  // namespace vt
