// Templates named as data (TemplateAsset) and required fields: a template field naming another
// template is checked when the holder loads and instantiates copies at run time; a field
// registered as required must be set, not null and not an empty list.
#include <gtest/gtest.h>

#include <string>

#include "content_test_support.h"
#include "platform/content/template_asset.h"
#include "platform/content/template_system.h"

namespace vt::test {
namespace {

class Spawner : public Component {
 public:
  TemplateAsset ball;
  Ref<GameObject> partner;
  std::vector<Ref<GameObject>> listObj;
};

// Connects the scene to the fixture's library through TemplateSystem, so a TemplateAsset can later
// be instantiated with just a scene and a parent.
class TemplateAssetTest : public ContentTest {
 protected:
  TemplateAssetTest() {
    registry.Register<Spawner>("Spawner")
        .Field("ball", &Spawner::ball)
        .Field("partner", &Spawner::partner)
        .Field("listObj", &Spawner::listObj)
        .Required("ball")
        .Required("partner")
        .Required("listObj");
    // The Recorder makes each copy of Ball leave "ball:Awake" in the journal, which is how the
    // run-time test counts copies.
    Write("prefabs/Ball.json", R"({"name": "Ball", "components": [{"Recorder": {"label": "ball"}}]})");
    scene.GetOrAddSystem<TemplateSystem>().Attach(&library);
  }
  // Runs before the base fixture's members are destroyed, so the scene's system does not keep a
  // pointer to a library that is gone.
  ~TemplateAssetTest() override { scene.GetOrAddSystem<TemplateSystem>().Attach(nullptr); }

  // Takes the Spawner's fields as a complete JSON object and puts them on Machine. Its sibling
  // Other has the id "other", so "#other" is a valid reference for partner and listObj.
  GameObject* Load(const std::string& fields) {
    Write("levels/Level_7.json", R"({"name": "Level_7", "children": [{"name": "Other", "id": "other"},
        {"name": "Machine", "components": [{"Spawner": )" + fields + "}]}]}");
    return library.Instantiate(scene, "Levels/Level_7");
  }
};

TEST_F(TemplateAssetTest, ANamedTemplateIsInstantiatedUnderAParentAtRunTime) {
  GameObject* level = Load(R"({"ball": "Prefabs/Ball", "partner": "#other", "listObj": ["#other"]})");
  ASSERT_NE(level, nullptr) << (Errors().empty() ? "" : Errors()[0]);
  auto* spawner = level->transform().Find("Machine")->gameObject().GetComponent<Spawner>();
  EXPECT_EQ(spawner->ball.path(), "Prefabs/Ball");
  for (int i = 0; i < 2; ++i) {
    // The path was only checked when the level loaded; the objects are made here, as children of
    // the Spawner's own transform.
    GameObject* ball = spawner->ball.Instantiate(scene, &spawner->transform());
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->transform().parent(), &spawner->transform());
  }
  EXPECT_EQ(spawner->transform().childCount(), 2);
  // Exactly 2 means that both copies woke and that loading the level did not create a Ball of its
  // own.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "ball:Awake"), 2);
}

// The field is the bare name; the test adds the quotes around it. The problem is any part of the
// message that follows.
struct BadCase {
  const char* name;
  const char* fields;
  const char* field;
  const char* problem;
};

class TemplateAssetRefused : public TemplateAssetTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(TemplateAssetRefused, OneErrorLineNamingTheFileAndTheField) {
  QuietLog quiet;
  EXPECT_EQ(Load(GetParam().fields), nullptr);
  // ASSERT, because Errors()[0] is read next.
  ASSERT_EQ(Errors().size(), 1u);
  const std::string line = Errors()[0];
  EXPECT_NE(line.find(File("levels/Level_7.json")), std::string::npos) << line;
  EXPECT_NE(line.find(std::string("field \"") + GetParam().field + "\""), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().problem), std::string::npos) << line;
  EXPECT_EQ(scene.objectCount(), 0u);
}

// Each case spoils a single field and keeps the other two valid, so the one error can be pinned to
// that field. A malformed path such as "../Ball" is reported like a missing template, and a
// required field fails in the same way whether it is left out, null or an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateAssetRefused,
    ::testing::Values(BadCase{"NoSuchTemplate", R"({"ball": "Prefabs/Nope", "partner": "#other", "listObj": ["#other"]})", "ball", "no template"},
                      BadCase{"MalformedPath", R"({"ball": "../Ball", "partner": "#other", "listObj": ["#other"]})", "ball", "no template"},
                      BadCase{"NotAString", R"({"ball": 3, "partner": "#other", "listObj": ["#other"]})", "ball", "resource path"},
                      BadCase{"RequiredLeftOut", R"({"partner": "#other", "listObj": ["#other"]})", "ball", "required"},
                      BadCase{"RequiredNull", R"({"ball": "Prefabs/Ball", "partner": null, "listObj": ["#other"]})", "partner", "required"},
                      BadCase{"RequiredListEmpty", R"({"ball": "Prefabs/Ball", "partner": "#other", "listObj": []})", "listObj", "required"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });


}  // namespace
}  // namespace vt::test
