/*
 * Handles a template reference in two stages: decoding checks that the path names an existing file
 * and stores only the path, and Instantiate later passes it to the scene's TemplateSystem to build
 * the objects.
 */
#include "platform/content/template_asset.h"

#include <filesystem>
#include <system_error>

#include "platform/content/field_decoding.h"
#include "platform/content/template_system.h"
#include "platform/content/type_registry.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace vt {

GameObject* TemplateAsset::Instantiate(Scene& scene, Transform* parent) const {
  if (path_.empty()) {
    Log::Error("TemplateAsset: no template to instantiate (the field is empty)");
    return nullptr;
  }
  // The system is fetched from the scene on each call and added if absent, so no earlier setup of
  // it is needed here.
  return scene.GetOrAddSystem<TemplateSystem>().Instantiate(path_, parent);
}

bool DecodeTemplateAsset(const nlohmann::json& j, TemplateAsset& out, DecodeContext& ctx) {
  if (!j.is_string() || j.get<std::string>().empty()) {
    return ctx.Fail("expected a template's resource path such as \"Prefabs/Pieces/Ball\"");
  }
  const std::string path = j.get<std::string>();
  const std::filesystem::path file = ctx.ResourceFile(path, ".json");
  std::error_code ec;
  // An empty `file` means the path was malformed; the message then omits the file name. Only
  // existence is tested, so the template's content is not read here.
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
    return ctx.Fail("no template \"" + path + "\"" + (file.empty() ? std::string() : " (" + file.string() + ")"));
  }
  out = TemplateAsset(path);
  return true;
}

void RegisterTemplateAssetType(TypeRegistry& registry) {
  registry.RegisterFieldType<TemplateAsset>("TemplateAsset", DecodeTemplateAsset);
}

}  // namespace vt
