// GearHelper: small geometry and component utilities of the gear toolkit (planar texture
// mapping, the flat gear's normals, get-or-add of components).
#pragma once

#include <array>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace vantrel {

class GearHelper {
 public:
  // The component of type T on `object`, added when it has none.
  template <typename T>
  static T& GetOrAddComponent(vt::GameObject& object) {
    if (T* c = object.GetComponent<T>()) return *c;
    return object.AddComponent<T>();
  }

  // `verticesLength` copies of (0, 1, 0): the normals a flat gear mesh is given.
  static std::vector<vt::Vec3> AddGearNormals(int verticesLength);
  // `vector` normalised, times `length`.
  static vt::Vec2 SetVectorLength(vt::Vec2 vector, float length);
  // Planar mapping of the points' bounding rectangle onto the unit square, one coordinate per
  // point. A rectangle of zero width (or height) maps that axis to 0.
  static std::vector<vt::Vec2> UVUnwrap(const std::vector<vt::Vec3>& vertices);

  GearHelper() = delete;

 private:
  // (minimum x, minimum y, maximum x, maximum y) of the points.
  static std::array<float, 4> GetBounds(const std::vector<vt::Vec3>& vec);
};

}  // namespace vantrel
