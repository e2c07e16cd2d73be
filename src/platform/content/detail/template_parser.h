// Reads one template file's JSON into an expanded Template: objects, components resolved against
// the registry, prefab inclusions copied in (loaded through the library) with their overrides.
// Used only by TemplateLibrary.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/template_data.h"

namespace vt {
class TemplateLibrary;
}

namespace vt::detail {

// Bounds of what one template may hold, so that a hostile or broken file is refused with one
// line instead of exhausting memory or the stack.
constexpr size_t kMaxTemplateBytes = 8 * 1024 * 1024;  // one file's text
constexpr int kMaxJsonDepth = 256;           // nesting of JSON values in one file
constexpr int kMaxObjectDepth = 64;          // nesting of objects, prefabs included
constexpr size_t kMaxTemplateObjects = 20000;  // objects of one expanded template, prefabs included
constexpr size_t kMaxPrefabDepth = 16;       // prefabs inside prefabs

// The files being read, outermost first, to refuse a prefab that includes itself.
struct LoadStack {
  std::vector<std::string> resources;  // as named in the templates ("Prefabs/Hook")
  std::vector<std::string> files;      // the files they map to
};

class TemplateParser {
 public:
  TemplateParser(TemplateLibrary& library, LoadStack& stack, std::string file);
  // The expanded template, or nullptr with the one error line in `error`.
  std::shared_ptr<Template> Parse(std::string_view text, std::string& error);

 private:
  bool ParseObject(const nlohmann::json& j, int parent, size_t childIndex);
  bool ParseInclude(const nlohmann::json& j, int parent, size_t childIndex);
  bool ParseChildren(const nlohmann::json& list, int node);
  bool ParseComponents(const nlohmann::json& list, int node);
  bool ParseComponent(const nlohmann::json& entry, int node, size_t index);
  bool ReadFields(const nlohmann::json& fields, int node, size_t component);
  bool ReadObjectKey(const std::string& key, const nlohmann::json& value, int node);
  bool ApplyOverride(const nlohmann::json& override, int node);
  bool RegisterId(const nlohmann::json& id, int node);
  bool CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, bool rootData,
                 const std::string& where);
  int FindByPath(int node, std::string_view path) const;

  // "object \"Hook/Point\"" in the current file's terms.
  std::string Label(int node) const;
  // For an object whose name is not known yet.
  std::string ChildLabel(int parent, size_t childIndex) const;
  bool Fail(const std::string& message);
  bool TooManyObjects(const std::string& where);

  TemplateLibrary& library_;
  LoadStack& stack_;
  std::string file_;
  std::shared_ptr<Template> t_;
  std::string error_;
  static constexpr int kScope = 0;  // the file's own scope; included prefabs add more
};

}  // namespace vt::detail
