// A parsed template: the object tree of one file with every prefab inclusion expanded and every
// override applied, component types and field names already resolved. Field values stay JSON
// until instantiation writes them into new components. Shared read-only between instantiations.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/type_registry.h"
#include "platform/core/math.h"

namespace vt {

struct TemplateField {
  const FieldInfo* field = nullptr;
  nlohmann::json value;
  int scope = 0;  // the file instance that wrote the value: its ids and root resolve references
};

struct TemplateComponent {
  const TypeInfo* type = nullptr;  // a component type of the registry the template was parsed with
  bool enabled = true;
  std::vector<TemplateField> fields;  // one entry per field; fields not listed keep the C++ default
};

struct TemplateNode {
  std::string name;
  std::string tag = "Untagged";
  std::string layer;  // empty: the default layer
  bool active = true;
  Vec3 position{};    // local
  Quat rotation{};    // local
  Vec3 scale{1.0f, 1.0f, 1.0f};
  int parent = -1;
  std::vector<int> children;
  std::vector<TemplateComponent> components;
  int scope = 0;      // the file instance the object comes from
};

// One file's part of the tree: the template's own file, or one inclusion of a prefab.
struct TemplateScope {
  std::string file;                          // shown in messages
  int root = 0;                              // its root node ("path:" references start here)
  std::unordered_map<std::string, int> ids;  // "#id" references
};

struct Template {
  std::string source;                 // the file it was read from (or the name given to Parse)
  std::vector<TemplateNode> nodes;    // nodes[0] is the root; a parent comes before its children
  std::vector<TemplateScope> scopes;  // scopes[0] is the file itself
  nlohmann::json data = nlohmann::json::object();  // free-form root keys ("solution", "meta")

  size_t objectCount() const { return nodes.size(); }
  // Names from the scope's root (exclusive) down to `node` ("Hook/Point"); the root's own name
  // for the root itself.
  std::string PathOf(int node, int scope) const;
};

}  // namespace vt
