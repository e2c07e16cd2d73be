// TemplateAsset: a template named in another template's data (a prefab a component instantiates
// at run time, such as the ball a machine fires). It holds the resource path, checked when the
// holding template loads: a name that is malformed or has no file refuses the load there, so a
// bad path never waits to surface mid-level.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vt {

class DecodeContext;
class GameObject;
class Scene;
class Transform;
class TypeRegistry;

class TemplateAsset {
 public:
  TemplateAsset() = default;
  explicit TemplateAsset(std::string resourcePath) : path_(std::move(resourcePath)) {}

  // "Prefabs/Pieces/Ball"; empty when the field was not set.
  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }
  explicit operator bool() const { return !empty(); }

  // A new copy of the template under `parent` (a root when null), with its Awake and OnEnable
  // run; null after one error line when it is empty or cannot be built.
  GameObject* Instantiate(Scene& scene, Transform* parent = nullptr) const;

 private:
  std::string path_;
};

// Template field "TemplateAsset": a resource path string whose .json file exists.
bool DecodeTemplateAsset(const nlohmann::json& j, TemplateAsset& out, DecodeContext& ctx);
void RegisterTemplateAssetType(TypeRegistry& registry);

}  // namespace vt
