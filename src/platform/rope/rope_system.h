// RopeSystem: steps every active rope once per physics step, after the 3D world (order 300), so
// ropes see the bodies where the step left them and their pulls act in the next one.
#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/scene_system.h"

namespace vt {

class Rope;

class RopeSystem : public SceneSystem {
 public:
  explicit RopeSystem(Scene& /*scene*/) {}

  static RopeSystem& Of(Scene& scene) { return scene.GetOrAddSystem<RopeSystem>(); }

  int order() const override { return 300; }
  void OnPhysicsStep(float dt) override;

  void Add(Rope& rope);
  void Remove(Rope& rope);
  int ropeCount() const { return static_cast<int>(ropes_.size()); }

 private:
  std::vector<Ref<Rope>> ropes_;
};

}  // namespace vt
