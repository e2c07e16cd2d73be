// What instantiation does to the lifecycle: the whole tree exists before Awake/OnEnable run over
// it in tree order, Start waits for the next frame, inactive parts wait for their activation;
// and where the new tree goes (parent, pose, tag, layer).
#include <gtest/gtest.h>

#include "content_test_support.h"

namespace vt::test {
namespace {

// Instantiates small trees and compares the journal, which Recorder components fill with
// "label:Event" entries, against the expected calls in order. WriteTree supplies the tree that the
// fixture's tests share, and its flag decides whether branch B starts active. The journal
// accumulates, so a test clears it before the step whose calls it wants to see alone. The last
// test leaves the journal aside and checks where a tree lands and what tag and layer its objects
// get.
constexpr float kFrame = 1.0f / 60.0f;

// Adds only the shared tree to ContentTest; it holds six recorders, and the expected journals and
// the count of 12 further down depend on that number.
class ContentLifecycleTest : public ContentTest {
 protected:
  // Root with children A (two recorders, and A1 from a prefab) and B (with B1); all record.
  void WriteTree(bool bActive) {
    // A1 comes from a separate prefab so that the order checks also cover included objects.
    Write("prefabs/Leaf.json", R"({"name": "A1", "components": [{"Recorder": {"label": "a1"}}]})");
    // The text is assembled around the flag. Only B gets an "active" key; B1 never has one and
    // stays active in itself even when B is off.
    Write("levels/Level_1.json", std::string(R"({"name": "Root", "components": [{"Recorder": {"label": "root"}}],
      "children": [
        {"name": "A", "components": [{"Recorder": {"label": "a"}}, {"Recorder": {"label": "a-second"}}],
         "children": [{"prefab": "Prefabs/Leaf"}]},
        {"name": "B", "active": )") + (bActive ? "true" : "false") + R"(,
         "components": [{"Recorder": {"label": "b"}}],
         "children": [{"name": "B1", "components": [{"Recorder": {"label": "b1"}}]}]}]})");
  }
};

// Awake and OnEnable come in pairs per component, not as one pass each, and the walk is depth
// first: A's components, then A1 below it, then B.
TEST_F(ContentLifecycleTest, AwakeAndEnableRunInTreeOrderAndStartOnTheNextFrame) {
  WriteTree(true);
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(journal(), (std::vector<std::string>{"root:Awake", "root:OnEnable", "a:Awake", "a:OnEnable",
                                                 "a-second:Awake", "a-second:OnEnable", "a1:Awake", "a1:OnEnable",
                                                 "b:Awake", "b:OnEnable", "b1:Awake", "b1:OnEnable"}));
  // Without this the frame's Start entries would be compared together with the twelve entries
  // above.
  journal().clear();
  scene.Frame(kFrame);
  EXPECT_EQ(journal(), (std::vector<std::string>{"root:Start", "a:Start", "a-second:Start", "a1:Start", "b:Start",
                                                 "b1:Start"}));
}

TEST_F(ContentLifecycleTest, AnInactiveSubtreeWaitsForItsActivation) {
  WriteTree(false);
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(journal(), (std::vector<std::string>{"root:Awake", "root:OnEnable", "a:Awake", "a:OnEnable",
                                                 "a-second:Awake", "a-second:OnEnable", "a1:Awake", "a1:OnEnable"}));
  // Inactivity is not copied down: B is off by its own flag, while B1 keeps its own flag on and is
  // merely held back by its parent.
  GameObject& b = root->transform().Find("B")->gameObject();
  EXPECT_FALSE(b.activeSelf());
  EXPECT_TRUE(root->transform().Find("B/B1")->gameObject().activeSelf());
  // Lets the active part run its pending Start calls first; they are then cleared so that the
  // journal shows only what activating B causes.
  scene.Frame(kFrame);
  journal().clear();
  b.SetActive(true);
  // Awake and OnEnable run inside SetActive itself, with no frame in between, and Start is not
  // among them.
  EXPECT_EQ(journal(), (std::vector<std::string>{"b:Awake", "b:OnEnable", "b1:Awake", "b1:OnEnable"}));
}

TEST_F(ContentLifecycleTest, UnderAnInactiveParentNothingRunsUntilItIsActivated) {
  WriteTree(true);
  GameObject& holder = scene.CreateObject("Holder");
  holder.SetActive(false);
  GameObject* root = library.Instantiate(scene, "Levels/Level_1", &holder.transform());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->transform().parent(), &holder.transform());
  // A whole frame passes while the holder is off, and not even Start may run.
  scene.Frame(kFrame);
  EXPECT_TRUE(journal().empty());
  holder.SetActive(true);
  EXPECT_EQ(journal().front(), "root:Awake");
  // Six recorders, each with one Awake and one OnEnable.
  EXPECT_EQ(journal().size(), 12u);
}

// Two switches combined: the inactive root delays everything, and once it is activated the
// component's own switch suppresses only its OnEnable.
TEST_F(ContentTest, AnInactiveRootAndADisabledComponent) {
  Write("levels/Level_1.json", R"({"name": "Root", "active": false, "components": [
      {"type": "Recorder", "fields": {"label": "off"}, "enabled": false}, {"Recorder": {"label": "on"}}]})");
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(journal().empty());
  root->SetActive(true);
  // A disabled component is awoken with its object but not enabled.
  EXPECT_EQ(journal(), (std::vector<std::string>{"off:Awake", "on:Awake", "on:OnEnable"}));
}

// The parent sits at x = 10 so that local and world positions differ: the root keeps its written
// (1, 2, 3) locally and ends up at (11, 2, 3) in the world.
TEST_F(ContentTest, ObjectDataAndPlacementUnderAParent) {
  Write("levels/Level_1.json", R"({"name": "Level_7", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 3],
      "children": [{"name": "Trap", "tag": "BoxLose", "layer": "Trap", "position": {"x": 1, "y": 0}},
                   {"name": "Plain"}]})");
  GameObject& parent = scene.CreateObject("LevelParent");
  parent.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  GameObject* root = library.Instantiate(scene, "Levels/Level_1", &parent.transform());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Level_7");
  EXPECT_EQ(root->transform().localPosition(), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(root->transform().position(), Vec3(11.0f, 2.0f, 3.0f));
  // Two numbers set x and y, and z is filled with 1; a 0 would flatten the object.
  EXPECT_EQ(root->transform().localScale(), Vec3(2.0f, 3.0f, 1.0f));
  GameObject& trap = root->transform().Find("Trap")->gameObject();
  EXPECT_EQ(trap.tag(), "BoxLose");
  EXPECT_EQ(trap.layerName(), "Trap");
  EXPECT_EQ(trap.layer(), scene.NameToLayer("Trap"));
  // Rotated 90 degrees about z and scaled by 2 in x: local (1, 0) lands at (0, 2) from the root.
  Vec3 world = trap.transform().position();
  // The root is at (11, 2) and the rotated, scaled offset is (0, 2), which gives (11, 4).
  EXPECT_NEAR(world.x, 11.0f, 1e-4f);
  EXPECT_NEAR(world.y, 4.0f, 1e-4f);
  GameObject& plain = root->transform().Find("Plain")->gameObject();
  // An object that names neither tag nor layer gets "Untagged" and layer 0, and nothing is
  // inherited from the parent or the sibling.
  EXPECT_EQ(plain.tag(), "Untagged");
  EXPECT_EQ(plain.layer(), 0);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace vt::test
