// Registers the rendering components (camera, sprite, mesh and line renderers) and their value
// types (sprites, materials, meshes, fonts) with the template registry, fields named as in code.
#pragma once

#include "platform/content/type_registry.h"

namespace vt {

void RegisterRenderTypes(TypeRegistry& registry);

// The fields every Renderer has, for renderers of any module:
//   RendererFields(registry.Register<SkeletonAnimation>("SkeletonAnimation")).Field(…);
template <typename T>
TypeBuilder<T> RendererFields(TypeBuilder<T> b) {
  b.Field("material", &T::material).Field("sortingLayerName", &T::sortingLayerName).Field("sortingOrder", &T::sortingOrder);
  return b;
}

}  // namespace vt
