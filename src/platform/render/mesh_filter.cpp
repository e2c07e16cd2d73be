/*
 * Gives an object its own mesh copy, remade whenever sharedMesh no longer points at it.
 */
#include "platform/render/mesh_filter.h"

namespace vt {

Mesh& MeshFilter::mesh() {
  if (own_ == nullptr || sharedMesh != own_) {
    own_ = sharedMesh != nullptr ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    sharedMesh = own_;
  }
  return *own_;
}

}  // namespace vt
