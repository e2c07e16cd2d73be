/*
 * Turns template JSON into a flat node list in which parents precede their children, with prefabs
 * already expanded. Parse checks the text and then descends through ParseObject, which reads plain
 * objects itself and passes those with a "prefab" key to ParseInclude. That loads the prefab
 * through the library, copies its nodes and scopes in with shifted indices, and applies the
 * overrides to the copy. Field values stay raw JSON, tagged with the scope of the file that wrote
 * them, until instantiation decodes them. An error is stored in `error_`, and false is returned up
 * to Parse.
 */
#include "platform/content/detail/template_parser.h"

#include <algorithm>
#include <utility>

#include "platform/content/detail/value_readers.h"
#include "platform/content/template_library.h"

namespace vt::detail {

namespace {

using nlohmann::json;

// Root-only free-form keys, kept in Template::data for tools (the verifier reads "solution").
bool IsRootDataKey(const std::string& key) { return key == "solution" || key == "meta"; }

std::string KeyList(std::initializer_list<const char*> keys, bool rootData) {
  std::string out;
  for (const char* k : keys) {
    if (!out.empty()) out += ", ";
    out += k;
  }
  if (rootData) out += ", solution, meta";
  return out;
}

// "invalid JSON at line 3, column 5: syntax error …" from the library's exception text.
std::string DescribeParseError(const json::parse_error& e) {
  std::string what = e.what();
  size_t bracket = what.find("] ");
  if (bracket != std::string::npos) what = what.substr(bracket + 2);
  const std::string prefix = "parse error ";
  if (what.starts_with(prefix)) what = what.substr(prefix.size());
  return "invalid JSON " + what;
}

// The library's exception text without its "[json.exception…] " prefix.
std::string DescribeError(const json::exception& e) {
  std::string what = e.what();
  size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// Keeps one entry per field, so the last writer wins. The scope is replaced together with the
// value: a reference written by an override must be looked up among the overriding file's ids, not
// the prefab's.
void SetField(TemplateComponent& c, const FieldInfo* field, const json& value, int scope) {
  for (TemplateField& f : c.fields) {
    if (f.field == field) {
      f.value = value;
      f.scope = scope;
      return;
    }
  }
  c.fields.push_back({field, value, scope});
}

}  // namespace

TemplateParser::TemplateParser(TemplateLibrary& library, LoadStack& stack, std::string file)
    : library_(library), stack_(stack), file_(std::move(file)) {}

std::shared_ptr<Template> TemplateParser::Parse(std::string_view text, std::string& error) {
  // LoadFile checks the size on disk, but text handed to TemplateLibrary::Parse arrives here
  // unchecked.
  if (text.size() > kMaxTemplateBytes) {
    error = "template " + file_ + ": larger than " + std::to_string(kMaxTemplateBytes) + " bytes";
    return nullptr;
  }
  json root;
  // Values nested deeper than kMaxJsonDepth are dropped as they are read (the parser itself
  // keeps no recursion); the template is then refused below, before anything walks it.
  bool tooDeep = false;
  auto depthCheck = [&tooDeep](int depth, json::parse_event_t, json&) {
    // Once set, the flag stays set and everything that follows is dropped too. Reading still goes
    // on to the end, so a syntax error later in the text is reported instead of the depth.
    if (depth > kMaxJsonDepth) tooDeep = true;
    return !tooDeep;
  };
  try {
    // Comments (// and /* */) are allowed: level files are written by hand.
    root = json::parse(text, depthCheck, true, true);
  } catch (const json::parse_error& e) {
    error = "template " + file_ + ": " + DescribeParseError(e);
    return nullptr;
  } catch (const json::exception& e) {
    // A number beyond double range ("1e999") and the like.
    error = "template " + file_ + ": invalid JSON: " + DescribeError(e);
    return nullptr;
  }
  // Must come before the checks on `root`, which may have been dropped itself and would then be
  // reported as not being an object.
  if (tooDeep) {
    error = "template " + file_ + ": values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return nullptr;
  }
  t_ = std::make_shared<Template>();
  t_->source = file_;
  // The file's own scope is the first and its root is node 0; the scopes of included prefabs are
  // appended after it.
  t_->scopes.push_back({file_, 0, {}});
  if (!root.is_object()) {
    error = "template " + file_ + ": the top level must be an object (the root object)";
    return nullptr;
  }
  if (!ParseObject(root, -1, 0)) {
    error = error_;
    return nullptr;
  }
  // Parents come before their children, so one pass gives every object's depth.
  std::vector<int> depth(t_->nodes.size(), 1);
  // The root has depth 1, its child 2, its grandchild 3. The JSON depth limit does not cover this,
  // because each prefab adds its own levels below the object that includes it. Build::Create
  // recurses once per level, so this limit also bounds its recursion.
  for (size_t n = 0; n < t_->nodes.size(); ++n) {
    const int parent = t_->nodes[n].parent;
    if (parent >= 0) depth[n] = depth[static_cast<size_t>(parent)] + 1;
    if (depth[n] > kMaxObjectDepth) {
      error = "template " + file_ + ": " + Label(static_cast<int>(n)) + ": objects nested deeper than " +
              std::to_string(kMaxObjectDepth) + " levels";
      return nullptr;
    }
  }
  return std::move(t_);
}

bool TemplateParser::TooManyObjects(const std::string& where) {
  return Fail(where + ": more than " + std::to_string(kMaxTemplateObjects) + " objects, prefabs included");
}

bool TemplateParser::Fail(const std::string& message) {
  error_ = "template " + file_ + ": " + message;
  // Returning false lets callers report and leave in one statement.
  return false;
}

std::string TemplateParser::Label(int node) const { return "object \"" + t_->PathOf(node, kScope) + "\""; }

// Serves entries that have no node or valid name yet, so it names the parent and the position in
// its list, counted from 0.
std::string TemplateParser::ChildLabel(int parent, size_t childIndex) const {
  if (parent < 0) return "root object";
  return Label(parent) + " child " + std::to_string(childIndex);
}

bool TemplateParser::CheckKeys(const json& j, std::initializer_list<const char*> allowed, bool rootData,
                               const std::string& where) {
  // Refusing unknown keys turns a misspelled optional key into an error instead of a silently
  // ignored setting.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) ||
              (rootData && IsRootDataKey(key));
    if (!ok) return Fail(where + " key \"" + key + "\": unknown key (expected one of " + KeyList(allowed, rootData) + ")");
  }
  return true;
}

bool TemplateParser::ParseObject(const json& j, int parent, size_t childIndex) {
  if (!j.is_object()) return Fail(ChildLabel(parent, childIndex) + ": expected an object");
  // Decided before the keys are checked, because an inclusion accepts a different set; "name", for
  // one, is allowed there only inside "overrides".
  if (j.contains("prefab")) return ParseInclude(j, parent, childIndex);
  bool isRoot = parent < 0;
  if (!CheckKeys(j, {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"},
                 isRoot, ChildLabel(parent, childIndex))) {
    return false;
  }
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    return Fail(ChildLabel(parent, childIndex) + ": \"name\" must be a non-empty string");
  }
  if (t_->nodes.size() >= kMaxTemplateObjects) return TooManyObjects(ChildLabel(parent, childIndex));
  // The node is known by index from here on: parsing children appends to `nodes`, which can move
  // the elements and leave a reference dangling.
  int n = static_cast<int>(t_->nodes.size());
  TemplateNode node;
  node.name = name->get<std::string>();
  node.parent = parent;
  node.scope = kScope;
  // Added before its children are parsed, which gives the parents-first order that the depth pass
  // in Parse relies on.
  t_->nodes.push_back(std::move(node));
  if (parent >= 0) t_->nodes[static_cast<size_t>(parent)].children.push_back(n);

  // The keys are read in this fixed order, whatever their order in the file. "name" is absent
  // because it was read above, before any label needed it.
  for (const char* key : {"tag", "layer", "active", "position", "rotation", "scale"}) {
    auto it = j.find(key);
    if (it != j.end() && !ReadObjectKey(key, *it, n)) return false;
  }
  if (isRoot) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (IsRootDataKey(it.key())) t_->data[it.key()] = *it;
    }
  }
  // The object's own id is registered before its children are read, so if a child repeats it, the
  // error falls on the child and names this object as the holder.
  if (auto it = j.find("id"); it != j.end() && !RegisterId(*it, n)) return false;
  if (auto it = j.find("components"); it != j.end() && !ParseComponents(*it, n)) return false;
  if (auto it = j.find("children"); it != j.end() && !ParseChildren(*it, n)) return false;
  return true;
}

bool TemplateParser::ReadObjectKey(const std::string& key, const json& value, int n) {
  // This reference stays valid because nothing in this method adds nodes.
  TemplateNode& node = t_->nodes[static_cast<size_t>(n)];
  auto problem = [&](const std::string& what) { return Fail(Label(n) + " key \"" + key + "\": " + what); };
  // "name" gets here only from an override; ParseObject reads it itself.
  if (key == "name" || key == "tag" || key == "layer") {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return problem("expected a non-empty string");
    std::string& target = key == "name" ? node.name : key == "tag" ? node.tag : node.layer;
    target = value.get<std::string>();
    return true;
  }
  if (key == "active") {
    if (!value.is_boolean()) return problem("expected true or false");
    node.active = value.get<bool>();
    return true;
  }
  std::string what;
  if (key == "position") {
    what = ReadVec3(value, node.position);
  } else if (key == "rotation") {
    what = ReadQuat(value, node.rotation);
  } else if (key == "scale") {
    what = ReadScale(value, node.scale);
  } else {
    what = "unknown key";
  }
  // The readers return an empty text on success. `problem` returns false, so the result is true
  // exactly when there was nothing to report.
  return what.empty() || problem(what);
}

// A '/' is refused because ResolveTarget ends the id of "#id/Child" at the first slash. Ids need
// to be unique only within one file: each inclusion brings its own scope, so including the same
// prefab twice does not clash.
bool TemplateParser::RegisterId(const json& id, int node) {
  if (!id.is_string() || id.get_ref<const std::string&>().empty() ||
      id.get_ref<const std::string&>().find('/') != std::string::npos) {
    return Fail(Label(node) + " key \"id\": expected a non-empty name without '/'");
  }
  auto& ids = t_->scopes[kScope].ids;
  // On a duplicate, emplace keeps the first entry and returns it, which is how the message can
  // name the earlier holder.
  auto [it, added] = ids.emplace(id.get<std::string>(), node);
  if (!added) {
    return Fail(Label(node) + " key \"id\": \"" + it->first + "\" is already the id of " + Label(it->second));
  }
  return true;
}

bool TemplateParser::ParseChildren(const json& list, int node) {
  if (!list.is_array()) return Fail(Label(node) + " key \"children\": expected a list of objects");
  for (size_t i = 0; i < list.size(); ++i) {
    if (!ParseObject(list[i], node, i)) return false;
  }
  return true;
}

bool TemplateParser::ParseComponents(const json& list, int node) {
  if (!list.is_array()) return Fail(Label(node) + " key \"components\": expected a list");
  for (size_t i = 0; i < list.size(); ++i) {
    if (!ParseComponent(list[i], node, i)) return false;
  }
  return true;
}

// Accepts a long form with a "type" key and a short form whose single key is the type name. Only
// the long form can switch the component off; without "enabled" it is on.
bool TemplateParser::ParseComponent(const json& entry, int node, size_t index) {
  const std::string where = Label(node) + " component " + std::to_string(index);
  const char* shape = "expected {\"type\": \"Name\", \"fields\": {…}} or {\"Name\": {…}}";
  if (!entry.is_object()) return Fail(where + ": " + shape);
  std::string typeName;
  const json* fields = nullptr;
  bool enabled = true;
  if (entry.contains("type")) {
    const json& type = entry["type"];
    if (!type.is_string()) return Fail(where + " key \"type\": expected the component type's name");
    typeName = type.get<std::string>();
    if (!CheckKeys(entry, {"type", "fields", "enabled"}, false, Label(node) + " component \"" + typeName + "\"")) {
      return false;
    }
    if (auto it = entry.find("fields"); it != entry.end()) fields = &*it;
    if (auto it = entry.find("enabled"); it != entry.end()) {
      if (!it->is_boolean()) return Fail(Label(node) + " component \"" + typeName + "\" key \"enabled\": expected true or false");
      enabled = it->get<bool>();
    }
  } else {
    // An empty object fails here as well, so begin() below always has an entry.
    if (entry.size() != 1) return Fail(where + ": " + shape);
    typeName = entry.begin().key();
    fields = &entry.begin().value();
  }
  const std::string label = Label(node) + " component \"" + typeName + "\"";
  if (typeName == "Transform") {
    return Fail(label + ": every object has its Transform; set \"position\", \"rotation\" and \"scale\" on the object");
  }
  const TypeInfo* type = library_.registry().FindComponent(typeName);
  if (type == nullptr) return Fail(label + ": unknown component type");
  if (fields != nullptr && !fields->is_object()) return Fail(label + ": the fields must be an object {\"field\": value}");
  TemplateNode& n = t_->nodes[static_cast<size_t>(node)];
  n.components.push_back({type, enabled, {}});
  // The index of the entry just added is passed, not its type, since an object may carry two
  // components of one type.
  return fields == nullptr || ReadFields(*fields, node, n.components.size() - 1);
}

// Checks only that the fields exist. Whether a value fits its field is found out when
// InstantiateTemplate decodes it, so a template with a badly typed value still loads and is
// cached. For an override the component already has the prefab's fields, and only those named here
// change.
bool TemplateParser::ReadFields(const json& fields, int node, size_t component) {
  TemplateComponent& c = t_->nodes[static_cast<size_t>(node)].components[component];
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const FieldInfo* field = c.type->FindField(it.key());
    if (field == nullptr) {
      return Fail(Label(node) + " component \"" + c.type->name() + "\" field \"" + it.key() + "\": unknown field (" +
                  c.type->name() + " has " + c.type->FieldList() + ")");
    }
    SetField(c, field, *it, kScope);
  }
  return true;
}

bool TemplateParser::ParseInclude(const json& j, int parent, size_t childIndex) {
  bool isRoot = parent < 0;
  const std::string where = ChildLabel(parent, childIndex);
  if (!CheckKeys(j, {"prefab", "id", "overrides", "components", "children"}, isRoot, where)) return false;
  const json& prefab = j["prefab"];
  if (!prefab.is_string()) return Fail(where + " key \"prefab\": expected a resource path such as \"Prefabs/Hook\"");
  const std::string resource = prefab.get<std::string>();
  const std::string label = where + " prefab \"" + resource + "\"";
  std::filesystem::path file = library_.ResourceFile(resource);
  if (file.empty()) return Fail(label + ": malformed resource path");
  const std::string fileKey = file.generic_string();
  // Compared by file, since different resource paths could resolve to the same one. A file still
  // being parsed is not in the cache, so LoadFile would start parsing it again.
  auto onStack = std::find(stack_.files.begin(), stack_.files.end(), fileKey);
  if (onStack != stack_.files.end()) {
    std::string chain;
    // The offset in `files` picks the same entry in `resources`. If A includes B and B includes A,
    // the chain reads "A -> B -> A".
    for (auto it = stack_.resources.begin() + (onStack - stack_.files.begin()); it != stack_.resources.end(); ++it) {
      chain += *it + " -> ";
    }
    return Fail(label + ": prefab cycle " + chain + resource);
  }
  // The stack also counts the outermost file, so a loaded file may have kMaxPrefabDepth prefabs
  // nested below it.
  if (stack_.files.size() > kMaxPrefabDepth) {
    return Fail(label + ": prefabs nested deeper than " + std::to_string(kMaxPrefabDepth) + " levels");
  }
  TemplateLibrary::LoadResult loaded = library_.LoadFile(resource, stack_);
  if (loaded.tmpl == nullptr) {
    if (loaded.missing) return Fail(label + ": no such file " + loaded.file);
    error_ = loaded.error;  // already names the prefab's file and object
    return false;
  }

  // Copy the prefab's expanded tree in; its scopes (its file and its own inclusions) follow ours.
  const Template& p = *loaded.tmpl;
  // Checked before copying; `p` already contains its own prefabs, so its node count is the full
  // cost of the inclusion.
  if (t_->nodes.size() + p.nodes.size() > kMaxTemplateObjects) return TooManyObjects(label);
  const int base = static_cast<int>(t_->nodes.size());
  const int scopeBase = static_cast<int>(t_->scopes.size());
  for (const TemplateNode& pn : p.nodes) {
    // A copy, because the loaded template is shared through the cache and the overrides below must
    // not reach it.
    TemplateNode n = pn;
    // With 5 nodes already present, the prefab's node 2 with parent 0 becomes node 7 with parent
    // 5. Its root has parent -1 and takes the including object's parent instead.
    n.parent = pn.parent < 0 ? parent : pn.parent + base;
    for (int& c : n.children) c += base;
    n.scope += scopeBase;
    for (TemplateComponent& c : n.components) {
      // Fields move with their scopes, so a reference written in the prefab still resolves among
      // the prefab's ids.
      for (TemplateField& f : c.fields) f.scope += scopeBase;
    }
    t_->nodes.push_back(std::move(n));
  }
  // Nodes, scope roots and ids must shift by the same `base`, or a "#id" or "path:" reference
  // would land on an unrelated object.
  for (const TemplateScope& ps : p.scopes) {
    TemplateScope s = ps;
    s.root += base;
    for (auto& [id, node] : s.ids) node += base;
    t_->scopes.push_back(std::move(s));
  }
  if (parent >= 0) t_->nodes[static_cast<size_t>(parent)].children.push_back(base);
  // Only this file's own root keys are kept; the prefab's `data` is not copied over.
  if (isRoot) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (IsRootDataKey(it.key())) t_->data[it.key()] = *it;
    }
  }

  if (auto it = j.find("id"); it != j.end() && !RegisterId(*it, base)) return false;
  // Overrides come before the added components and children, so they can address only what the
  // prefab brought. The additions then go after the prefab's own entries.
  if (auto it = j.find("overrides"); it != j.end() && !ApplyOverride(*it, base)) return false;
  if (auto it = j.find("components"); it != j.end() && !ParseComponents(*it, base)) return false;
  if (auto it = j.find("children"); it != j.end() && !ParseChildren(*it, base)) return false;
  return true;
}

bool TemplateParser::ApplyOverride(const json& override, int node) {
  if (!override.is_object()) return Fail(Label(node) + " key \"overrides\": expected an object");
  if (!CheckKeys(override, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"},
                 false, Label(node) + " override")) {
    return false;
  }
  for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"}) {
    auto it = override.find(key);
    if (it != override.end() && !ReadObjectKey(key, *it, node)) return false;
  }
  if (auto comps = override.find("components"); comps != override.end()) {
    if (!comps->is_object()) {
      return Fail(Label(node) + " override key \"components\": expected {\"Type\": {\"field\": value}}");
    }
    for (auto it = comps->begin(); it != comps->end(); ++it) {
      const std::string label = Label(node) + " override component \"" + it.key() + "\"";
      auto& list = t_->nodes[static_cast<size_t>(node)].components;
      // If the object has several components of this type, the first one takes the fields.
      auto found = std::find_if(list.begin(), list.end(), [&](const TemplateComponent& c) { return c.type->name() == it.key(); });
      if (found == list.end()) return Fail(label + ": the object has no such component");
      if (!it->is_object()) return Fail(label + ": the fields must be an object {\"field\": value}");
      if (!ReadFields(*it, node, static_cast<size_t>(found - list.begin()))) return false;
    }
  }
  if (auto children = override.find("children"); children != override.end()) {
    if (!children->is_object()) {
      return Fail(Label(node) + " override key \"children\": expected {\"Child/Path\": {overrides}}");
    }
    // Find every target first, so a renamed child does not change what a later path means.
    std::vector<std::pair<int, const json*>> targets;
    for (auto it = children->begin(); it != children->end(); ++it) {
      // With {"A": {"name": "B"}, "B": {…}}, applying the first entry at once could make "B" find
      // the renamed A. The indices collected here stay good because overrides add no nodes.
      int target = FindByPath(node, it.key());
      if (target < 0) return Fail(Label(node) + " override child \"" + it.key() + "\": no such object");
      targets.emplace_back(target, &*it);
    }
    for (const auto& [target, value] : targets) {
      // The paths inside a nested override start at its target, not at the prefab's root.
      if (!ApplyOverride(*value, target)) return false;
    }
  }
  return true;
}

// Returns the node or -1; the first of several same-named siblings is taken at each step.
// "Arm/Tip" gives "Arm" from position 0, then "Tip" from position 4.
int TemplateParser::FindByPath(int node, std::string_view path) const {
  size_t start = 0;
  while (node >= 0) {
    size_t slash = path.find('/', start);
    std::string_view segment = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // Catches an empty path, a leading or trailing slash and a doubled one: "Arm/" leaves an empty
    // segment after its slash.
    if (segment.empty()) return -1;
    int next = -1;
    for (int c : t_->nodes[static_cast<size_t>(node)].children) {
      if (t_->nodes[static_cast<size_t>(c)].name == segment) {
        next = c;
        break;
      }
    }
    // A segment without a match sets -1, which ends the walk and becomes the result.
    node = next;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return node;
}

}  // namespace vt::detail
