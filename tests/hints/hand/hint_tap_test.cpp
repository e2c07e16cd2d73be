// The hint of a level: shown one frame after loading the first two levels, its markers fading
// in to half opacity, the hand tapping once every 1.75 s, and hidden whole or line only.
#include <gtest/gtest.h>

#include <vector>

#include "base/section_settings.h"
#include "hints/hint_tap.h"
#include "platform/render/sprite_renderer.h"
#include "support/level_scene.h"

namespace vantrel::test {
namespace {

class HintTapTest : public LevelSceneTest<> {
 protected:
  HintTapTest() {
    SectionSettings::SetBiggestPlayLevel(10);
    Boot();
    Run(1);
  }
  vt::SpriteRenderer& Sprite(const char* path) { return *LevelChild(path)->GetComponent<vt::SpriteRenderer>(); }
  float Alpha(const char* path) { return Sprite(path).color.a; }
  float HandScale() { return LevelChild("Hint/Hand")->transform().localScale().x; }
};

TEST_F(HintTapTest, TheMarkersFadeInToHalfOpacityIn025Seconds) {
  controller->LoadLevel(1);
  Run(1);
  ASSERT_TRUE(LevelChild("Hint")->activeInHierarchy());
  EXPECT_LT(Alpha("Hint/MarkerA"), 0.1f);  // from 0, one frame into the fade
  EXPECT_FLOAT_EQ(Alpha("Hint/Hand"), 0.0f);
  Run(6);  // 7 of the 15 frames of the fade
  EXPECT_GT(Alpha("Hint/MarkerA"), 0.2f);
  EXPECT_LT(Alpha("Hint/MarkerA"), 0.45f);
  Run(8);
  EXPECT_NEAR(Alpha("Hint/MarkerA"), HintTap::kSpritesAlpha, 1e-4);
  EXPECT_NEAR(Alpha("Hint/MarkerB"), HintTap::kSpritesAlpha, 1e-4);
  RunSeconds(1.0);
  EXPECT_NEAR(Alpha("Hint/MarkerB"), HintTap::kSpritesAlpha, 1e-4);
}

TEST_F(HintTapTest, TheHandTapsOnceEvery175Seconds) {
  controller->LoadLevel(2);
  // Frames at which the fully shown hand vanishes as the next tap begins.
  std::vector<uint64_t> starts;
  float lastAlpha = 0.0f;
  for (int i = 0; i < 6 * 60; ++i) {
    Run(1);
    const float alpha = Alpha("Hint/Hand");
    if (lastAlpha > 0.99f && alpha == 0.0f) starts.push_back(scene.time().frameCount);
    lastAlpha = alpha;
  }
  ASSERT_GE(starts.size(), 3u);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_NEAR((starts[i] - starts[i - 1]) * kFrame, 1.75, kFrame * 1.01) << "tap " << i;
  }
}

TEST_F(HintTapTest, OneTapGrowsUnseenThenAppearsPressingDownThenHolds) {
  controller->LoadLevel(1);
  Run(2);  // the hint wakes, then its first frame starts the first tap
  RunSeconds(0.25);
  EXPECT_FLOAT_EQ(Alpha("Hint/Hand"), 0.0f);
  EXPECT_NEAR(HandScale(), 1.25f, 0.03f);
  RunSeconds(0.5);
  EXPECT_NEAR(Alpha("Hint/Hand"), 0.5f, 0.05f);
  EXPECT_NEAR(HandScale(), 1.25f, 0.03f);
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(Alpha("Hint/Hand"), 1.0f);
  EXPECT_FLOAT_EQ(HandScale(), 1.0f);
}

TEST_F(HintTapTest, ShowingTheHintAgainResetsItsMarkers) {
  controller->LoadLevel(1);
  RunSeconds(0.5);
  ASSERT_NEAR(Alpha("Hint/MarkerA"), HintTap::kSpritesAlpha, 1e-4);
  level()->HideHint();
  EXPECT_FALSE(LevelChild("Hint")->activeSelf());
  level()->UseHint();
  EXPECT_FALSE(LevelChild("Hint")->activeSelf());
  Run(1);
  EXPECT_TRUE(LevelChild("Hint")->activeSelf());
  EXPECT_LT(Alpha("Hint/MarkerA"), 0.1f);
  RunSeconds(0.25);
  EXPECT_NEAR(Alpha("Hint/MarkerA"), HintTap::kSpritesAlpha, 1e-4);
}

TEST_F(HintTapTest, APlainHintIsHiddenWhole) {
  controller->LoadLevel(1);
  Run(1);
  level()->HideHint();
  EXPECT_FALSE(LevelChild("Hint")->activeSelf());
  EXPECT_TRUE(LevelChild("Hint/Line")->activeSelf());
}

TEST_F(HintTapTest, AnAdvancedHintLosesOnlyItsLineUntilTheLevelEnds) {
  controller->LoadLevel(4);  // its template asks for the hint at once
  Run(2);
  ASSERT_TRUE(LevelChild("Hint")->activeSelf());
  level()->HideHint();  // a rope was linked
  EXPECT_TRUE(LevelChild("Hint")->activeSelf());
  EXPECT_FALSE(LevelChild("Hint/Line")->activeSelf());
  EXPECT_TRUE(LevelChild("Hint/Marker")->activeSelf());
  controller->DOWin();
  EXPECT_FALSE(LevelChild("Hint")->activeSelf());
}

TEST_F(HintTapTest, ForceShowHintShowsItFromTheStartWithTheButtonHidden) {
  controller->LoadLevel(4);
  Run(1);  // the level's first frame asks for the hint
  EXPECT_FALSE(ui->hintObj->activeSelf());
  EXPECT_FALSE(LevelChild("Hint")->activeSelf());
  Run(1);
  EXPECT_TRUE(LevelChild("Hint")->activeSelf());
}

}  // namespace
}  // namespace vantrel::test
