/*
 * Names a node by climbing its parent links to the scope's root, then joining the names in
 * reverse.
 */
#include "platform/content/template_data.h"

#include <algorithm>

namespace vt {

std::string Template::PathOf(int node, int scope) const {
  // A scope index out of range falls back to node 0, the template's root.
  int scopeRoot = scope >= 0 && scope < static_cast<int>(scopes.size()) ? scopes[static_cast<size_t>(scope)].root : 0;
  if (node == scopeRoot) return nodes[static_cast<size_t>(node)].name;
  std::vector<const std::string*> names;
  // For "Hook/Point" this collects "Point", then "Hook". A node outside the scope's subtree climbs
  // until parent is -1, so the template root's name is included.
  for (int n = node; n >= 0 && n != scopeRoot; n = nodes[static_cast<size_t>(n)].parent) {
    names.push_back(&nodes[static_cast<size_t>(n)].name);
  }
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += **it;
  }
  return out;
}

}  // namespace vt
