// Registers the rendering components (camera, sprite, mesh and line renderers) and their value
// types (sprites, materials, meshes, fonts) with the template registry, fields named as in code.
#pragma once

#include "platform/content/sorting_layers.h"
#include "platform/content/type_registry.h"

namespace vt {

void RegisterRenderTypes(TypeRegistry& registry);

// The fields every Renderer has, for renderers of any module:
//   RendererFields(registry.Register<SkeletonAnimation>("SkeletonAnimation")).Field(…);
template <typename T>
TypeBuilder<T> RendererFields(TypeBuilder<T> b) {
  // sortingOrder: an integer, or a named layer of content/sorting_layers.json ("Items", "Items+1").
  b.Field("material", &T::material)
      .Field("sortingLayerName", &T::sortingLayerName)
      .CustomField("sortingOrder", [](const nlohmann::json& j, T& r, DecodeContext& ctx) {
        return DecodeSortingOrder(j, r.sortingOrder, ctx);
      });
  return b;
}

}  // namespace vt
