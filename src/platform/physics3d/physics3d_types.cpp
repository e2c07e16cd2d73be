/*
 * Describes the 3D physics components to the type registry, so that templates can fill their
 * fields by name. Values, enums and the constraint decoder are registered first, then the body,
 * colliders and joints. Fields shared by a family are added by one helper template, whose returned
 * builder the caller extends with the fields of the concrete type. Axis locks have their own
 * decoder because they may be written in three forms.
 */
#include "platform/physics3d/physics3d_types.h"

#include <string>

#include "platform/content/type_registry.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/joint.h"
#include "platform/physics3d/rigidbody.h"

namespace vt {

namespace {

using nlohmann::json;

// The combined names stand beside the single axes, so one string can lock several. Names must be
// unique, as the lookup takes the first match.
constexpr std::pair<const char*, RigidbodyConstraints> kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

// Matches the exact spelling, including case. `out` is written only on success, so a failed lookup
// leaves the caller's value alone.
bool ConstraintByName(const std::string& name, RigidbodyConstraints& out) {
  for (const auto& [n, v] : kConstraintNames) {
    if (name == n) {
      out = v;
      return true;
    }
  }
  return false;
}

// Axis locks: a name ("FreezeRotation"), a list of names combined (["FreezePositionZ",
// "FreezeRotationX"]) or the bit mask as a number (the usual engine values, 2 ... 126).
bool DecodeConstraints(const json& j, RigidbodyConstraints& out, DecodeContext& ctx) {
  // One message serves each failure below, so it has to list all accepted forms; keep it in step
  // with kConstraintNames and the mask check.
  const char* expected =
      "expected a constraint name (FreezePositionX … FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll, "
      "None), a list of them, or a bit mask from 0 to 126 with bit 0 clear";
  if (j.is_string()) {
    if (!ConstraintByName(j.get<std::string>(), out)) return ctx.Fail(expected);
    return true;
  }
  if (j.is_array()) {
    // Names are gathered in a local value and stored at the end, so a bad item fails the whole
    // list without a partial result in `out`. An empty list gives None.
    RigidbodyConstraints all = RigidbodyConstraints::None;
    for (const json& item : j) {
      RigidbodyConstraints one;
      if (!item.is_string() || !ConstraintByName(item.get<std::string>(), one)) return ctx.Fail(expected);
      all = all | one;
    }
    out = all;
    return true;
  }
  // Integers only: a number written as 2.0 is a float to the JSON library and falls through to the
  // failure at the end.
  if (j.is_number_integer()) {
    const int64_t bits = j.get<int64_t>();
    // Any bit outside FreezeAll is refused: 6 passes, while 1 and 128 fail. An unsigned value too
    // large for int64_t turns negative and is refused too.
    if (bits < 0 || (bits & ~static_cast<int64_t>(RigidbodyConstraints::FreezeAll)) != 0) return ctx.Fail(expected);
    out = static_cast<RigidbodyConstraints>(static_cast<uint32_t>(bits));
    return true;
  }
  return ctx.Fail(expected);
}

// A template on the concrete collider, so the builder keeps that type and the caller can go on
// with fields such as BoxCollider::size. A field added here reaches all four collider types.
template <typename T>
TypeBuilder<T> ColliderFields(TypeBuilder<T> b) {
  b.Field("isTrigger", &T::isTrigger)
      .Field("center", &T::center)
      .Field("friction", &T::friction)
      .Field("bounciness", &T::bounciness);
  return b;
}

template <typename T>
TypeBuilder<T> JointFields(TypeBuilder<T> b) {
  b.Field("connectedBody", &T::connectedBody)
      .Field("anchor", &T::anchor)
      .Field("axis", &T::axis)
      .Field("autoConfigureConnectedAnchor", &T::autoConfigureConnectedAnchor)
      .Field("connectedAnchor", &T::connectedAnchor)
      .Field("enableCollision", &T::enableCollision);
  return b;
}

}  // namespace

void RegisterPhysics3DTypes(TypeRegistry& registry) {
  registry.RegisterFieldType<RigidbodyConstraints>("RigidbodyConstraints", DecodeConstraints);
  registry.RegisterEnum<CollisionDetectionMode>(
      "CollisionDetectionMode",
      {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});
  registry.RegisterValue<JointMotor>("JointMotor")
      .Field("targetVelocity", &JointMotor::targetVelocity)
      .Field("force", &JointMotor::force)
      .Field("freeSpin", &JointMotor::freeSpin);
  registry.RegisterValue<JointLimits>("JointLimits").Field("min", &JointLimits::min).Field("max", &JointLimits::max);

  registry.Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("constraints", &Rigidbody::constraints)
      .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);

  // The base class gets a name but no fields here; the shared ones are registered on each concrete
  // collider through ColliderFields.
  registry.NameType<Collider>("Collider");
  ColliderFields(registry.Register<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size);
  ColliderFields(registry.Register<SphereCollider>("SphereCollider")).Field("radius", &SphereCollider::radius);
  ColliderFields(registry.Register<CapsuleCollider>("CapsuleCollider"))
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  ColliderFields(registry.Register<MeshCollider>("MeshCollider"))
      .Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles)
      .Field("convex", &MeshCollider::convex);

  registry.NameType<Joint>("Joint");
  JointFields(registry.Register<HingeJoint>("HingeJoint"))
      .Field("useMotor", &HingeJoint::useMotor)
      .Field("motor", &HingeJoint::motor)
      .Field("useLimits", &HingeJoint::useLimits)
      .Field("limits", &HingeJoint::limits);
  // A fixed joint adds no fields of its own to the shared ones.
  JointFields(registry.Register<FixedJoint>("FixedJoint"));
}

}  // namespace vt
