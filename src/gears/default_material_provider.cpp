/*
 * Hands out gear materials, either new ones or from two caches filled on first use. The getters
 * test and fill a cache slot through the reference that the cached functions return.
 */
#include "gears/default_material_provider.h"

namespace vantrel {

std::shared_ptr<vt::Material>& DefaultMaterialProvider::cachedDefaultMaterial() {
  // A function-local static keeps the material alive until the program exits, even when no gear
  // uses it.
  static std::shared_ptr<vt::Material> cached;
  return cached;
}

std::shared_ptr<vt::Material>& DefaultMaterialProvider::cachedDefaultMaterial3D() {
  static std::shared_ptr<vt::Material> cached;
  return cached;
}

std::shared_ptr<vt::Material> DefaultMaterialProvider::CreateDefaultMaterial(const char* defaultPath) {
  return std::make_shared<vt::Material>(defaultPath);
}

std::shared_ptr<vt::Material> DefaultMaterialProvider::GetDefaultMaterial(bool forceNew) {
  // Leaves the cache untouched. Use this for a gear that will be tinted, since a change to the
  // cached material shows on everything that shares it.
  if (forceNew) return CreateDefaultMaterial(defaultMaterialPath);
  std::shared_ptr<vt::Material>& cached = cachedDefaultMaterial();
  if (!cached) cached = CreateDefaultMaterial(defaultMaterialPath);
  return cached;
}

std::shared_ptr<vt::Material> DefaultMaterialProvider::GetDefaultMaterial3D(bool forceNew) {
  if (forceNew) return CreateDefaultMaterial(defaultMaterial3DPath);
  std::shared_ptr<vt::Material>& cached = cachedDefaultMaterial3D();
  if (!cached) cached = CreateDefaultMaterial(defaultMaterial3DPath);
  return cached;
}

}  // namespace vantrel
