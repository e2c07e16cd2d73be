// The 3D physics components written in a template: every field reaches its component, joints
// find their connected bodies, and a body's axis locks may be written by name, as a list of
// names or as the engine's bit mask; anything else is one error naming the field.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/template_library.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/joint.h"
#include "platform/physics3d/rigidbody.h"

namespace vt {
namespace {

// Feeds JSON templates through the template library into a scene and reads the values back from
// the components that appear there. The engine's types are registered before each test body runs,
// so a parse finds the component names it meets. One test builds a whole rig and looks its parts
// up by path; the parameterised one keeps a single body and varies only its constraints value.
// Errors are observed through a log capture, which has to exist before the template is parsed.
class Physics3DTypesTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterEngineTypes(registry); }

  // Null comes back both when the text does not parse and when the parsed template cannot be
  // instantiated, so a failing test looks at the log to learn what was wrong.
  GameObject* Instantiate(const std::string& text) {
    auto parsed = library.Parse(text, "rig.json");
    return parsed != nullptr ? library.Instantiate(scene, *parsed) : nullptr;
  }

  TypeRegistry registry;
  // Built from the registry, so it must stay declared below it: members are constructed in
  // declaration order. The templates come from strings, so the root folder does not have to exist.
  TemplateLibrary library{"/nonexistent", registry};
  Scene scene;
};

TEST_F(Physics3DTypesTest, TemplateFieldsReachTheComponents) {
  LogCapture log;
  // The joints refer to "#base", which is the id of the first child and not its name "Base".
  // Vectors may be given with two numbers, as the box centre and the mesh vertices are here.
  GameObject* root = Instantiate(R"({
    "name": "Rig",
    "children": [
      {"name": "Base", "id": "base", "components": [{"Rigidbody": {"isKinematic": true}}]},
      {"name": "Arm", "components": [
        {"Rigidbody": {"mass": 2.5, "useGravity": false, "drag": 0.3, "angularDrag": 0.4,
                       "constraints": "FreezeRotation", "collisionDetectionMode": "Discrete"}},
        {"BoxCollider": {"size": [1, 2, 3], "center": [0, 1], "isTrigger": true, "friction": 0.2, "bounciness": 0.5}},
        {"HingeJoint": {"connectedBody": "#base", "anchor": [0, 1], "axis": [0, 0, 1], "useMotor": true,
                        "motor": {"targetVelocity": 90, "force": 10, "freeSpin": true},
                        "useLimits": true, "limits": {"min": -30, "max": 45}, "enableCollision": true}}]},
      {"name": "Ball", "components": [{"SphereCollider": {"radius": 0.25}},
                                      {"FixedJoint": {"connectedBody": "#base", "autoConfigureConnectedAnchor": false,
                                                      "connectedAnchor": [1, 2, 3]}}]},
      {"name": "Pill", "components": [{"CapsuleCollider": {"radius": 0.2, "height": 1.5, "direction": 0}}]},
      {"name": "Wedge", "components": [{"MeshCollider": {"vertices": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 2],
                                                         "convex": true}}]}
    ]})");
  // Stops here on failure, because everything below follows pointers into the rig.
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

  auto* arm = scene.Find("Rig/Arm");
  auto* body = arm->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass, 2.5f);
  EXPECT_FALSE(body->useGravity);
  EXPECT_FLOAT_EQ(body->drag, 0.3f);
  EXPECT_FLOAT_EQ(body->angularDrag, 0.4f);
  EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(body->collisionDetectionMode, CollisionDetectionMode::Discrete);
  auto* box = arm->GetComponent<BoxCollider>();
  EXPECT_EQ(box->size, Vec3(1, 2, 3));
  // The template gives [0, 1]; the missing third number reads as 0.
  EXPECT_EQ(box->center, Vec3(0, 1, 0));
  EXPECT_TRUE(box->isTrigger);
  EXPECT_FLOAT_EQ(box->friction, 0.2f);
  EXPECT_FLOAT_EQ(box->bounciness, 0.5f);
  auto* hinge = arm->GetComponent<HingeJoint>();
  // Compared as pointers: the reference must lead to the very body on Base, not to one with equal
  // values.
  EXPECT_EQ(hinge->connectedBody.Get(), scene.Find("Rig/Base")->GetComponent<Rigidbody>());
  EXPECT_EQ(hinge->anchor, Vec3(0, 1, 0));
  EXPECT_EQ(hinge->axis, Vec3(0, 0, 1));
  EXPECT_TRUE(hinge->useMotor);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(hinge->motor, (JointMotor{90.0f, 10.0f, true}));
  EXPECT_TRUE(hinge->useLimits);
  EXPECT_EQ(hinge->limits, (JointLimits{-30.0f, 45.0f}));
  EXPECT_TRUE(hinge->enableCollision);

  auto* ball = scene.Find("Rig/Ball");
  EXPECT_FLOAT_EQ(ball->GetComponent<SphereCollider>()->radius, 0.25f);
  auto* fixed = ball->GetComponent<FixedJoint>();
  EXPECT_FALSE(fixed->autoConfigureConnectedAnchor);
  EXPECT_EQ(fixed->connectedAnchor, Vec3(1, 2, 3));
  auto* pill = scene.Find("Rig/Pill")->GetComponent<CapsuleCollider>();
  EXPECT_FLOAT_EQ(pill->radius, 0.2f);
  EXPECT_FLOAT_EQ(pill->height, 1.5f);
  EXPECT_EQ(pill->direction, 0);
  auto* wedge = scene.Find("Rig/Wedge")->GetComponent<MeshCollider>();
  EXPECT_EQ(wedge->vertices.size(), 3u);
  EXPECT_EQ(wedge->triangles, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(wedge->convex);
}

// The json text is pasted into the template as it stands, so a string value has to carry its own
// quotes. The expected locks are not looked at when valid is false.
struct ConstraintCase {
  const char* json;
  bool valid;
  RigidbodyConstraints expected;
};

// The base fixture is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ConstraintsFieldTest : public Physics3DTypesTest, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(ConstraintsFieldTest, ReadsNamesListsAndMasks) {
  const ConstraintCase& c = GetParam();
  LogCapture log;
  // The refused inputs log errors on purpose, so echoing is silenced for the instantiation alone.
  // The old setting is put back before the first check, so neither the early return nor a failed
  // assertion can leave later tests silent.
  const Log::Echo echo = Log::GetEcho();
  Log::SetEcho(Log::Echo::Silent);
  GameObject* root =
      Instantiate(std::string(R"({"name": "Body", "components": [{"Rigidbody": {"constraints": )") + c.json + "}}]}");
  Log::SetEcho(echo);
  if (!c.valid) {
    EXPECT_EQ(root, nullptr);
    // One bad value gives one error, with no follow-up message from a later stage.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("field \"constraints\""));
    return;
  }
  ASSERT_NE(root, nullptr) << c.json;
  EXPECT_EQ(root->GetComponent<Rigidbody>()->constraints, c.expected);
}

// As a mask, 120 is 64 + 32 + 16 + 8, the three rotation locks and one position lock, and 126 adds
// 4 and 2 for all six. A list takes names only: [2] is refused although that bit is part of 126.
// The boolean is refused too, rather than read as the number 1.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ConstraintsFieldTest,
    ::testing::Values(
        ConstraintCase{R"("FreezePositionZ")", true, RigidbodyConstraints::FreezePositionZ},
        ConstraintCase{R"("None")", true, RigidbodyConstraints::None},
        ConstraintCase{R"(["FreezePositionZ", "FreezeRotationX", "FreezeRotationY"])", true,
                       RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationY},
        ConstraintCase{"120", true, RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ},
        ConstraintCase{"126", true, RigidbodyConstraints::FreezeAll},
        ConstraintCase{R"("FreezeEverything")", false, RigidbodyConstraints::None},
        ConstraintCase{"1", false, RigidbodyConstraints::None},    // bit 0 is no lock
        ConstraintCase{"128", false, RigidbodyConstraints::None},  // beyond the six locks
        ConstraintCase{R"([2])", false, RigidbodyConstraints::None},
        ConstraintCase{"true", false, RigidbodyConstraints::None}));

}  // namespace
}  // namespace vt
