/*
 * Describes the 2D physics types to the registry, binding field names to members. Enums, the
 * inline material decoder and the two joint value structs come first, followed by the components
 * that have fields of those types. The fields that colliders or joints have in common are added by
 * two helper templates, and each component then chains its own fields onto the builder they
 * return.
 */
#include "platform/physics2d/physics2d_types.h"

#include "platform/content/type_registry.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/physics_material2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vt {

namespace {

// Fields every collider shares.
template <typename T>
TypeBuilder<T> ColliderFields(TypeBuilder<T> b) {
  b.Field("isTrigger", &T::isTrigger)
      .Field("offset", &T::offset)
      .Field("sharedMaterial", &T::sharedMaterial)
      .Field("density", &T::density);
  // Returned so that the caller can go on chaining, as the box does with size.
  return b;
}

// The same scheme for the fields every joint shares.
template <typename T>
TypeBuilder<T> JointFields(TypeBuilder<T> b) {
  b.Field("connectedBody", &T::connectedBody)
      .Field("enableCollision", &T::enableCollision)
      .Field("anchor", &T::anchor)
      .Field("connectedAnchor", &T::connectedAnchor)
      .Field("autoConfigureConnectedAnchor", &T::autoConfigureConnectedAnchor);
  return b;
}

}  // namespace

void RegisterPhysics2DTypes(TypeRegistry& registry) {
  // An enumerator added to the header needs an entry in this list too, or the registry has no name
  // for it.
  registry.RegisterEnum<RigidbodyType2D>(
      "RigidbodyType2D",
      {{"Dynamic", RigidbodyType2D::Dynamic}, {"Kinematic", RigidbodyType2D::Kinematic}, {"Static", RigidbodyType2D::Static}});
  registry.RegisterEnum<CollisionDetectionMode2D>(
      "CollisionDetectionMode2D",
      {{"Discrete", CollisionDetectionMode2D::Discrete}, {"Continuous", CollisionDetectionMode2D::Continuous}});
  // A material is written inline: {"friction": 0.2, "bounciness": 0.5} (or with a "name").
  registry.RegisterFieldType<std::shared_ptr<PhysicsMaterial2D>>(
      "PhysicsMaterial2D", [](const nlohmann::json& j, std::shared_ptr<PhysicsMaterial2D>& out, DecodeContext& ctx) {
        // An explicit null clears the field, leaving the collider without a material.
        if (j.is_null()) {
          out.reset();
          return true;
        }
        if (!j.is_object()) return ctx.Fail("expected a material object {\"friction\", \"bounciness\"}");
        // Decoding fills a new object that reaches out only after every check has passed, so a
        // failure leaves the previous material in place. Keys that are left out keep the struct's
        // defaults, friction 0.4 and bounciness 0. Two inline materials with equal values are
        // still two separate objects.
        auto m = std::make_shared<PhysicsMaterial2D>();
        for (auto it = j.begin(); it != j.end(); ++it) {
          bool ok = true;
          if (it.key() == "friction") {
            ok = ctx.DecodeMember(it.value(), "friction", m->friction);
          } else if (it.key() == "bounciness") {
            ok = ctx.DecodeMember(it.value(), "bounciness", m->bounciness);
          } else if (it.key() == "name") {
            ok = ctx.DecodeMember(it.value(), "name", m->name);
          } else {
            // An unknown key fails the decode instead of being skipped, so a misspelt name does
            // not silently leave a default in force.
            return ctx.Fail("unknown material key \"" + it.key() + "\" (friction, bounciness, name)");
          }
          if (!ok) return false;
        }
        // Tested after the loop, so the order of the keys does not matter. Bounciness 1 passes and
        // 1.2 fails, while friction has no upper limit.
        if (m->friction < 0.0f || m->bounciness < 0.0f || m->bounciness > 1.0f) {
          return ctx.Fail("friction must be >= 0 and bounciness within 0..1");
        }
        out = std::move(m);
        return true;
      });
  // These two are plain values nested in the hinge's motor and limits fields, not components.
  registry.RegisterValue<JointMotor2D>("JointMotor2D")
      .Field("motorSpeed", &JointMotor2D::motorSpeed)
      .Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
  registry.RegisterValue<JointAngleLimits2D>("JointAngleLimits2D")
      .Field("min", &JointAngleLimits2D::min)
      .Field("max", &JointAngleLimits2D::max);

  // The constraints field is the raw flag word, not a registered enum: freezing x and rotation is
  // 1 | 4 = 5.
  registry.Register<Rigidbody2D>("Rigidbody2D")
      .Field("bodyType", &Rigidbody2D::bodyType)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("mass", &Rigidbody2D::mass)
      .Field("useAutoMass", &Rigidbody2D::useAutoMass)
      .Field("linearDrag", &Rigidbody2D::linearDrag)
      .Field("angularDrag", &Rigidbody2D::angularDrag)
      .Field("constraints", &Rigidbody2D::constraints)
      .Field("simulated", &Rigidbody2D::simulated)
      .Field("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode);

  ColliderFields(registry.Register<BoxCollider2D>("BoxCollider2D")).Field("size", &BoxCollider2D::size);
  ColliderFields(registry.Register<CircleCollider2D>("CircleCollider2D")).Field("radius", &CircleCollider2D::radius);
  ColliderFields(registry.Register<PolygonCollider2D>("PolygonCollider2D")).Field("points", &PolygonCollider2D::points);
  ColliderFields(registry.Register<EdgeCollider2D>("EdgeCollider2D")).Field("points", &EdgeCollider2D::points);

  JointFields(registry.Register<HingeJoint2D>("HingeJoint2D"))
      .Field("useMotor", &HingeJoint2D::useMotor)
      .Field("motor", &HingeJoint2D::motor)
      .Field("useLimits", &HingeJoint2D::useLimits)
      .Field("limits", &HingeJoint2D::limits);
  // The member defaults differ between the next two joints: frequency starts at 0, a rigid weld,
  // in this one and at 1 Hz in the spring.
  JointFields(registry.Register<FixedJoint2D>("FixedJoint2D"))
      .Field("frequency", &FixedJoint2D::frequency)
      .Field("dampingRatio", &FixedJoint2D::dampingRatio);
  JointFields(registry.Register<SpringJoint2D>("SpringJoint2D"))
      .Field("distance", &SpringJoint2D::distance)
      .Field("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance)
      .Field("dampingRatio", &SpringJoint2D::dampingRatio)
      .Field("frequency", &SpringJoint2D::frequency);
}

}  // namespace vt
