// Dragging the rope across something on the "Trap" layer: a trap ends the drag and is attacked,
// the hit effect plays where the rope crossed and goes away when its animation ends; a box on
// that layer without a Trap only shows the effect.
#include <gtest/gtest.h>

#include "game/pose.h"
#include "rope_scene.h"

namespace vantrel {
namespace {

using rope_test::RopeScene;

class RopeTrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Load("Rope_Trap"));
    s.effect->transform().SetPosition({5.0f, 5.0f, 3.0f});
  }

  RopeScene s;
};

TEST_F(RopeTrapTest, CrossingATrapEndsTheDragAndAttacksIt) {
  s.Press(s.Where("Left1"));
  s.DragTo({-0.6f, 2.0f});
  ASSERT_FALSE(s.effect->gameObject().activeSelf()) << "not crossed yet";
  s.DragTo({0.6f, 2.0f});

  // Attacked: the trap's look changes and its lose picture is stored at once.
  EXPECT_FALSE(s.Object("Before")->activeSelf());
  EXPECT_TRUE(s.Object("After")->activeSelf());
  EXPECT_EQ(s.level->poseLose.Get(), s.Object("SawPose")->GetComponent<Pose>());

  // The effect plays where the rope met the trap's near face, in the plane z = 0.
  ASSERT_TRUE(s.effect->gameObject().activeSelf());
  const vt::Vec3 at = s.effect->transform().position();
  EXPECT_NEAR(at.x, -0.2f, 0.05f);
  EXPECT_NEAR(at.y, 2.0f, 0.05f);
  EXPECT_EQ(at.z, 0.0f);
  auto entry = s.effect->state().GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animationName, "animation");
  EXPECT_FALSE(entry->loop);

  // The drag is over: the back end no longer follows, and the release takes nothing back.
  const vt::Vec3 stopped = s.back().transform().position();
  s.DragTo({1.2f, 2.0f});
  EXPECT_EQ(s.back().transform().position(), stopped);
  s.Release();
  s.Frames(2);
  EXPECT_TRUE(s.ropeObject().activeSelf()) << "the rope stays until the trap hides it";
  EXPECT_EQ(s.back().transform().position(), stopped);

  s.Seconds(0.6);
  EXPECT_FALSE(s.effect->gameObject().activeSelf()) << "hidden when its animation completed";
  EXPECT_FALSE(s.ropeObject().activeSelf()) << "the trap hid the rope";
  EXPECT_FALSE(s.level->isLose);
  s.Seconds(0.5);
  EXPECT_TRUE(s.level->isLose);
  EXPECT_FALSE(s.Object("HideOnHit")->activeSelf());
}

TEST_F(RopeTrapTest, TrapLayerWithoutATrapShowsTheEffectAndTheDragGoesOn) {
  s.Press(s.Where("Left2"));
  s.DragTo({0.6f, -2.0f});
  ASSERT_TRUE(s.effect->gameObject().activeSelf());
  EXPECT_NEAR(s.effect->transform().position().x, -0.2f, 0.05f);
  s.DragTo(s.Where("Right2"));
  s.Seconds(0.12);
  EXPECT_TRUE(s.rope->isCheckedRope) << "the drag was not stopped";
  EXPECT_TRUE(s.rope->isAnchorRope);
  EXPECT_FALSE(s.level->isLose);
}

TEST_F(RopeTrapTest, TrapsAreCheckedOnlyUntilTheFirstHit) {
  s.Press(s.Where("Left2"));
  s.DragTo({0.6f, -2.0f});
  s.Release();
  s.Seconds(0.6);
  ASSERT_FALSE(s.effect->gameObject().activeSelf());
  // A second drag across the real trap: no longer checked.
  s.Press(s.Where("Left1"));
  s.DragTo({0.6f, 2.0f});
  EXPECT_FALSE(s.effect->gameObject().activeSelf());
  EXPECT_TRUE(s.Object("Before")->activeSelf());
  EXPECT_NEAR(s.back().transform().position().x, 0.6f, 1e-4f) << "the drag goes on";
}

}  // namespace
}  // namespace vantrel
