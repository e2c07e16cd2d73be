/*
 * Turns a parsed template into a live object tree in four passes. It decodes fields into
 * components that belong to no object yet, resolves the references those fields left pending, and
 * works out the layers. Then it creates the objects, hands them their components and writes the
 * references. The passes share arrays indexed by template node, so node order and component order
 * must stay the same from pass to pass. Each error return comes before the first layer or object
 * is added, and the unattached components are then freed with their vector.
 */
#include "platform/content/detail/template_instantiator.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/field_decoding.h"
#include "platform/core/scene.h"

namespace vt::detail {

namespace {

constexpr int kFirstUserLayer = 8;  // the scene's user layers; 0..7 are the engine's own
constexpr int kLayerCount = 32;

// The file named is the one that wrote the value, taken from `scope`, so a bad override is
// reported against the overriding file and not against the prefab.
std::string FieldWhere(const Template& t, int node, int scope, const TypeInfo& type, const std::string& path) {
  return "template " + t.scopes[static_cast<size_t>(scope)].file + ": object \"" + t.PathOf(node, scope) +
         "\" component \"" + type.name() + "\" field \"" + path + "\": ";
}

// The first required field of the component that its template leaves unset, null or empty.
const FieldInfo* MissingRequiredField(const TemplateComponent& tc) {
  for (const FieldInfo& field : tc.type->fields()) {
    if (!field.required) continue;
    bool set = false;
    for (const TemplateField& f : tc.fields) {
      // An override can replace a prefab's good value with null, and the field then counts as
      // unset again.
      if (f.field->name == field.name) set = !f.value.is_null() && !(f.value.is_array() && f.value.empty());
    }
    if (!set) return &field;
  }
  return nullptr;
}

// Among siblings with the same name the first in template order is found.
int FindChild(const Template& t, int node, std::string_view name) {
  for (int c : t.nodes[static_cast<size_t>(node)].children) {
    if (t.nodes[static_cast<size_t>(c)].name == name) return c;
  }
  return -1;
}

// The node a reference names, or -1 with the reason. The text is well formed (checked when the
// value was decoded).
int ResolveTarget(const Template& t, const PendingRef& r, std::string& problem) {
  // Ids and paths are looked up in the file that wrote the reference, so a prefab's "#id" cannot
  // reach an id of the file that includes it.
  const TemplateScope& scope = t.scopes[static_cast<size_t>(r.scope)];
  std::string_view text = r.text;
  std::string_view rest;
  int node;
  if (text.starts_with('#')) {
    // "#hookA/Tip" has its slash at 6, so the id is the 5 characters from position 1, "hookA", and
    // the rest is "Tip". Without a slash the npos count takes everything after '#'.
    size_t slash = text.find('/');
    std::string id(text.substr(1, slash == std::string_view::npos ? slash : slash - 1));
    auto it = scope.ids.find(id);
    if (it == scope.ids.end()) {
      problem = "no object has the id \"" + id + "\" in this file";
      return -1;
    }
    node = it->second;
    if (slash != std::string_view::npos) rest = text.substr(slash + 1);
  } else {
    node = scope.root;
    rest = text.substr(5);  // after "path:"
  }
  size_t start = 0;
  // With nothing left to walk, the start node itself is the target.
  while (!rest.empty()) {
    size_t slash = rest.find('/', start);
    std::string_view segment = rest.substr(start, slash == std::string_view::npos ? slash : slash - start);
    int child = FindChild(t, node, segment);
    if (child < 0) {
      problem = "object \"" + t.PathOf(node, r.scope) + "\" has no child \"" + std::string(segment) + "\"";
      return -1;
    }
    node = child;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return node;
}

struct Build {
  const Template& t;
  Scene& scene;
  std::vector<std::unique_ptr<Component>>& components;
  const std::vector<size_t>& firstComponent;
  const std::vector<int>& layers;
  std::vector<GameObject*>& objects;

  // Parents before children, siblings in template order: the tree order Awake runs in.
  void Create(int n, Transform* parent) {
    const TemplateNode& node = t.nodes[static_cast<size_t>(n)];
    GameObject& go = scene.CreateObjectUnderConstruction(node.name, parent);
    objects[static_cast<size_t>(n)] = &go;
    go.SetTag(node.tag);
    if (layers[static_cast<size_t>(n)] >= 0) go.SetLayer(layers[static_cast<size_t>(n)]);
    Transform& tr = go.transform();
    tr.SetLocalPosition(node.position);
    tr.SetLocalRotation(node.rotation);
    tr.SetLocalScale(node.scale);
    size_t k = firstComponent[static_cast<size_t>(n)];
    for (const TemplateComponent& tc : node.components) {
      // The k-th component belongs to this entry because pass 1 built them in the same node and
      // component order.
      Component& c = go.AddComponentInstance(std::move(components[k++]), tc.type->name());
      if (!tc.enabled) c.SetEnabled(false);
    }
    for (int child : node.children) Create(child, &tr);
    if (!node.active) go.SetActive(false);
  }
};

}  // namespace

GameObject* InstantiateTemplate(const Template& t, const TypeRegistry& registry, Scene& scene, Transform* parent,
                                const TemplateLibrary* library, std::string& error) {
  if (t.nodes.empty()) {
    error = "template " + t.source + ": the template has no objects";
    return nullptr;
  }
  const size_t count = t.nodes.size();

  // 1. Every component with its values, away from the scene.
  std::vector<std::unique_ptr<Component>> components;
  // One entry more than there are nodes, so that node n owns the range from firstComponent[n] up
  // to, but not including, firstComponent[n + 1]. Nodes with 2, 0 and 1 components give 0, 2, 2,
  // 3.
  std::vector<size_t> firstComponent(count + 1, 0);
  DecodeContext ctx(registry, scene, library);
  for (size_t n = 0; n < count; ++n) {
    firstComponent[n] = components.size();
    const TemplateNode& node = t.nodes[n];
    for (size_t ci = 0; ci < node.components.size(); ++ci) {
      const TemplateComponent& tc = node.components[ci];
      std::unique_ptr<Component> c = tc.type->Create();
      void* self = tc.type->Self(*c);
      for (const TemplateField& f : tc.fields) {
        ctx.BeginField(static_cast<int>(n), static_cast<int>(ci), f.scope, f.field->name);
        if (!f.field->decode(f.value, self, ctx)) {
          error = FieldWhere(t, static_cast<int>(n), f.scope, *tc.type, ctx.errorPath()) + ctx.errorProblem();
          return nullptr;
        }
      }
      if (const FieldInfo* missing = MissingRequiredField(tc)) {
        // No value was written, so there is no field scope to blame; the file that declared the
        // object is named instead.
        error = FieldWhere(t, static_cast<int>(n), node.scope, *tc.type, missing->name) +
                "required: the component does not work without it";
        return nullptr;
      }
      // Only the pointer moves. The component keeps its address, which must hold until the pending
      // references are written in pass 4.
      components.push_back(std::move(c));
    }
  }
  firstComponent[count] = components.size();

  // 2. Every reference names an object of this tree that has the wanted component.
  std::vector<PendingRef>& refs = ctx.references();
  std::vector<int> targets(refs.size(), -1);
  for (size_t i = 0; i < refs.size(); ++i) {
    const PendingRef& r = refs[i];
    std::string problem;
    int target = ResolveTarget(t, r, problem);
    // A Transform reference needs no search: every object has one, and the parser refuses it as a
    // listed component, so it would not be found among these.
    if (target >= 0 && !r.onTransform) {
      bool found = false;
      for (size_t k = firstComponent[static_cast<size_t>(target)]; k < firstComponent[static_cast<size_t>(target) + 1]; ++k) {
        if (r.matches(*components[k])) {
          found = true;
          break;
        }
      }
      if (!found) {
        problem = "object \"" + t.PathOf(target, r.scope) + "\" has no " + registry.TypeName(r.target);
        target = -1;
      }
    }
    if (target < 0) {
      const TypeInfo& type = *t.nodes[static_cast<size_t>(r.node)].components[static_cast<size_t>(r.component)].type;
      error = FieldWhere(t, r.node, r.scope, type, r.valuePath) + "reference \"" + r.text + "\": " + problem;
      return nullptr;
    }
    targets[i] = target;
  }

  // 3. Layers: names the scene does not know yet take free user slots, if there are enough.
  std::vector<int> layers(count, -1);
  std::unordered_map<std::string, int> known;
  int newLayers = 0;
  int freeSlots = 0;
  // Slots 8 to 31 are counted, so 24 at most.
  for (int l = kFirstUserLayer; l < kLayerCount; ++l) {
    if (scene.LayerToName(l).empty()) ++freeSlots;
  }
  for (size_t n = 0; n < count; ++n) {
    const std::string& name = t.nodes[n].layer;
    if (name.empty()) continue;
    auto it = known.find(name);
    if (it == known.end()) {
      int layer = scene.NameToLayer(name);
      // Counting before claiming means that a failure leaves no new layer behind. `known` holds
      // each name once: with 2 free slots, the third distinct new name fails, however many objects
      // share the first two.
      if (layer < 0 && ++newLayers > freeSlots) {
        error = "template " + t.scopes[static_cast<size_t>(t.nodes[n].scope)].file + ": object \"" +
                t.PathOf(static_cast<int>(n), t.nodes[n].scope) + "\" layer \"" + name +
                "\": no free layer slot (32 in use)";
        return nullptr;
      }
      it = known.emplace(name, layer).first;
    }
    layers[n] = it->second;
  }
  for (size_t n = 0; n < count; ++n) {
    if (!t.nodes[n].layer.empty() && layers[n] < 0) {
      // A reference into the map, so the first object with a new name claims the slot and later
      // objects with that name reuse it.
      int& slot = known[t.nodes[n].layer];
      if (slot < 0) slot = scene.LayerFromName(t.nodes[n].layer);
      layers[n] = slot;
    }
  }

  // 4. The objects, under construction: no lifecycle runs until the tree is finished.
  std::vector<GameObject*> objects(count, nullptr);
  Build build{t, scene, components, firstComponent, layers, objects};
  build.Create(0, parent);
  // Written once the whole tree exists, because a reference can name an object created later, and
  // before FinishConstruction, so that Awake finds the references set.
  for (size_t i = 0; i < refs.size(); ++i) refs[i].assign(refs[i].slot, *objects[static_cast<size_t>(targets[i])]);
  GameObject* root = objects[0];
  scene.FinishConstruction(*root);
  return root;
}

}  // namespace vt::detail
