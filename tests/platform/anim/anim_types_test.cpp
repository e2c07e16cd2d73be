// Skeletal animations and particle systems written in a template get their fields (ranges in
// every written form, bursts, enums, the renderer's sorting); a bad value is one error naming
// the field.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "platform/anim/particle_system.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_library.h"
#include "platform/content/template_library.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

// Feeds template text through the same parse and instantiate steps for good and bad input, then
// looks at the components or at the log. The fixture registers the engine types, writes a skeleton
// file into a temporary directory and points the scene's SkeletonLibrary at it, all before a
// template is instantiated. The valid template is checked field by field and then run for some
// frames; each broken one must give no object, a single error and an empty scene.
constexpr const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "logo", "parent": "root", "x": 1}],
  "slots": [{"name": "logo", "bone": "logo", "sprite": "Sprites/Logo", "width": 2, "height": 1}],
  "animations": {"idle": {"duration": 0.5, "bones": {"logo": {"translate": [{"time": 0, "x": 0, "y": 0}]}}}}
})";

// With rateOverTime at 0 the particle count depends on the bursts alone. The three range spellings
// (array, min/max object, single number) are all used here, so keep one of each when editing.
constexpr const char* kTemplate = R"({
  "name": "Fx",
  "children": [
    {"name": "Logo",
     "components": [{"SkeletonAnimation": {"skeletonDataAsset": "Anim/Logo", "animationName": "idle", "loop": true,
                                           "timeScale": 2, "color": "#ff000080", "sortingOrder": 3}}]},
    {"name": "Confetti",
     "components": [{"ParticleSystem": {
       "duration": 2, "looping": false, "playOnAwake": false, "startDelay": 0.5,
       "startLifetime": [1, 2], "startSpeed": {"min": 1, "max": 3}, "startSize": 0.2,
       "startColor": "#00ff00", "colorOverLifetime": true, "endColor": "#00ff0000", "endSizeScale": 0.5,
       "gravityModifier": 0.5, "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}, {"time": 1, "count": 5}],
       "maxParticles": 100, "shape": "Circle", "shapeAngle": 10, "shapeRadius": 0.25, "simulationSpace": "World",
       "sprite": "Sprites/FxStar", "sortingLayerName": "Fx", "sortingOrder": -2}}]}
  ]
})";

class AnimTypesTest : public ::testing::Test {
 protected:
  // The type registry is still empty when the library is constructed from it, so registration has
  // to happen before the first Instantiate. The temporary ofstream closes at the end of its
  // statement, which leaves the skeleton file complete on disk before it is loaded.
  void SetUp() override {
    RegisterEngineTypes(registry);
    std::filesystem::create_directories(dir / "anim");
    std::ofstream(dir / "anim/Logo.json") << kSkeleton;
    scene.GetOrAddSystem<SkeletonLibrary>().contentRoot = dir.path();
  }

  // Gives null both when the text does not parse and when the parsed template cannot be
  // instantiated, so callers need only one check. The parsed template stays alive in the local for
  // the whole call.
  GameObject* Instantiate(const std::string& text) {
    auto parsed = library.Parse(text, "fx.json");
    return parsed != nullptr ? library.Instantiate(scene, *parsed) : nullptr;
  }

  test::TempDir dir;
  TypeRegistry registry;
  // Must stay declared after registry, which its constructor takes; members are initialised in
  // declaration order.
  TemplateLibrary library{"/nonexistent", registry};
  Scene scene;
};

TEST_F(AnimTypesTest, TemplateFieldsReachTheComponents) {
  LogCapture log;
  GameObject* root = Instantiate(kTemplate);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

  auto* logo = root->transform().Find("Logo")->gameObject().GetComponent<SkeletonAnimation>();
  ASSERT_NE(logo, nullptr);
  ASSERT_TRUE(logo->isValid()) << "the skeleton was loaded with the fields already set";
  ASSERT_NE(logo->state().GetCurrent(0), nullptr);
  EXPECT_EQ(logo->state().GetCurrent(0)->animationName, "idle");
  EXPECT_FLOAT_EQ(logo->timeScale, 2.0f);
  EXPECT_EQ(logo->sortingOrder, 3);
  ASSERT_EQ(logo->DrawList().size(), 1u);
  // The alpha byte 80 in "#ff000080" is 128, so about 0.502. The slot in kSkeleton sets no colour
  // of its own, so the tint alone decides the result.
  EXPECT_NEAR(logo->DrawList()[0].color.a, 128.0f / 255.0f, 1e-6f) << "the tint reaches the slots";

  auto* fx = root->transform().Find("Confetti")->gameObject().GetComponent<ParticleSystem>();
  ASSERT_NE(fx, nullptr);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_FLOAT_EQ(fx->startLifetime.min, 1.0f);
  EXPECT_FLOAT_EQ(fx->startLifetime.max, 2.0f);
  EXPECT_FLOAT_EQ(fx->startSpeed.max, 3.0f);
  EXPECT_FLOAT_EQ(fx->startSize.min, 0.2f);
  EXPECT_FLOAT_EQ(fx->startSize.max, 0.2f) << "one number is that value every time";
  ASSERT_EQ(fx->bursts.size(), 2u);
  EXPECT_EQ(fx->bursts[1].count, 5);
  EXPECT_FLOAT_EQ(fx->bursts[1].time, 1.0f);
  EXPECT_EQ(fx->shape, ParticleShape::Circle);
  EXPECT_EQ(fx->simulationSpace, SimulationSpace::World);
  EXPECT_EQ(fx->sprite, "Sprites/FxStar");
  EXPECT_EQ(fx->sortingLayerName, "Fx");
  EXPECT_EQ(fx->sortingOrder, -2);

  // 36 frames are 0.6 s, which is 0.1 s past the 0.5 s delay. The burst at time 0 has fired, the
  // one at 1 s has not, and lifetimes of at least 1 s mean that none of the 30 has died.
  fx->Play();
  for (int i = 0; i < 36; ++i) scene.Frame(1.0f / 60.0f);  // past the start delay
  EXPECT_EQ(fx->particleCount(), 30) << "the first burst, and no rate";
}

// One broken component; name becomes part of the gtest test name, so it must be unique and
// alphanumeric.
struct BadValue {
  const char* name;
  const char* component;
  const char* field;  // what the error line names
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// BadValue's namespace.
std::ostream& operator<<(std::ostream& out, const BadValue& v) { return out << v.component; }

class AnimBadValueTest : public AnimTypesTest, public ::testing::WithParamInterface<BadValue> {};

// The quotes around the field name make the match exact: the burst case must report
// "bursts[0].count", index included, and not just "bursts". An object count of zero shows that a
// failed instantiation leaves no half-built object behind.
TEST_P(AnimBadValueTest, IsOneErrorNamingTheField) {
  LogCapture log;
  EXPECT_EQ(Instantiate(std::string(R"({"name": "X", "components": [)") + GetParam().component + "]}"), nullptr);
  // Fatal on purpose: the next check prints Lines()[0], which needs at least one captured line.
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(std::string("field \"") + GetParam().field + "\"")) << log.Lines()[0].text;
  EXPECT_EQ(scene.objectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AnimBadValueTest,
    ::testing::Values(BadValue{"RangeBackwards", R"({"ParticleSystem": {"startLifetime": [2, 1]}})", "startLifetime"},
                      BadValue{"RangeOfThree", R"({"ParticleSystem": {"startSpeed": [1, 2, 3]}})", "startSpeed"},
                      BadValue{"UnknownShape", R"({"ParticleSystem": {"shape": "Square"}})", "shape"},
                      BadValue{"BurstCount", R"({"ParticleSystem": {"bursts": [{"time": 0, "count": "many"}]}})",
                               "bursts[0].count"},
                      BadValue{"SkeletonTint", R"({"SkeletonAnimation": {"color": "red"}})", "color"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt
