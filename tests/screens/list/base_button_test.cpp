// BaseButton: a press grows the button and brings it back to its own scale, then runs the
// action; presses during the animation are ignored.
#include <gtest/gtest.h>

#include "list_scene.h"
#include "screens/base_button.h"

namespace vantrel::test {
namespace {

using BaseButtonTest = ListSceneTest;

TEST_F(BaseButtonTest, ActsOnceAfterTheAnimationAndKeepsItsScale) {
  BootList();
  vt::GameObject& object = vt::RectTransform::Create(scene, "Button", &ui->transform()).gameObject();
  object.transform().SetLocalScale({1.5f, 0.5f, 1.0f});
  auto& button = object.AddComponent<BaseButton>();
  button.isSound = false;
  int actions = 0;
  button.completedAnimCallback.AddListener([&] { ++actions; });

  button.ButtonClick();
  EXPECT_TRUE(button.isAnimRun);
  Run(2);
  button.ButtonClick();  // ignored: the animation is running
  EXPECT_GT(object.transform().localScale().x, 1.5f);
  EXPECT_EQ(actions, 0);
  Run(2);  // top of the animation passed (0.05 s): on its way back
  EXPECT_EQ(actions, 0);
  RunSeconds(0.1);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(button.isAnimRun);
  const vt::Vec3 s = object.transform().localScale();
  EXPECT_FLOAT_EQ(s.x, 1.5f);
  EXPECT_FLOAT_EQ(s.y, 0.5f);
  EXPECT_FLOAT_EQ(s.z, 1.0f);

  button.ButtonClick();  // idle again: a new press runs again
  RunSeconds(0.15);
  EXPECT_EQ(actions, 2);
}

TEST_F(BaseButtonTest, BoundThroughTheButtonInAPrefab) {
  BootList();
  sound->listMusicMainMenu = sound->listMusicSelectLevel;
  list->OnOpen(false, true);
  // The list's back button carries a BaseButton whose action goes back through the fade.
  vt::Transform* back = list->container->transform().Find("Header/BackButton");
  ASSERT_NE(back, nullptr);
  back->gameObject().GetComponent<vt::Button>()->Press();
  EXPECT_TRUE(back->gameObject().GetComponent<BaseButton>()->isAnimRun);
  EXPECT_TRUE(list->showing);
  RunSeconds(0.15 + UIController::kFadeSeconds + 0.05);
  EXPECT_FALSE(list->showing);
  EXPECT_FALSE(list->container->activeSelf());
}

}  // namespace
}  // namespace vantrel::test
