// GearCreator: one gear design held as data (the nine parameters, the design tool's four handle
// points, a material, whether the gear gets a body, its surface values), with the outline it
// would give. With a LineRenderer on its object, the creator keeps it showing that outline as a
// closed line round the creator's position (a preview; the line's own colour and width apply).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gears/gear_structure.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vt {
class Material;
}

namespace vantrel {

class Gear;

class GearCreator : public vt::Component {
 public:
  // ---- template fields ----
  int32_t gearSides = 12;
  float gearInnerRadius = 0.75f;
  vt::Vec2 gearInnerControlPoint{0.6f, 0.6f};  // handles of the design tool; read by no operation
  float gearRootRadius = 1.0f;
  vt::Vec2 gearRootControlPoint{0.7f, 0.7f};
  float gearRootAngleShiftMultiplier = -0.05f;
  float gearOuterRadius = 1.2f;
  vt::Vec2 gearOuterControlPoint{1.0f, 1.0f};
  float gearOuterAngleShiftMultiplier = 0.01f;
  float gearTipRadius = 1.5f;
  vt::Vec2 gearTipControlPoint{1.2f, 1.2f};
  float gearTipAngleShiftMultiplier = 0.3f;
  float gearTeethSlant = 0.0f;
  std::shared_ptr<vt::Material> material;
  bool attachRigidbody = false;
  float friction = 0.4f;
  float bounciness = 0.1f;

  // The nine parameters as one value.
  GearStructure Structure() const;
  // The design's outline (8n + 2 points, the collider path a gear of this design gets), in the
  // creator's local space; empty for fewer than one tooth.
  std::vector<vt::Vec2> GetGearPoints() const;
  // A gear of this design at the creator's position, with its material, body (when asked) and
  // surface values; validation applies as for any build.
  Gear& CreateGear() const;

  void Start() override;
  void LateUpdate() override;

 private:
  void UpdatePreview();
  GearStructure previewed_{};
  bool hasPreview_ = false;
};

}  // namespace vantrel
