/*
 * Picks the material a renderer draws with, and signs the renderer up with the scene's
 * RenderSystem while it is enabled.
 */
#include "platform/render/renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_system.h"

namespace vt {

Material& Renderer::OwnMaterial() {
  if (own_ == nullptr || material != own_) {
    // EffectiveMaterial must be read before `material` is overwritten below; with `material` null,
    // the copy starts from the library default.
    own_ = std::make_shared<Material>(EffectiveMaterial());
    if (!own_->name.empty()) own_->name += " (Instance)";
    material = own_;
  }
  return *own_;
}

const Material& Renderer::EffectiveMaterial() const {
  if (material != nullptr) return *material;
  if (const RenderSystem* rs = scene().GetSystem<RenderSystem>()) return *rs->materials().Default();
  static const Material kFallback;  // read-only: a renderer outside any render system
  return kFallback;
}

float Renderer::SortDepth() const { return transform().position().z; }

void Renderer::OnEnable() { RenderSystem::Of(scene()).Register(*this); }

void Renderer::OnDisable() {
  if (RenderSystem* rs = scene().GetSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace vt
