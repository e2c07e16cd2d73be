/*
 * Forwards template requests made inside a scene to an attached library, adding the scene itself
 * to each instantiation. Every method tests the library pointer first, so a scene with none
 * attached still gets a defined result.
 */
#include "platform/content/template_system.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/content/template_library.h"
#include "platform/core/log.h"

namespace vt {

GameObject* TemplateSystem::Instantiate(std::string_view resourcePath, Transform* parent) {
  if (library_ == nullptr) {
    Log::Error("template \"" + std::string(resourcePath) +
               "\": no template library attached to the scene (TemplateSystem::Attach)");
    return nullptr;
  }
  return library_->Instantiate(scene_, resourcePath, parent);
}

bool TemplateSystem::Exists(std::string_view resourcePath) const {
  if (library_ == nullptr) return false;
  // An empty path counts as absent. The error_code overload turns a file system failure into false
  // instead of an exception.
  std::filesystem::path file = library_->ResourceFile(resourcePath);
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

void TemplateSystem::ReleaseUnused() {
  if (library_ != nullptr) library_->Release();
}

}  // namespace vt
