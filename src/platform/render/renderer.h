// Renderer: the base of everything that draws in the world (sprites, meshes, lines, and
// renderers other modules add). The RenderSystem draws the enabled renderers on active objects
// in order of sorting layer, then sortingOrder, then distance (farther first), each through the
// main camera.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace vt {

class DrawContext;
struct CameraView;

class Renderer : public Component {
 public:
  // Template fields.
  std::shared_ptr<Material> material;        // shared material; null draws with "Sprites/Default"
  std::string sortingLayerName = "Default";  // one of RenderSystem::sortingLayers
  int sortingOrder = 0;                      // within the layer; higher is drawn later (on top)

  // The renderer's own material: a copy of the shared one made on first use (later calls give
  // the same copy until `material` is replaced). Changing it leaves the other renderers alone.
  Material& OwnMaterial();
  // The shared material, or the library default when none is set.
  const Material& EffectiveMaterial() const;

  // World z used to order renderers of equal sorting layer and order (farther, larger z, first).
  virtual float SortDepth() const;
  // Draws this renderer; called by the RenderSystem only for enabled renderers on active objects.
  virtual void Render(DrawContext& ctx, const CameraView& view) = 0;
  // True when this frame's Render will cover the whole screen with opaque pixels, so what is
  // drawn before it cannot be seen (and is not drawn). Asked just before Render, in the same frame.
  virtual bool HidesScreen(DrawContext&, const CameraView&) { return false; }

  // Registration with the scene's RenderSystem; subclasses that override these call them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  std::shared_ptr<Material> own_;
  uint64_t serial_ = 0;  // registration order, the last tie-breaker
};

}  // namespace vt
