// The drag itself in a real level: what a press, a drag and a release do to the rope and the
// points' looks before any pair is classified, and what the controller ignores.
#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/rope/rope_piece.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "rope_scene.h"

namespace vantrel {
namespace {

using rope_test::RopeScene;

// Drives one rope through the pointer in the Rope_Kinds level and checks the controller's links
// and flags, the rope object, its colour and the points' materials at each stage. The fixture
// gives each test a new scene, so no rope or flag carries over. Each pointer sample also runs a
// frame, so an expectation right after a press or release sees the state that frame left.
class RopeDragTest : public ::testing::Test {
 protected:
  // A failed load stops the test before its body, which dereferences s.rope unchecked.
  void SetUp() override { ASSERT_TRUE(s.Load("Rope_Kinds")); }

  // Materials are compared by address, so a copy with the same look would not match.
  const vt::Material* highlight() const { return s.rope->spritesHighlight.get(); }
  const vt::Material* normal() const { return s.rope->spritesDefault.get(); }
  vt::Color RopeColor() const { return s.rope->ropeInit->GetComponent<vt::Renderer>()->material->color; }

  RopeScene s;
};

TEST_F(RopeDragTest, NoRopeBeforeADragAndItIsDrawnBlack) {
  ASSERT_NE(highlight(), nullptr);
  // Were the two materials the same object, the highlight checks in the other tests would prove
  // nothing.
  ASSERT_NE(highlight(), normal());
  EXPECT_FALSE(s.ropeObject().activeSelf());
  EXPECT_EQ(RopeColor(), vt::Color(0, 0, 0, 1));
}

TEST_F(RopeDragTest, LinkTurnsTheRopeCyanAndHighlightsBothPoints) {
  s.Press(s.Where("AS"));
  EXPECT_TRUE(s.ropeObject().activeSelf());
  EXPECT_EQ(s.front().transform().position().xy(), s.Where("AS"));
  EXPECT_EQ(s.back().transform().position().xy(), s.Where("AS"));
  EXPECT_EQ(RopeScene::MaterialOf(*s.Object("AS")), highlight());
  EXPECT_NE(RopeScene::MaterialOf(*s.Object("AD")), highlight());

  s.DragTo({0.0f, 6.0f});
  EXPECT_NEAR(s.back().transform().position().x, 0.0f, 1e-4f) << "the back end follows the pointer";
  EXPECT_EQ(RopeColor(), vt::Color(0, 0, 0, 1));
  s.DragTo(s.Where("AD"));
  EXPECT_FALSE(s.rope->isCheckedRope) << "the back end is still snapping onto the point";
  // The pointer is still held: the link completes without a release. 0.12 s rounds to 7 frames,
  // about 0.117 s, just past the 0.1 s snap.
  s.Seconds(0.12);
  ASSERT_TRUE(s.rope->isCheckedRope);
  EXPECT_EQ(RopeColor(), vt::Color(0, 1, 1, 1));
  EXPECT_EQ(s.ropeComponent().color(), vt::Color(0, 1, 1, 1)) << "the rope reports the colour it is drawn in";
  EXPECT_EQ(RopeScene::MaterialOf(*s.Object("AS")), highlight());
  EXPECT_EQ(RopeScene::MaterialOf(*s.Object("AD")), highlight());
  EXPECT_NEAR(vt::Vec2::Distance(s.back().transform().position().xy(), s.Where("AD")), 0.0f, 1e-4f);
}

TEST_F(RopeDragTest, ReleaseInEmptySpaceTakesTheRopeBackAfterAHundredthOfASecond) {
  s.Press(s.Where("AS"));
  // The second leg is about 1.98 units long, so at 0.25 per sample it takes 8 frames.
  s.DragThrough({{-1.0f, 6.5f}, {0.5f, 5.2f}});
  ASSERT_FALSE(s.rope->pieceSave.empty());
  s.Release();
  EXPECT_EQ(RopeScene::MaterialOf(*s.Object("AS")), normal()) << "the start point loses its highlight at once";
  EXPECT_TRUE(s.ropeObject().activeSelf()) << "taken back 0.01 s later, not in the release frame";
  // One frame lasts about 0.017 s, longer than the 0.01 s delay.
  s.Frames(1);
  EXPECT_FALSE(s.ropeObject().activeSelf());
  EXPECT_EQ(s.ropeComponent().pieceCount(), 0) << "every piece destroyed";
  EXPECT_EQ(s.back().transform().position(), s.front().transform().position());
  s.Frames(1);
  EXPECT_TRUE(s.rope->pieceSave.empty());
  EXPECT_FALSE(s.rope->isCheckedRope);
  EXPECT_FALSE(s.rope->endLinkedPoint);

  // The player may try again.
  s.Link("AS", {}, "AD");
  EXPECT_TRUE(s.rope->isAnchorRope);
  // A single piece shows that nothing of the abandoned drag is left in the list.
  EXPECT_EQ(s.rope->pieceSave.size(), 1u);
}

TEST_F(RopeDragTest, StartPointIsNeverTheEndPoint) {
  s.Press(s.Where("NS"));
  // The path leaves the start point, returns exactly onto it and moves off again.
  s.DragThrough({{-1.5f, -3.0f}, s.Where("NS"), {-3.1f, -2.9f}});
  EXPECT_FALSE(s.rope->endLinkedPoint);
  s.Release();
  s.Frames(2);
  EXPECT_FALSE(s.rope->isCheckedRope);
  EXPECT_FALSE(s.ropeObject().activeSelf());
  // Taking the rope back leaves the start link set; only the end link stays empty.
  EXPECT_EQ(s.rope->startLinkedPoint.Get(), s.Point("NS"));
}

TEST_F(RopeDragTest, PressBesideEveryPointStartsNothing) {
  s.Press({0.0f, 0.8f});
  // Reaching a point while held is not enough, as the press itself must land on one.
  s.DragTo(s.Where("PD"));
  s.Release();
  s.Frames(2);
  EXPECT_FALSE(s.ropeObject().activeSelf());
  EXPECT_FALSE(s.rope->startLinkedPoint);
  EXPECT_FALSE(s.rope->isCheckedRope);
}

TEST_F(RopeDragTest, PressOverTheUserInterfaceStartsNothing) {
  vt::RectTransform& canvas = vt::RectTransform::Create(s.scene, "Canvas");
  canvas.gameObject().AddComponent<vt::Canvas>();
  vt::RectTransform& panel = vt::RectTransform::Create(s.scene, "Panel", &canvas.transform());
  // Anchors from 0 to 1 with no extra size stretch the panel over the whole canvas, so it covers
  // AS wherever that is on screen.
  panel.anchorMin = {0.0f, 0.0f};
  panel.anchorMax = {1.0f, 1.0f};
  panel.sizeDelta = {0.0f, 0.0f};
  panel.gameObject().AddComponent<vt::Image>();
  s.Frames(1);
  s.Press(s.Where("AS"));
  EXPECT_FALSE(s.ropeObject().activeSelf());
  EXPECT_FALSE(s.rope->startLinkedPoint);
}

TEST_F(RopeDragTest, NothingHappensOnceTheLevelIsDecided) {
  s.level->isLose = true;
  s.Press(s.Where("AS"));
  EXPECT_FALSE(s.ropeObject().activeSelf());
  EXPECT_FALSE(s.rope->startLinkedPoint);
}

TEST_F(RopeDragTest, LinkedControllerStopsListening) {
  s.Link("NS", {}, "ND");
  ASSERT_TRUE(s.rope->isNormalRope);
  s.Press(s.Where("AS"));
  s.DragTo(s.Where("AD"));
  s.Release();
  // 12 frames outlast the 0.1 s snap, so a second link would have shown by now.
  s.Seconds(0.2);
  EXPECT_EQ(s.rope->startLinkedPoint.Get(), s.Point("NS"));
  EXPECT_EQ(s.rope->endLinkedPoint.Get(), s.Point("ND"));
  EXPECT_FALSE(s.rope->isAnchorRope);
}

}  // namespace
}  // namespace vantrel
