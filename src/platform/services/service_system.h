// ServiceSystem: how code inside a scene reaches the outside services the app set up (the app
// owns them and attaches them once), so game code uses them without a global:
//
//   if (vt::AdMediation* ads = scene().GetOrAddSystem<vt::ServiceSystem>().adMediation) …
//
// A service left empty is not available in this run (tests, tools); callers skip it.
#pragma once

#include "platform/core/scene_system.h"

namespace vt {

class AdMediation;
class Analytics;
class Scene;

class ServiceSystem : public SceneSystem {
 public:
  explicit ServiceSystem(Scene& /*scene*/) {}

  // Not owned: each must outlive the scene, or be set back to null first.
  AdMediation* adMediation = nullptr;
  Analytics* analytics = nullptr;
};

}  // namespace vt
