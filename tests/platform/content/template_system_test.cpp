// Game code reaches the app's library through the scene's TemplateSystem, also from inside a
// lifecycle callback of an object that is being activated.
#include <gtest/gtest.h>

#include "content_test_support.h"
#include "platform/content/template_system.h"

namespace vt::test {
namespace {

// Instantiates `resource` under its own object when it wakes up.
class Spawner : public Component {
 public:
  std::string resource;
  void Awake() override {
    // Passing this transform as the parent puts the new object under the one that is waking, which
    // is why the tree later has a Spawn/Leaf path. The spawned object's own Awake and OnEnable run
    // before this call returns.
    GameObject* spawned = scene().GetOrAddSystem<TemplateSystem>().Instantiate(resource, &transform());
    scene().GetOrAddSystem<Journal>().lines.push_back(spawned != nullptr ? "spawned " + spawned->name() : "failed");
  }
};

class ContentTemplateSystemTest : public ContentTest {
 protected:
  ContentTemplateSystemTest() {
    // The component type must be registered before a template names it, and the resource field
    // must already be filled from the JSON when Awake reads it.
    registry.Register<Spawner>("Spawner").Field("resource", &Spawner::resource);
    Write("prefabs/Leaf.json", R"({"name": "Leaf", "components": [{"Recorder": {"label": "leaf"}}]})");
  }
};

TEST_F(ContentTemplateSystemTest, InstantiatesThroughTheAttachedLibraryEvenFromAwake) {
  scene.GetOrAddSystem<TemplateSystem>().Attach(&library);
  Write("levels/Level_1.json", R"({"name": "Level", "components": [{"Recorder": {"label": "level"}}],
      "children": [{"name": "Spawn", "components": [{"Spawner": {"resource": "Prefabs/Leaf"}}]},
                   {"name": "After", "components": [{"Recorder": {"label": "after"}}]}]})");
  // The path asked for has no extension and a capital L, while the file written is
  // levels/Level_1.json; the lookup has to bridge both.
  GameObject* level = scene.GetOrAddSystem<TemplateSystem>().Instantiate("Levels/Level_1");
  ASSERT_NE(level, nullptr);
  // The leaf lines fall between level and after: the nested tree wakes completely inside Spawn's
  // Awake, and only then does the outer activation move on to the next sibling.
  EXPECT_EQ(journal(), (std::vector<std::string>{"level:Awake", "level:OnEnable", "leaf:Awake", "leaf:OnEnable",
                                                 "spawned Leaf", "after:Awake", "after:OnEnable"}));
  EXPECT_NE(level->transform().Find("Spawn/Leaf"), nullptr);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ContentTemplateSystemTest, AFailedSpawnInsideAwakeLeavesTheOuterTreeIntact) {
  QuietLog quiet;
  scene.GetOrAddSystem<TemplateSystem>().Attach(&library);
  Write("levels/Level_1.json", R"({"name": "Level", "children": [
      {"name": "Spawn", "components": [{"Spawner": {"resource": "Prefabs/Missing"}}]}]})");
  GameObject* level = scene.GetOrAddSystem<TemplateSystem>().Instantiate("Levels/Level_1");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(journal(), (std::vector<std::string>{"failed"}));
  // Level and Spawn are the two objects; the failed spawn must leave no half-built third one.
  EXPECT_EQ(scene.objectCount(), 2u);
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ContentTemplateSystemTest, WithoutALibraryItSaysSoOnce) {
  QuietLog quiet;
  EXPECT_EQ(scene.GetOrAddSystem<TemplateSystem>().Instantiate("Levels/Level_1"), nullptr);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("no template library attached"), std::string::npos);
}

}  // namespace
}  // namespace vt::test
