/*
 * Copies the design fields into a GearStructure and hands that to the shared ring functions, or
 * passes the fields to Gear::AddGear for a real gear. The preview uses the same outline: Start
 * draws it, and LateUpdate redraws it when the current parameters differ from the copy kept at the
 * last drawing.
 */
#include "gears/gear_creator.h"

#include <cstring>

#include "gears/detail/gear_rings.h"
#include "gears/gear.h"
#include "platform/core/game_object.h"
#include "platform/render/line_renderer.h"

namespace vantrel {

GearStructure GearCreator::Structure() const {
  GearStructure g;
  g.innerRadius = gearInnerRadius;
  g.rootRadius = gearRootRadius;
  g.rootAngleShiftMultiplier = gearRootAngleShiftMultiplier;
  g.outerRadius = gearOuterRadius;
  g.outerAngleShiftMultiplier = gearOuterAngleShiftMultiplier;
  g.tipRadius = gearTipRadius;
  g.tipAngleShiftMultiplier = gearTipAngleShiftMultiplier;
  g.sides = gearSides;
  g.teethSlant = gearTeethSlant;
  return g;
}

std::vector<vt::Vec2> GearCreator::GetGearPoints() const {
  if (gearSides < 1) return {};
  // One step as the creator writes it: the full turn over the 2n steps (the same float as pi / n).
  const float step = (2.0f * vt::kPi) / static_cast<float>(2 * gearSides);
  // With the default 12 teeth, step is pi / 12 (about 0.262 radians) and the path has 98 points.
  return detail::GearOutlinePath(detail::GearRingVertices(Structure(), step), gearSides);
}

Gear& GearCreator::CreateGear() const {
  Gear& gear = Gear::AddGear(scene(), transform().position(), gearSides, gearInnerRadius, gearRootRadius,
                             gearRootAngleShiftMultiplier, gearOuterRadius, gearOuterAngleShiftMultiplier,
                             gearTipRadius, gearTipAngleShiftMultiplier, gearTeethSlant, material, attachRigidbody);
  gear.SetPhysicsMaterialProperties(bounciness, friction);
  return gear;
}

void GearCreator::Start() { UpdatePreview(); }

void GearCreator::LateUpdate() {
  const GearStructure now = Structure();
  // GearStructure is nine four-byte fields without padding, so comparing bytes compares just the
  // parameters. Without a LineRenderer hasPreview_ stays false, so a line added later is still
  // picked up.
  if (!hasPreview_ || std::memcmp(&now, &previewed_, sizeof now) != 0) UpdatePreview();
}

void GearCreator::UpdatePreview() {
  vt::LineRenderer* line = GetComponent<vt::LineRenderer>();
  if (line == nullptr) return;
  std::vector<vt::Vec3> points;
  for (vt::Vec2 p : GetGearPoints()) points.push_back({p.x, p.y, 0.0f});
  // The points are local, so the line must follow the creator's transform.
  line->useWorldSpace = false;
  line->loop = true;
  line->SetPositions(std::move(points));
  previewed_ = Structure();
  hasPreview_ = true;
}

}  // namespace vantrel
