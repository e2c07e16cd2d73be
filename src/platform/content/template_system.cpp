#include "platform/content/template_system.h"

#include <string>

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

void TemplateSystem::ReleaseUnused() {
  if (library_ != nullptr) library_->Release();
}

}  // namespace vt
