// TemplateLibrary: loads template files from the content folder by resource path, keeps the
// parsed ones (prefabs expanded) until Release, and instantiates them into a scene.
//
//   TemplateLibrary library(contentRoot, registry);
//   GameObject* level = library.Instantiate(scene, "Levels/Level_3", levelParent);
//
// Instantiation builds the whole tree, writes every field, resolves references inside the tree,
// then runs Awake/OnEnable over it in tree order (Start comes on the next frame). A bad template
// gives one error line naming the file and the object/field, returns nullptr and leaves the
// scene as it was. The file format is described in docs/templates.md. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/sorting_layers.h"
#include "platform/content/template_data.h"
#include "platform/content/type_registry.h"

namespace vt {

class GameObject;
class Scene;
class Transform;

namespace detail {
struct LoadStack;
class TemplateParser;
}  // namespace detail

class TemplateLibrary {
 public:
  // `registry` must outlive the library and every template it parsed.
  TemplateLibrary(std::filesystem::path contentRoot, const TypeRegistry& registry);
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;

  const std::filesystem::path& contentRoot() const { return root_; }
  const TypeRegistry& registry() const { return *registry_; }
  // The named sorting orders of <contentRoot>/sorting_layers.json, read once when the library is
  // made (a bad file is one error line then, and every named order is refused).
  const SortingLayers& sortingLayers() const { return sortingLayers_; }
  // The file behind a resource path ("Levels/Level_3" -> <root>/levels/Level_3.json); empty for a
  // malformed path. See ResourceFilePath.
  std::filesystem::path ResourceFile(std::string_view resourcePath, std::string_view extension = ".json") const;

  // The parsed template, from the cache or its file; nullptr after one error line.
  std::shared_ptr<const Template> Load(std::string_view resourcePath);
  // A template from text (tools, tests); its prefabs come from the content folder. Not cached.
  std::shared_ptr<const Template> Parse(std::string_view text, std::string sourceName);

  // The new tree's root (under `parent`, local pose as in the template), or nullptr.
  GameObject* Instantiate(Scene& scene, std::string_view resourcePath, Transform* parent = nullptr);
  GameObject* Instantiate(Scene& scene, const Template& parsed, Transform* parent = nullptr) const;

  // Drops the cached templates that nothing else holds (and that the keep rule, if any, does not
  // keep); returns how many were dropped.
  size_t Release();
  // Templates whose file `keep` accepts stay cached through Release (a tool that plays level
  // after level keeps the screens' prefabs parsed); empty: none is kept that way.
  void SetKeepRule(std::function<bool(const std::string& file)> keep) { keep_ = std::move(keep); }
  size_t cachedCount() const { return cache_.size(); }
  // Every template cached now; a caller that holds them keeps them through Release.
  std::vector<std::shared_ptr<const Template>> Cached() const;

 private:
  friend class detail::TemplateParser;
  struct LoadResult {
    std::shared_ptr<const Template> tmpl;
    std::string error;  // the full error line when tmpl is null
    bool missing = false;
    std::string file;
  };
  LoadResult LoadFile(std::string_view resourcePath, detail::LoadStack& stack);

  std::filesystem::path root_;
  const TypeRegistry* registry_;
  SortingLayers sortingLayers_;
  std::unordered_map<std::string, std::shared_ptr<const Template>> cache_;  // by file path
  std::function<bool(const std::string& file)> keep_;
};

}  // namespace vt
