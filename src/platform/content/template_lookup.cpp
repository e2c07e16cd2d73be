/*
 * Finds the live object for an id by position: child indices are collected from the template node
 * up to the root, then followed down through the instance's transforms. Only ids given in the
 * template's own file count, not those inside its prefabs.
 */
#include "platform/content/template_lookup.h"

#include <algorithm>
#include <vector>

#include "platform/content/template_data.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace vt {

GameObject* FindTemplateObject(const Template& tmpl, GameObject& root, std::string_view id) {
  if (!id.empty() && id.front() == '#') id.remove_prefix(1);
  if (tmpl.scopes.empty() || tmpl.nodes.empty()) return nullptr;
  const auto& ids = tmpl.scopes.front().ids;
  auto it = ids.find(std::string(id));
  if (it == ids.end()) return nullptr;
  // Child indices from the root down to the node: instantiation keeps the template's order.
  std::vector<int> chain;
  // If node 3 is the first child of node 2, which is the second child of node 0, the chain is {0,
  // 1} and is followed from its end. The root's own id gives an empty chain and returns `root`.
  for (int n = it->second; n > 0;) {
    const TemplateNode& node = tmpl.nodes[static_cast<size_t>(n)];
    if (node.parent < 0) return nullptr;
    const auto& siblings = tmpl.nodes[static_cast<size_t>(node.parent)].children;
    auto at = std::find(siblings.begin(), siblings.end(), n);
    if (at == siblings.end()) return nullptr;
    chain.push_back(static_cast<int>(at - siblings.begin()));
    n = node.parent;
  }
  Transform* t = &root.transform();
  int n = 0;
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
    if (*step >= t->childCount()) return nullptr;
    t = t->GetChild(*step);
    n = tmpl.nodes[static_cast<size_t>(n)].children[static_cast<size_t>(*step)];
    // A different name means the object was renamed or another one stands in its place.
    if (t->gameObject().name() != tmpl.nodes[static_cast<size_t>(n)].name) return nullptr;
  }
  return &t->gameObject();
}

}  // namespace vt
