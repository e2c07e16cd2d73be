// TemplateSystem: how code inside a scene reaches the app's TemplateLibrary (the app owns it and
// attaches it once), so game code instantiates templates by resource path without a global:
//
//   scene().GetOrAddSystem<vt::TemplateSystem>().Instantiate("Levels/Level_3", levelParent);
#pragma once

#include <string_view>

#include "platform/core/scene_system.h"

namespace vt {

class GameObject;
class Scene;
class TemplateLibrary;
class Transform;

class TemplateSystem : public SceneSystem {
 public:
  explicit TemplateSystem(Scene& scene) : scene_(scene) {}

  // The library must outlive the scene, or be detached (nullptr) first.
  void Attach(TemplateLibrary* library) { library_ = library; }
  TemplateLibrary* library() const { return library_; }

  // As TemplateLibrary::Instantiate in this scene; without a library, one error line and nullptr.
  GameObject* Instantiate(std::string_view resourcePath, Transform* parent = nullptr);
  // True when the template's file is there (it may still fail to load).
  bool Exists(std::string_view resourcePath) const;
  // Drops cached templates nothing uses any more (after a level is destroyed).
  void ReleaseUnused();

 private:
  Scene& scene_;
  TemplateLibrary* library_ = nullptr;
};

}  // namespace vt
