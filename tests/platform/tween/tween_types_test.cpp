// Preset tweens written in a template play as their fields say; a bad easing, type or loop
// kind is one error naming the field.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/content/template_library.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "platform/tween/tween_preset.h"

namespace vt {
namespace {

// Feeds template text through the same parse and instantiate steps for good and bad presets. The
// fixture registers the engine types first, because the library uses that registry to understand
// component fields. A good template must yield presets whose fields and motion match the text,
// while a bad value must yield no object, a single error naming the field and an empty scene.
constexpr float kStep = 0.25f;  // quarter-second frames keep the sums exact

class TweenTypesTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterEngineTypes(registry); }

  // Returns null if the text does not parse, so callers test one pointer for failure. The file
  // name is just a label, as the text is passed in directly.
  GameObject* Instantiate(const std::string& text) {
    auto parsed = library.Parse(text, "button.json");
    return parsed != nullptr ? library.Instantiate(scene, *parsed) : nullptr;
  }

  // Declared before the library because members are constructed in this order and the library's
  // constructor takes the registry.
  TypeRegistry registry;
  TemplateLibrary library{"/nonexistent", registry};
  Scene scene;
};

TEST_F(TweenTypesTest, PresetPlaysAsWritten) {
  GameObject* root = Instantiate(R"({"name": "Button", "children": [
    {"name": "Icon", "position": [1, 0],
     "components": [
       {"TweenPreset": {"type": "LocalMoveX", "endFloat": 2, "duration": 1, "delay": 0.25, "ease": "linear",
                        "loops": 2, "loopType": "Yoyo", "id": "In", "relative": true, "rotateMode": "Euler"}},
       {"TweenPreset": {"type": "Scale", "endValue": [2, 2, 1], "ease": "out-back", "id": "Out", "autoplay": false,
                        "snapping": true, "ignoreTimeScale": true, "loops": -1, "loopType": "Incremental"}}
     ]}]})");
  ASSERT_NE(root, nullptr);
  GameObject& icon = root->transform().Find("Icon")->gameObject();
  // The checks by index rely on the components coming back in the order the template lists them.
  const auto presets = icon.GetComponents<TweenPreset>();
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0]->type, TweenPresetType::LocalMoveX);
  EXPECT_EQ(presets[0]->loopType, LoopType::Yoyo);
  EXPECT_EQ(presets[0]->rotateMode, RotateMode::Euler);
  EXPECT_EQ(presets[1]->ease, "out-back");
  EXPECT_EQ(presets[1]->loops, -1);
  EXPECT_EQ(presets[1]->loopType, LoopType::Incremental);
  EXPECT_FALSE(presets[1]->autoplay);
  EXPECT_TRUE(presets[1]->snapping);

  // The first frame starts it and counts; 0.75 s minus the 0.25 s delay is half the first loop.
  for (int i = 0; i < 3; ++i) scene.Frame(kStep);
  // The relative end is 1 + 2 = 3, so half of the first loop puts x at 2. The second loop returns
  // it to the start, 1.
  EXPECT_NEAR(icon.transform().localPosition().x, 2.0f, 1e-4f);
  for (int i = 0; i < 2; ++i) scene.Frame(kStep);  // the end of loop 1
  EXPECT_NEAR(icon.transform().localPosition().x, 3.0f, 1e-4f);
  for (int i = 0; i < 4; ++i) scene.Frame(kStep);  // loop 2 plays back
  EXPECT_NEAR(icon.transform().localPosition().x, 1.0f, 1e-4f);
  EXPECT_EQ(icon.transform().localScale(), Vec3(1.0f, 1.0f, 1.0f)) << "no autoplay";
}

// One faulty preset: name becomes the test's suffix and fields is the JSON object put into the
// template.
struct BadValue {
  const char* name;
  const char* fields;
  const char* field;  // what the error line names
};

// Lets a failing test print the JSON instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadValue& v) { return out << v.fields; }

// The base fixture is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TweenBadValueTest : public TweenTypesTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(TweenBadValueTest, IsOneErrorNamingTheField) {
  LogCapture log;
  EXPECT_EQ(Instantiate(std::string(R"({"name": "X", "components": [{"TweenPreset": )") + GetParam().fields + "}]}"),
            nullptr);
  // Stops here on a wrong count, since the message below reads the first captured line.
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(std::string("field \"") + GetParam().field + "\"")) << log.Lines()[0].text;
  // A refused template must not leave a half-built object behind.
  EXPECT_EQ(scene.objectCount(), 0u);
}

// The name function is needed because test names allow only letters, digits and underscores, which
// the JSON text would break.
INSTANTIATE_TEST_SUITE_P(Values, TweenBadValueTest,
                         ::testing::Values(BadValue{"UnknownEase", R"({"ease": "out-wobble"})", "ease"},
                                           BadValue{"EaseNumber", R"({"ease": 3})", "ease"},
                                           BadValue{"UnknownType", R"({"type": "Spin"})", "type"},
                                           BadValue{"UnknownLoopType", R"({"loopType": "PingPong"})", "loopType"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt
