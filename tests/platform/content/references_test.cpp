// References inside a template: by id, by id and relative path, by path from the root; to
// objects, to components and transforms; inside lists and lists of structs; scoped per prefab
// inclusion; and private to each instantiated copy.
#include <gtest/gtest.h>

#include "content_test_support.h"

namespace vt::test {
namespace {

// A level with two hooks, each with a linked point, and a linker at the root.
constexpr const char* kLevel = R"({
  "name": "Level_1", "id": "level",
  "components": [{"Linker": {
      "target": "#hookA",
      "point": "#hookB/Point",
      "where": "path:HookA/Point",
      "any": "#hookA",
      "listObj": ["#hookA", "path:HookB", null, "path:"],
      "listPair": [{"linkedPoint1": "#pointA", "linkedPoint2": "path:HookB/Point"},
                   {"linkedPoint1": "path:HookB/Point"}]}}],
  "children": [
    {"name": "HookA", "id": "hookA",
     "children": [{"name": "Point", "id": "pointA", "components": [{"Point": {"linkedPointType": "Static"}}]}]},
    {"name": "HookB", "id": "hookB",
     "children": [{"name": "Point", "components": [{"Point": {"linkedPointType": "Dynamic"}}]}]}
  ]
})";

// The expected objects are found by walking the finished tree by name, independently of the ids,
// and are then compared with what each reference points to. The linker sits on the root, so its
// targets come later in the tree and cannot be resolved while the root itself is being built.
TEST_F(ContentTest, ReferencesResolveToObjectsComponentsAndTransformsOfTheTree) {
  Write("levels/Level_1.json", kLevel);
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr) << (Errors().empty() ? std::string() : Errors().front());
  // Find takes a path relative to the transform it is called on, so these paths do not mention the
  // root's name.
  GameObject* hookA = &root->transform().Find("HookA")->gameObject();
  GameObject* pointA = &root->transform().Find("HookA/Point")->gameObject();
  GameObject* pointB = &root->transform().Find("HookB/Point")->gameObject();
  auto* linker = root->GetComponent<Linker>();

  EXPECT_EQ(linker->target.Get(), hookA);
  // "#hookB/Point" goes to the object with that id and then down to its child called Point. It
  // names an object; the type of the reference decides that the Point component is taken from it.
  EXPECT_EQ(linker->point.Get(), pointB->GetComponent<Point>());
  // The same kind of path, but this reference is to a transform, so it gets the object's transform
  // and not its Point.
  EXPECT_EQ(linker->where.Get(), &pointA->transform());
  EXPECT_EQ(linker->any.Get(), &hookA->transform());  // the first component of the object
  ASSERT_EQ(linker->listObj.size(), 4u);
  EXPECT_EQ(linker->listObj[0].Get(), hookA);
  EXPECT_EQ(linker->listObj[1].Get(), &root->transform().Find("HookB")->gameObject());
  // A null keeps its place in the list as an empty reference, which is why the size is 4 and the
  // next entry is still at index 3.
  EXPECT_FALSE(linker->listObj[2].IsValid());
  // "path:" with nothing after it means the root itself.
  EXPECT_EQ(linker->listObj[3].Get(), root);
  ASSERT_EQ(linker->listPair.size(), 2u);
  EXPECT_EQ(linker->listPair[0].linkedPoint1.Get(), pointA->GetComponent<Point>());
  EXPECT_EQ(linker->listPair[0].linkedPoint2.Get(), pointB->GetComponent<Point>());
  EXPECT_EQ(linker->listPair[1].linkedPoint1.Get(), pointB->GetComponent<Point>());
  // The second pair leaves this member out; it stays empty, and the check of Errors() below shows
  // that this is not reported.
  EXPECT_FALSE(linker->listPair[1].linkedPoint2.IsValid());
  EXPECT_TRUE(Errors().empty());
}

// Both copies come from the same cached template, so targets have to be resolved for each copy and
// cannot be stored in the template.
TEST_F(ContentTest, EachInstanceGetsItsOwnTargets) {
  Write("levels/Level_1.json", kLevel);
  GameObject* first = library.Instantiate(scene, "Levels/Level_1");
  GameObject* second = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  // Each target must lie below its own root; a reference leading into the other copy would fail
  // for one of the two.
  for (GameObject* root : {first, second}) {
    auto* linker = root->GetComponent<Linker>();
    EXPECT_TRUE(linker->target->transform().IsChildOf(root->transform()));
    EXPECT_TRUE(linker->point->transform().IsChildOf(root->transform()));
    EXPECT_TRUE(linker->listPair[0].linkedPoint1->transform().IsChildOf(root->transform()));
  }
  // The copies are independent: destroying one leaves the other's references intact.
  scene.DestroyImmediate(*first);
  auto* linker = second->GetComponent<Linker>();
  // If the second copy pointed into the first, these references would have lost their targets with
  // it.
  EXPECT_TRUE(linker->target.IsValid());
  EXPECT_TRUE(linker->listPair[0].linkedPoint2.IsValid());
}

// The recorder is on the root and its peer is a child, created later. The "sees Late" entry comes
// between Awake and OnEnable, so the reference was already usable inside Awake.
TEST_F(ContentTest, ReferencesAreWrittenBeforeAnyAwake) {
  Write("levels/Level_1.json", R"({"name": "Root", "components": [{"Recorder": {"label": "root", "peer": "#late"}}],
      "children": [{"name": "Late", "id": "late"}]})");
  ASSERT_NE(library.Instantiate(scene, "Levels/Level_1"), nullptr);
  EXPECT_EQ(journal(), (std::vector<std::string>{"root:Awake", "root:Awake sees Late", "root:OnEnable"}));
}

// A prefab with an internal reference; the level includes it twice and points into both.
TEST_F(ContentTest, IdsAreScopedPerFileAndPrefabInstancesAreReachedThroughTheirOwnId) {
  // The prefab calls its root "self" and a child "point". Including it twice brings both ids in
  // twice, which must not count as a clash.
  Write("prefabs/Hook.json", R"({"name": "Hook", "id": "self",
      "components": [{"Linker": {"target": "#self", "point": "#point"}}],
      "children": [{"name": "Point", "id": "point", "components": [{"Point": {}}]}]})");
  // The level reuses the id "point" for its own root on purpose, and gives each inclusion an id of
  // its own.
  Write("levels/Level_1.json", R"({"name": "Level", "id": "point",
      "components": [{"Linker": {"target": "#point", "listPair": [{"linkedPoint1": "#left/Point", "linkedPoint2": "#right/Point"}]}}],
      "children": [
        {"prefab": "Prefabs/Hook", "id": "left", "overrides": {"name": "Left"}},
        {"prefab": "Prefabs/Hook", "id": "right", "overrides": {"name": "Right"}}]})");
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr) << (Errors().empty() ? std::string() : Errors().front());
  GameObject* left = &root->transform().Find("Left")->gameObject();
  GameObject* right = &root->transform().Find("Right")->gameObject();
  // The level's "#point" is its own root, not the prefab's point of the same id.
  EXPECT_EQ(root->GetComponent<Linker>()->target.Get(), root);
  // at() throws on an empty list, so a missing pair ends as a test failure instead of undefined
  // access.
  auto& pair = root->GetComponent<Linker>()->listPair.at(0);
  // "#left/Point" enters through the id given at the inclusion and continues by object name; the
  // prefab's inner ids are not used from outside.
  EXPECT_EQ(pair.linkedPoint1.Get(), left->transform().Find("Point")->gameObject().GetComponent<Point>());
  EXPECT_EQ(pair.linkedPoint2.Get(), right->transform().Find("Point")->gameObject().GetComponent<Point>());
  for (GameObject* hook : {left, right}) {
    auto* linker = hook->GetComponent<Linker>();
    // Inside the prefab the same object is still reached as "#self", although the level knows it
    // as "left" or "right", and each copy must find itself and not its sibling.
    EXPECT_EQ(linker->target.Get(), hook);
    EXPECT_EQ(linker->point.Get(), hook->transform().Find("Point")->gameObject().GetComponent<Point>());
  }
}

// Item carries a Transform, a Point and a HeavyItem, in that order. Two references name the same
// id and must pick different components from it, according to their own type.
TEST_F(ContentTest, ComponentReferenceMatchesDerivedTypesAndComponentMeansTheFirst) {
  Write("levels/Level_1.json", R"({"name": "Root", "components": [{"Linker": {"item": "#item", "any": "#item"}}],
      "children": [{"name": "Item", "id": "item", "components": [{"Point": {}}, {"HeavyItem": {}}]}]})");
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr);
  GameObject& item = root->transform().Find("Item")->gameObject();
  auto* linker = root->GetComponent<Linker>();
  // The Transform and the Point come first but do not fit this reference, so the search has to go
  // on to the HeavyItem.
  EXPECT_EQ(linker->item.Get(), item.GetComponent<HeavyItem>());
  EXPECT_EQ(linker->any.Get(), &item.transform());  // Ref<Component>: the first component, the Transform
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace vt::test
