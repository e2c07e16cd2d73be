/*
 * Describes each gear component to the registry as a type name plus pairs of field name and member
 * pointer. Gear and Gear3D share one generic lambda for their common parameters, and the other
 * components list their fields directly. The strings are the names used in level templates, so
 * renaming a C++ member is harmless while changing a string cuts the link to existing templates.
 * Members that are set at run time are not listed for the components whose headers mark them so.
 */
#include "gears/gears_types.h"

#include <type_traits>

#include "game/pose.h"
#include "gears/copy_inverse_rotation.h"
#include "gears/gear.h"
#include "gears/gear_3d.h"
#include "gears/gear_boom.h"
#include "gears/gear_creator.h"
#include "gears/gear_moving.h"
#include "gears/gear_twirl.h"
#include "gears/mouse_drag_2d.h"
#include "gears/move_gear.h"
#include "gears/slide_gears_together.h"
#include "gears/static_mouse_drag.h"
#include "hints/tutorial.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/material.h"
#include "sound/sound_clip.h"

namespace vantrel {

void RegisterGearsTypes(vt::TypeRegistry& registry) {
  // The nine parameters every gear carries (the mesh, material and collider points are stored
  // on the gear's MeshFilter, MeshRenderer and PolygonCollider2D).
  auto GearFields = [](auto b, auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    // The results of these chained calls are dropped and b itself is returned, so the fields have
    // to reach the registration through the builder and not through a new value.
    b.Field("sides", &T::sides)
        .Field("innerRadius", &T::innerRadius)
        .Field("rootRadius", &T::rootRadius)
        .Field("rootAngleShiftMultiplier", &T::rootAngleShiftMultiplier)
        .Field("outerRadius", &T::outerRadius)
        .Field("outerAngleShiftMultiplier", &T::outerAngleShiftMultiplier)
        .Field("tipRadius", &T::tipRadius)
        .Field("tipAngleShiftMultiplier", &T::tipAngleShiftMultiplier)
        .Field("teethSlant", &T::teethSlant);
    // Handing the builder back lets a caller append fields of its own, as Gear3D does below.
    return b;
  };
  // GearBase gets a name only; the parameters are registered on the two concrete types.
  registry.NameType<GearBase>("GearBase");
  // The null pointer only carries the type into the lambda, which reads it through decltype and
  // never dereferences it.
  GearFields(registry.Register<Gear>("Gear"), static_cast<Gear*>(nullptr));
  // The solid gear adds its thickness and its original mesh data to the nine shared parameters.
  GearFields(registry.Register<Gear3D>("Gear3D"), static_cast<Gear3D*>(nullptr))
      .Field("thickness", &Gear3D::thickness)
      .Field("originalVertices", &Gear3D::originalVertices)
      .Field("originalTriangles", &Gear3D::originalTriangles)
      .Field("originalUVs", &Gear3D::originalUVs);
  // The four control points are registered although the creator computes nothing from them, so
  // templates can carry them. The preview copy and its flag stay out, which makes a new creator
  // draw its line on the first pass.
  registry.Register<GearCreator>("GearCreator")
      .Field("gearSides", &GearCreator::gearSides)
      .Field("gearInnerRadius", &GearCreator::gearInnerRadius)
      .Field("gearInnerControlPoint", &GearCreator::gearInnerControlPoint)
      .Field("gearRootRadius", &GearCreator::gearRootRadius)
      .Field("gearRootControlPoint", &GearCreator::gearRootControlPoint)
      .Field("gearRootAngleShiftMultiplier", &GearCreator::gearRootAngleShiftMultiplier)
      .Field("gearOuterRadius", &GearCreator::gearOuterRadius)
      .Field("gearOuterControlPoint", &GearCreator::gearOuterControlPoint)
      .Field("gearOuterAngleShiftMultiplier", &GearCreator::gearOuterAngleShiftMultiplier)
      .Field("gearTipRadius", &GearCreator::gearTipRadius)
      .Field("gearTipControlPoint", &GearCreator::gearTipControlPoint)
      .Field("gearTipAngleShiftMultiplier", &GearCreator::gearTipAngleShiftMultiplier)
      .Field("gearTeethSlant", &GearCreator::gearTeethSlant)
      .Field("material", &GearCreator::material)
      .Field("attachRigidbody", &GearCreator::attachRigidbody)
      .Field("friction", &GearCreator::friction)
      .Field("bounciness", &GearCreator::bounciness);

  // The spelling "rotationMulitplier" is part of the template format and has to stay as it is.
  registry.Register<CopyInverseRotation>("CopyInverseRotation")
      .Field("masterGear", &CopyInverseRotation::masterGear)
      .Field("slaveGear", &CopyInverseRotation::slaveGear)
      .Field("rotationMulitplier", &CopyInverseRotation::rotationMulitplier)
      .Field("IsUpdating", &CopyInverseRotation::IsUpdating);
  registry.Register<SlideGearsTogether>("SlideGearsTogether")
      .Field("gearA", &SlideGearsTogether::gearA)
      .Field("gearB", &SlideGearsTogether::gearB)
      .Field("slideFactor", &SlideGearsTogether::slideFactor)
      .Field("liveUpdate", &SlideGearsTogether::liveUpdate);

  // The drag state and the list of filled places are not fields; MoveGear::Start empties that list
  // anyway.
  registry.Register<MoveGear>("MoveGear")
      .Field("listPointCorrect", &MoveGear::listPointCorrect)
      .Field("distanceMatch", &MoveGear::distanceMatch);
  // useMotor is not offered as a field because Start overwrites it from the hinge.
  registry.Register<GearMoving>("GearMoving").Field("tutorial", &GearMoving::tutorial);
  // Needs no fields, as it finds the hinge on its own object.
  registry.Register<GearTwirl>("GearTwirl");
  registry.Register<GearBoom>("GearBoom")
      .Field("poseLose", &GearBoom::poseLose)
      .Field("boonBefore", &GearBoom::boonBefore)
      .Field("boonAfter", &GearBoom::boonAfter)
      .Field("audioClip", &GearBoom::audioClip);

  registry.Register<MouseDrag2D>("MouseDrag2D").Field("attachToCenterOfMass", &MouseDrag2D::attachToCenterOfMass);
  registry.Register<StaticMouseDrag>("StaticMouseDrag").Field("body", &StaticMouseDrag::body);
}

}  // namespace vantrel
