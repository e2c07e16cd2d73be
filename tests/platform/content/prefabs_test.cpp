// Prefab inclusion with overrides, nested prefabs, additions to an included prefab, the cache of
// parsed templates and its release, and free-form root data.
#include <gtest/gtest.h>

#include "content_test_support.h"

namespace vt::test {
namespace {

// Includes prefabs in levels and checks the resulting objects, and also checks how long parsed
// templates stay cached. Most tests write this hook to a file, include it from a level or from
// another prefab, instantiate the result and look objects up by path. The hook has four objects,
// nested two levels deep, so overrides and lookups can be tried on the root, on a child and on a
// grandchild. Child counts, component counts and the object count in later tests are derived from
// it.
constexpr const char* kHook = R"({
  "name": "Hook", "tag": "Wall", "position": [1, 1],
  "components": [{"Probe": {"count": 1, "label": "hook"}}],
  "children": [
    {"name": "Point", "tag": "LinkedPoint", "components": [{"Point": {"linkedPointType": "Static"}}]},
    {"name": "Sprite", "children": [{"name": "Glow", "components": [{"Probe": {"count": 5}}]}]}
  ]
})";

// Includes the same prefab twice, once changed and once plain, so that both the effect of the
// overrides and their confinement to one inclusion are visible.
TEST_F(ContentTest, OverridesChangeTheRootItsComponentsAndChildrenByPath) {
  Write("prefabs/Hook.json", kHook);
  Write("levels/Level_1.json", R"({"name": "Level", "children": [
    {"prefab": "Prefabs/Hook", "overrides": {
       "name": "HookLeft", "position": [-2, 3], "rotation": 90, "scale": 2, "tag": "Moved",
       "components": {"Probe": {"label": "left"}},
       "children": {
         "Point": {"components": {"Point": {"linkedPointType": "Dynamic"}}},
         "Sprite/Glow": {"active": false, "name": "Dim", "components": {"Probe": {"count": 6}}}}}},
    {"prefab": "Prefabs/Hook"}
  ]})");
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr) << (Errors().empty() ? std::string() : Errors().front());
  ASSERT_EQ(root->transform().childCount(), 2);

  GameObject& left = root->transform().GetChild(0)->gameObject();
  EXPECT_EQ(left.name(), "HookLeft");
  EXPECT_EQ(left.tag(), "Moved");
  EXPECT_EQ(left.transform().localPosition(), Vec3(-2.0f, 3.0f, 0.0f));
  // A single number as rotation means degrees about z.
  EXPECT_NEAR(left.transform().localRotation().ZDegrees(), 90.0f, 1e-4f);
  // A single number as scale applies to all three axes.
  EXPECT_EQ(left.transform().localScale(), Vec3(2.0f, 2.0f, 2.0f));
  EXPECT_EQ(left.GetComponent<Probe>()->label, "left");
  EXPECT_EQ(left.GetComponent<Probe>()->count, 1);  // fields not overridden stay as the prefab has them
  EXPECT_EQ(left.transform().Find("Point")->gameObject().GetComponent<Point>()->linkedPointType, Mode::Dynamic);
  // The override was addressed as "Sprite/Glow", the name in the prefab, and renames that object
  // in the same step; afterwards only the new path finds it.
  Transform* dim = left.transform().Find("Sprite/Dim");
  ASSERT_NE(dim, nullptr);
  EXPECT_FALSE(dim->gameObject().activeSelf());
  EXPECT_EQ(dim->gameObject().GetComponent<Probe>()->count, 6);

  // The second inclusion is the prefab as written.
  GameObject& plain = root->transform().GetChild(1)->gameObject();
  // Both inclusions come from one prefab file, so applying overrides must not write into the
  // parsed prefab itself, or this copy would show the changes of the first.
  EXPECT_EQ(plain.name(), "Hook");
  EXPECT_EQ(plain.tag(), "Wall");
  EXPECT_EQ(plain.transform().localPosition(), Vec3(1.0f, 1.0f, 0.0f));
  EXPECT_EQ(plain.GetComponent<Probe>()->label, "hook");
  EXPECT_EQ(plain.transform().Find("Point")->gameObject().GetComponent<Point>()->linkedPointType, Mode::Static);
  EXPECT_TRUE(plain.transform().Find("Sprite/Glow")->gameObject().activeSelf());
}

// The level addresses "TopHook/Point", a name that exists only because Wall's own override renamed
// the hook. Inner overrides must therefore be applied before outer paths are looked up.
TEST_F(ContentTest, NestedPrefabsExpandAndOuterOverridesReachInside) {
  Write("prefabs/Hook.json", kHook);
  Write("prefabs/Wall.json", R"({"name": "Wall", "components": [{"Probe": {"label": "wall"}}], "children": [
    {"prefab": "Prefabs/Hook", "overrides": {"name": "TopHook", "position": [0, 5]}},
    {"name": "Brick"}]})");
  Write("levels/Level_1.json", R"({"name": "Level", "children": [
    {"prefab": "Prefabs/Wall", "overrides": {"children": {
       "TopHook/Point": {"components": {"Point": {"linkedPointType": 1}}}}}}]})");
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr) << (Errors().empty() ? std::string() : Errors().front());
  Transform* top = root->transform().Find("Wall/TopHook");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->localPosition(), Vec3(0.0f, 5.0f, 0.0f));
  // The level writes the enum as the number 1, which has to arrive as Dynamic in place of the
  // prefab's Static.
  EXPECT_EQ(top->Find("Point")->gameObject().GetComponent<Point>()->linkedPointType, Mode::Dynamic);
  EXPECT_NE(root->transform().Find("Wall/Brick"), nullptr);
  EXPECT_EQ(root->transform().Find("Wall")->GetChild(0), top);  // sibling order as written
}

// Components and children written beside "prefab" are added to what the prefab has; they replace
// nothing.
TEST_F(ContentTest, AnInclusionMayAddComponentsAndChildren) {
  Write("prefabs/Hook.json", kHook);
  Write("levels/Level_1.json", R"({"name": "Level", "children": [
    {"prefab": "Prefabs/Hook", "components": [{"Point": {"linkedPointType": "Dynamic"}}],
     "children": [{"name": "Extra", "id": "extra"}]}]})");
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr) << (Errors().empty() ? std::string() : Errors().front());
  Transform* hook = root->transform().Find("Hook");
  // The hook's own Point and Sprite plus the added Extra, which goes last, at index 2.
  ASSERT_EQ(hook->childCount(), 3);
  EXPECT_EQ(hook->GetChild(2)->gameObject().name(), "Extra");
  // This is the added component on the hook itself; the child object called Point has its own,
  // which this lookup must not be confused with.
  ASSERT_NE(hook->gameObject().GetComponent<Point>(), nullptr);
  EXPECT_EQ(hook->gameObject().GetComponent<Point>()->linkedPointType, Mode::Dynamic);
  ASSERT_EQ(hook->gameObject().components().size(), 3u);  // Transform, Probe, Point
}

// Goes through Load and the overload taking a parsed template, because the free-form data is read
// from the template and not from the created objects.
TEST_F(ContentTest, TheRootItselfMayBeAPrefab) {
  Write("prefabs/Hook.json", kHook);
  Write("levels/Level_1.json", R"({"prefab": "Prefabs/Hook", "overrides": {"name": "Level_1"}, "solution": {"steps": [1]}})");
  auto parsed = library.Load("Levels/Level_1");
  ASSERT_NE(parsed, nullptr);
  // "solution" stands beside the "prefab" key, so root data must be kept even when the root object
  // comes from another file.
  EXPECT_EQ(parsed->data["solution"]["steps"][0], 1);
  GameObject* root = library.Instantiate(scene, *parsed);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Level_1");
  EXPECT_NE(root->transform().Find("Sprite/Glow"), nullptr);
}

// The order of steps matters: Level_1 stays held through the shared pointer while Level_2 is only
// instantiated, so the first Release treats them differently.
TEST_F(ContentTest, ParsedTemplatesAreCachedUntilReleasedWhenNothingHoldsThem) {
  Write("prefabs/Hook.json", kHook);
  Write("levels/Level_1.json", R"({"name": "Level", "children": [{"prefab": "Prefabs/Hook"}]})");
  Write("levels/Level_2.json", R"({"name": "Level2"})");
  std::shared_ptr<const Template> one = library.Load("Levels/Level_1");
  ASSERT_NE(one, nullptr);
  // Compares pointers: a second Load must return the same parsed template, not an equal one.
  EXPECT_EQ(library.Load("Levels/Level_1"), one);
  ASSERT_NE(library.Instantiate(scene, "Levels/Level_2"), nullptr);
  EXPECT_EQ(library.cachedCount(), 3u);  // both levels and the prefab

  // The level file changes on disk: the cache keeps the parsed one until it is released.
  Write("levels/Level_2.json", R"({"name": "Level2b"})");
  // The new name is on disk already, but the cached parse still wins.
  EXPECT_EQ(library.Instantiate(scene, "Levels/Level_2")->name(), "Level2");
  // The prefab is dropped although Level_1 includes it and is still held, so a held level does not
  // keep the prefabs it uses in the cache.
  EXPECT_EQ(library.Release(), 2u);  // Level_2 and the prefab; Level_1 is still held
  EXPECT_EQ(library.cachedCount(), 1u);
  EXPECT_EQ(library.Load("Levels/Level_1"), one);
  // Level_2 was released, so this reads the file again and sees the new name; it also puts Level_2
  // back into the cache.
  EXPECT_EQ(library.Instantiate(scene, "Levels/Level_2")->name(), "Level2b");
  // Giving up the last outside pointer is what allows the next Release to drop Level_1 as well.
  one.reset();
  library.Release();
  EXPECT_EQ(library.cachedCount(), 0u);
}

TEST_F(ContentTest, TemplatesParsedFromTextUseTheContentFolderForPrefabs) {
  Write("prefabs/Hook.json", kHook);
  auto parsed = library.Parse(R"({"name": "Inline", "children": [{"prefab": "Prefabs/Hook"}]})", "inline");
  ASSERT_NE(parsed, nullptr);
  // The inline root plus the hook's four objects: the count covers objects from included prefabs,
  // already expanded when parsing ends.
  EXPECT_EQ(parsed->objectCount(), 5u);
  GameObject* root = library.Instantiate(scene, *parsed);
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->transform().Find("Hook/Sprite/Glow"), nullptr);
}

// Standard JSON has no comments, so the parser has to be told to accept them; both the line and
// the block form are tried, the latter between two members.
TEST_F(ContentTest, CommentsAreAllowedInTemplateFiles) {
  Write("levels/Level_1.json", R"({
    // a hand-written level
    "name": "Level", /* the root */ "components": [{"Probe": {"count": 3}}]
  })");
  GameObject* root = library.Instantiate(scene, "Levels/Level_1");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<Probe>()->count, 3);
}

}  // namespace
}  // namespace vt::test
