// Template-bound UI handlers resolved to calls by name.
#include <gtest/gtest.h>

#include "platform/content/handler_table.h"
#include "platform/core/scene.h"

namespace vt {
namespace {

// Registers member functions under names and checks that a target, a name and a text argument
// resolve to a callable. Menu keeps what its handlers received, and FancyMenu adds nothing, so
// resolving on it has to reach the handlers of its base. The argument is converted while
// resolving: a misfit gives an empty callable, not a call that fails later.
class Menu : public Component {
 public:
  int plays = 0;
  int level = 0;
  void OnPlayButtonClick() { ++plays; }
  void OnClickSelectLevel(int n) { level = n; }
};
class FancyMenu : public Menu {};

TEST(HandlerTableTest, ResolvesOnComponentsObjectsAndBaseTypes) {
  HandlerTable table;
  table.Add<Menu>("OnPlayButtonClick", &Menu::OnPlayButtonClick);
  table.Add<Menu, int>("OnClickSelectLevel", &Menu::OnClickSelectLevel);
  Scene scene;
  GameObject& go = scene.CreateObject("Menu");
  FancyMenu& menu = go.AddComponent<FancyMenu>();

  auto play = table.Resolve(menu, "OnPlayButtonClick", "");
  ASSERT_TRUE(play);
  play();
  // The object itself is the target here, and the table has to find the component on it; both
  // calls hit the same menu, so plays reaches 2.
  auto viaObject = table.Resolve(go, "OnPlayButtonClick", "");
  ASSERT_TRUE(viaObject);
  viaObject();
  EXPECT_EQ(menu.plays, 2);

  auto select = table.Resolve(menu, "OnClickSelectLevel", "42");
  ASSERT_TRUE(select);
  select();
  EXPECT_EQ(menu.level, 42);
  EXPECT_FALSE(table.Resolve(menu, "OnClickSelectLevel", "forty"));  // argument does not fit
  EXPECT_FALSE(table.Resolve(menu, "NoSuchMethod", ""));

  // SetActive was never added to this table, so it must be available for objects without
  // registration.
  auto hide = table.Resolve(go, "SetActive", "false");
  ASSERT_TRUE(hide);
  hide();
  EXPECT_FALSE(go.activeSelf());
}

TEST(HandlerTableTest, CallOutlivingItsTargetDoesNothing) {
  HandlerTable table;
  table.Add<Menu>("OnPlayButtonClick", &Menu::OnPlayButtonClick);
  Scene scene;
  GameObject& go = scene.CreateObject("Menu");
  auto call = table.Resolve(go.AddComponent<Menu>(), "OnPlayButtonClick", "");
  // The callable is still held when its target goes away, so it must check the target at call time
  // instead of using a stored pointer.
  scene.DestroyImmediate(go);
  call();  // no crash under ASan
  SUCCEED();
}

}  // namespace
}  // namespace vt
