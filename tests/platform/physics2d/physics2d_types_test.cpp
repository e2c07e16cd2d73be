// 2D physics components written in a template behave as their fields say.
#include <gtest/gtest.h>

#include "platform/content/template_library.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vt {
namespace {

// Ball and Pin stand 3 units apart. The ball reaches x 0.5 and the pin's box starts at x 2.5, so
// the ball falls without touching it.
constexpr const char* kTemplate = R"({
  "name": "Rig",
  "children": [
    {"name": "Ball", "id": "ball", "position": [0, 5],
     "components": [
       {"Rigidbody2D": {"bodyType": "Dynamic", "gravityScale": 1}},
       {"CircleCollider2D": {"radius": 0.5, "sharedMaterial": {"friction": 0.1, "bounciness": 0.8}}}
     ]},
    {"name": "Pin", "position": [3, 0],
     "components": [
       {"Rigidbody2D": {"bodyType": "Dynamic"}},
       {"BoxCollider2D": {"size": [1, 1]}},
       {"HingeJoint2D": {"useMotor": true, "motor": {"motorSpeed": 90, "maxMotorTorque": 1000}}}
     ]}
  ]
})";

TEST(Physics2DTypesTest, TemplateFieldsReachTheComponents) {
  TypeRegistry registry;
  RegisterEngineTypes(registry);
  // The template text goes straight to Parse, so the library's folder need not exist.
  TemplateLibrary library("/nonexistent", registry);
  Scene scene;
  auto parsed = library.Parse(kTemplate, "rig.json");
  ASSERT_NE(parsed, nullptr);
  GameObject* root = library.Instantiate(scene, *parsed);
  ASSERT_NE(root, nullptr);
  auto* ball = root->transform().Find("Ball");
  ASSERT_NE(ball, nullptr);
  auto* circle = ball->gameObject().GetComponent<CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  ASSERT_NE(circle->sharedMaterial, nullptr);
  EXPECT_FLOAT_EQ(circle->sharedMaterial->bounciness, 0.8f);
  auto* hinge = root->transform().Find("Pin")->gameObject().GetComponent<HingeJoint2D>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_TRUE(hinge->useMotor);
  EXPECT_FLOAT_EQ(hinge->motor.motorSpeed, 90.0f);
  // 30 frames of 1/60 s make half a second. Free fall at 9.81 covers about 1.2 units in that time,
  // taking the ball from 5 to roughly 3.8, just past the limit of 4.
  for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60.0f);
  EXPECT_LT(ball->position().y, 4.0f);  // it falls
}

TEST(Physics2DTypesTest, BadMaterialIsOneErrorNamingTheField) {
  TypeRegistry registry;
  RegisterEngineTypes(registry);
  TemplateLibrary library("/nonexistent", registry);
  Scene scene;
  // Capturing starts before Parse, so errors from parsing and from instantiating both count.
  LogCapture log;
  auto parsed = library.Parse(
      R"({"name": "X", "components": [{"CircleCollider2D": {"sharedMaterial": {"bounciness": 2}}}]})", "bad.json");
  // The template may be refused at either stage. A null parse result skips Instantiate, and root
  // ends up null both ways.
  GameObject* root = parsed ? library.Instantiate(scene, *parsed) : nullptr;
  EXPECT_EQ(root, nullptr);
  // Exactly one error: the bad value must not set off follow-up messages.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("sharedMaterial")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  // A refused template must leave no partly built object in the scene.
  EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
}  // namespace vt
