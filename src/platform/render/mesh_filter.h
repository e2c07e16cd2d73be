// MeshFilter: holds the mesh its object's MeshRenderer draws.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace vt {

class MeshFilter : public Component {
 public:
  // Template field: the shared mesh (several objects may show the same one).
  std::shared_ptr<Mesh> sharedMesh;

  // The object's own mesh: a copy of the shared one made on first use (an empty mesh when there
  // is none), shown from then on; later calls give the same copy until sharedMesh is replaced.
  Mesh& mesh();

 private:
  std::shared_ptr<Mesh> own_;
};

}  // namespace vt
