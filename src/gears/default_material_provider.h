// DefaultMaterialProvider: the materials gears are drawn with when none is given — a flat one
// ("Sprites/Default") and a lit one for solids ("Standard"), each cached after first use.
#pragma once

#include <memory>

#include "platform/render/material.h"

namespace vantrel {

class DefaultMaterialProvider {
 public:
  static constexpr const char* defaultMaterialPath = "Sprites/Default";
  static constexpr const char* defaultMaterial3DPath = "Standard";

  // forceNew: a new material on the flat shader; otherwise the cached one (made on first use).
  static std::shared_ptr<vt::Material> GetDefaultMaterial(bool forceNew);
  // The same on the lit shader, with its own cache.
  static std::shared_ptr<vt::Material> GetDefaultMaterial3D(bool forceNew);

  DefaultMaterialProvider() = delete;

 private:
  static std::shared_ptr<vt::Material> CreateDefaultMaterial(const char* defaultPath);
  // Main thread only, like every material.
  static std::shared_ptr<vt::Material>& cachedDefaultMaterial();
  static std::shared_ptr<vt::Material>& cachedDefaultMaterial3D();
};

}  // namespace vantrel
