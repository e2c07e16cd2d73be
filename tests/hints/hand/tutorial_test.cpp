// The tutorial hand: it starts 0.25 s after the level's first frame, grows and appears on the
// start point, slides along the drawn path and fades, one pass every 3.5 s for a path of 20
// points; hiding the tutorial stops it at once.
#include <gtest/gtest.h>

#include <vector>

#include "base/section_settings.h"
#include "hints/tutorial.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "support/level_scene.h"

namespace vantrel::test {
namespace {

const vt::Vec3 kStart{-2.0f, -1.0f, 0.0f};
const vt::Vec3 kPathEnd{1.8f, -1.0f, 0.0f};

class TutorialTest : public LevelSceneTest<> {
 protected:
  TutorialTest() {
    SectionSettings::SetBiggestPlayLevel(10);
    Boot();
    Run(1);
    controller->LoadLevel(4);
  }
  vt::GameObject& Hand() { return *LevelChild("Tutorial/Hand"); }
  vt::Vec3 HandPosition() { return Hand().transform().position(); }
  float HandAlpha() { return Hand().GetComponent<vt::SpriteRenderer>()->color.a; }
  Tutorial& Tut() { return *LevelChild("Tutorial")->GetComponent<Tutorial>(); }
  static float Distance(vt::Vec3 a, vt::Vec3 b) { return (a - b).Length(); }
};

TEST_F(TutorialTest, TheLevelFindsItAndStartsIt025SecondsAfterItsFirstFrame) {
  Run(1);  // the level's first frame
  EXPECT_EQ(level()->tutorial.Get(), &Tut());
  EXPECT_FLOAT_EQ(HandAlpha(), 0.0f);
  Run(14);
  EXPECT_FLOAT_EQ(Hand().transform().localScale().x, 1.0f);  // not started yet
  Run(2);
  EXPECT_GT(Hand().transform().localScale().x, 1.0f);  // growing
  EXPECT_LT(Distance(HandPosition(), kStart), 1e-4f);
}

TEST_F(TutorialTest, APassFollowsThePathAndLasts35SecondsFor20Points) {
  ASSERT_EQ(Tut().PathArray().size(), 20u);
  std::vector<uint64_t> starts;  // frames at which the hand jumps back to the start point
  bool reachedEnd = false;
  vt::Vec3 last = HandPosition();
  for (int i = 0; i < 9 * 60; ++i) {
    Run(1);
    const vt::Vec3 now = HandPosition();
    if (Distance(now, kPathEnd) < 1e-3f) reachedEnd = true;
    if (Distance(last, kPathEnd) < 1e-3f && Distance(now, kStart) < 1e-4f) starts.push_back(scene.time().frameCount);
    last = now;
  }
  EXPECT_TRUE(reachedEnd);
  ASSERT_GE(starts.size(), 2u);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_NEAR((starts[i] - starts[i - 1]) * kFrame, 3.5, kFrame * 1.01) << "pass " << i;
  }
}

TEST_F(TutorialTest, TheHandAppearsSlidesAndFades) {
  RunSeconds(0.25 + 2 * kFrame);  // first frame, the delay, the pass's first frame
  RunSeconds(1.0);                // grown and pressed down: fully shown on the start point
  EXPECT_NEAR(HandAlpha(), 1.0f, 0.05f);
  RunSeconds(0.5);  // half way along the path
  const vt::Vec3 mid = HandPosition();
  EXPECT_GT(mid.x, kStart.x + 1.0f);
  EXPECT_LT(mid.x, kPathEnd.x - 1.0f);
  EXPECT_NEAR(mid.y, -1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(HandAlpha(), 1.0f);
  RunSeconds(0.75);  // at the end and faded out
  EXPECT_LT(Distance(HandPosition(), kPathEnd), 1e-3f);
  EXPECT_FLOAT_EQ(HandAlpha(), 0.0f);
  EXPECT_TRUE(Tut().completeCycle);
}

TEST_F(TutorialTest, HidingTheTutorialStopsItAtOnceMidPass) {
  RunSeconds(0.25 + 2 * kFrame + 1.4);  // sliding
  const vt::Vec3 stoppedAt = HandPosition();
  ASSERT_GT(Distance(stoppedAt, kStart), 0.1f);
  level()->HideTutorial();
  EXPECT_FALSE(LevelChild("Tutorial")->activeSelf());
  EXPECT_FALSE(Hand().activeInHierarchy());
  RunSeconds(4.0);
  EXPECT_FALSE(LevelChild("Tutorial")->activeSelf());
  EXPECT_LT(Distance(HandPosition(), stoppedAt), 1e-5f);  // no pass moved it again
  level()->HideTutorial();                                 // already hidden: nothing happens
}

TEST_F(TutorialTest, DisablingTheHandHidesItWhileTheLoopGoesOn) {
  RunSeconds(0.5);
  Tut().DisableHand();
  EXPECT_FALSE(Hand().activeSelf());
  EXPECT_TRUE(LevelChild("Tutorial")->activeSelf());
  Tut().EnableHand();
  EXPECT_TRUE(Hand().activeSelf());
  EXPECT_LT(Distance(HandPosition(), kStart), 1e-4f);  // the new pass begins on the start point
}

TEST(TutorialPathTest, PathArrayGivesWorldPointsOfALocalLine) {
  vt::Scene scene;
  vt::GameObject& lineObject = scene.CreateObject("Path");
  lineObject.transform().SetPosition({1.0f, 2.0f, 0.0f});
  auto& line = lineObject.AddComponent<vt::LineRenderer>();
  line.useWorldSpace = false;
  line.positions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
  auto& tutorial = scene.CreateObject("Tutorial").AddComponent<Tutorial>();
  EXPECT_TRUE(tutorial.PathArray().empty());
  tutorial.line = &line;
  const std::vector<vt::Vec3> path = tutorial.PathArray();
  ASSERT_EQ(path.size(), 3u);
  EXPECT_FLOAT_EQ(path[0].x, 1.0f);
  EXPECT_FLOAT_EQ(path[0].y, 2.0f);
  EXPECT_FLOAT_EQ(path[2].x, 2.0f);
  EXPECT_FLOAT_EQ(path[2].y, 3.0f);
  line.useWorldSpace = true;
  EXPECT_FLOAT_EQ(tutorial.PathArray()[2].x, 1.0f);
}

}  // namespace
}  // namespace vantrel::test
