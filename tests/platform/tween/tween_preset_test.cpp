// Preset tween components: autoplay, play and pause, restart by id, and their lifetimes.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/tween/tween_preset.h"
#include "tween_test_support.h"

namespace vt {
namespace {

using test::Swatch;

// Runs preset components frame by frame and checks the values they leave on the transform or
// colour target. A preset only holds settings when added; its tween begins on the first frame if
// autoplay is on, or else through Play, Restart or RestartById. Tests therefore set the fields
// before the first Step. The fixture's scene, tween manager and object are shared by the presets
// of one test, and most expected values follow from linear easing over quarter-second frames.
class TweenPresetTest : public test::TweenSceneTest {
 protected:
  // Autoplay defaults to off here so that a test decides when scaling begins. With linear easing
  // over 0.5 s, one Step covers half of the change and two finish it.
  TweenPreset& AddScalePreset(GameObject& go, std::string id, float endScale, bool autoplay = false) {
    auto& p = go.AddComponent<TweenPreset>();
    p.type = TweenPresetType::Scale;
    p.endValue = {endScale, endScale, endScale};
    p.duration = 0.5f;
    p.ease = "linear";
    p.id = std::move(id);
    p.autoplay = autoplay;
    return p;
  }
};

TEST_F(TweenPresetTest, AutoplayStartsOnTheFirstFrame) {
  auto& p = obj.AddComponent<TweenPreset>();
  p.type = TweenPresetType::MoveX;
  p.endFloat = 2.0f;
  p.duration = 1.0f;
  p.ease = "Linear";
  // Adding the component starts nothing yet, which leaves time to fill in its fields.
  EXPECT_FALSE(p.tween().IsActive());
  Step();
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
  Step(3);
  EXPECT_EQ(X(), 2.0f);
  EXPECT_FALSE(p.tween().IsActive());
}

TEST_F(TweenPresetTest, WithoutAutoplayItWaitsForPlayAndPauseHoldsIt) {
  auto& p = obj.AddComponent<TweenPreset>();
  p.type = TweenPresetType::LocalRotate;
  // 360 degrees ends at the orientation it began from, so the Euler mode has to count the angle
  // itself for a full turn to happen. One Step is then 90 degrees.
  p.endValue = {0, 0, 360};
  p.rotateMode = RotateMode::Euler;
  p.duration = 1.0f;
  p.ease = "linear";
  p.loops = -1;
  p.autoplay = false;
  Step(2);
  EXPECT_FALSE(p.tween().IsActive());
  p.Play();
  Step();
  EXPECT_NEAR(T().localRotation().ZDegrees(), 90.0f, 1e-3f);
  p.Pause();
  Step(2);
  EXPECT_NEAR(T().localRotation().ZDegrees(), 90.0f, 1e-3f);
  // Play after Pause continues from 90 degrees instead of starting over, so the next Step reaches
  // 180.
  p.Play();
  Step();
  // A half turn may be read as 180 or -180, hence the absolute value.
  EXPECT_NEAR(std::fabs(T().localRotation().ZDegrees()), 180.0f, 1e-3f);
}

TEST_F(TweenPresetTest, RestartByIdRunsEachMatchingPresetFromTheCurrentValue) {
  GameObject& a = scene.CreateObject("A");
  GameObject& b = scene.CreateObject("B");
  GameObject& hidden = scene.CreateObject("Hidden");
  for (GameObject* go : {&a, &b, &hidden}) {
    go->transform().SetLocalScale({0, 0, 0});
    AddScalePreset(*go, "Out", 1.0f);
    AddScalePreset(*go, "In", 0.0f);
  }
  // Deactivated before any restart, so its presets must be neither counted nor run.
  hidden.SetActive(false);
  Step();
  EXPECT_EQ(a.transform().localScale(), Vec3(0, 0, 0));

  EXPECT_EQ(RestartById(scene, "Out"), 2);  // not the inactive one
  Step(2);
  EXPECT_EQ(a.transform().localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(b.transform().localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(hidden.transform().localScale(), Vec3(0, 0, 0));

  // Given an object instead of the scene, the search leaves b alone although it has an "In" preset
  // too. Halfway from 1 to 0 is 0.5.
  EXPECT_EQ(RestartById(a, "In"), 1);  // one object only
  Step();
  EXPECT_NEAR(a.transform().localScale().x, 0.5f, 1e-5f);
  EXPECT_EQ(b.transform().localScale(), Vec3(1, 1, 1));
  // Expanding again mid-collapse starts from where it is, not from an old start value. (Presets
  // on one object do not stop each other; the caller stops the collapse.)
  tweens.KillAll(a.transform());
  EXPECT_EQ(RestartById(a, "Out"), 1);
  Step();
  // Starting from 0.5, half of the way to 1 is 0.75; a remembered start of 0 would have given 0.5.
  EXPECT_NEAR(a.transform().localScale().x, 0.75f, 1e-5f);
  Step();
  EXPECT_EQ(a.transform().localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(RestartById(scene, "Missing"), 0);
}

TEST_F(TweenPresetTest, ColourAndFadeUseTheObjectsColourTarget) {
  Swatch& sprite = obj.AddComponent<Swatch>();
  auto& fade = obj.AddComponent<TweenPreset>();
  fade.type = TweenPresetType::Fade;
  fade.endFloat = 0.0f;
  fade.duration = 0.5f;
  Step(2);
  EXPECT_EQ(sprite.color.a, 0.0f);

  GameObject& bare = scene.CreateObject("Menu/Bare");
  // This object has no colour target, so its preset logs one warning naming the object and gets no
  // tween. The capture must exist before the Step that starts it.
  auto& orphan = bare.AddComponent<TweenPreset>();
  orphan.type = TweenPresetType::Color;
  LogCapture log;
  Step();
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("Bare"));
  EXPECT_FALSE(orphan.tween().IsActive());
}

TEST_F(TweenPresetTest, UnknownEaseIsReportedAndTheDefaultUsed) {
  auto& p = obj.AddComponent<TweenPreset>();
  p.type = TweenPresetType::MoveX;
  p.endFloat = 1.0f;
  p.ease = "wobbly";
  LogCapture log;
  Step();
  ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("'Obj'"));
  EXPECT_TRUE(log.Contains("wobbly"));
  // X goes from 0 to 1, so after a quarter of the default duration it equals the eased progress
  // itself.
  EXPECT_NEAR(X(), ApplyEase(kDefaultEase, 0.25f), 1e-5f);
}

TEST_F(TweenPresetTest, DisablingHoldsTheTweenAndRemovingEndsIt) {
  auto& p = AddScalePreset(obj, "", 2.0f, true);
  Step();
  EXPECT_NEAR(T().localScale().x, 1.5f, 1e-5f);
  // Disabling pauses the tween without ending it: the scale stays at 1.5, and after enabling one
  // more Step completes the way to 2.
  p.SetEnabled(false);
  Step();
  EXPECT_NEAR(T().localScale().x, 1.5f, 1e-5f);
  EXPECT_TRUE(p.tween().IsActive());
  p.SetEnabled(true);
  Step();
  EXPECT_EQ(T().localScale().x, 2.0f);

  p.Restart();  // a fresh tween from the current scale to the same end
  // The handle is copied because p is gone after DestroyImmediate, while the handle can still be
  // asked whether its tween runs.
  Tween running = p.tween();
  EXPECT_TRUE(running.IsActive());
  scene.DestroyImmediate(p);
  EXPECT_FALSE(running.IsActive());
  Step();
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenPresetTest, KillingTheTransformsTweensCompletesPresetsToo) {
  auto& p = AddScalePreset(obj, "", 3.0f, true);
  // These can still be set after the helper returns, since the tween is not built until the first
  // frame.
  p.loops = -1;
  p.loopType = LoopType::Yoyo;
  Step();
  p.SetEnabled(false);
  // Killing with completion reaches a held tween as well. After one Step the scale is 2, and
  // completing puts it at the end value 3 even though the loops are endless.
  EXPECT_EQ(tweens.KillAll(T(), true), 1);
  EXPECT_EQ(T().localScale(), Vec3(3, 3, 3));
  EXPECT_FALSE(p.tween().IsActive());
}

// One row of the name table; type is ignored when ok is false.
struct PresetName {
  const char* text;
  bool ok;
  TweenPresetType type;
};

class PresetNames : public ::testing::TestWithParam<PresetName> {};

TEST_P(PresetNames, ParseIgnoresCaseAndSeparators) {
  const PresetName& c = GetParam();
  // No row expects Fade, so finding it afterwards proves that a failed parse left the output
  // untouched.
  TweenPresetType t = TweenPresetType::Fade;
  EXPECT_EQ(ParseTweenPresetType(c.text, t), c.ok) << c.text;
  EXPECT_EQ(t, c.ok ? c.type : TweenPresetType::Fade) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Names, PresetNames,
                         ::testing::Values(PresetName{"Move", true, TweenPresetType::Move},
                                           PresetName{"local-move-x", true, TweenPresetType::LocalMoveX},
                                           PresetName{"LocalRotate", true, TweenPresetType::LocalRotate},
                                           PresetName{"scale", true, TweenPresetType::Scale},
                                           PresetName{"Color", true, TweenPresetType::Color},
                                           PresetName{"Colour", false, TweenPresetType::Move},
                                           PresetName{"", false, TweenPresetType::Move}));

TEST(LoopTypeNames, ParseTheThreeKinds) {
  LoopType t = LoopType::Restart;
  EXPECT_TRUE(ParseLoopType("Yoyo", t));
  EXPECT_EQ(t, LoopType::Yoyo);
  EXPECT_TRUE(ParseLoopType("incremental", t));
  EXPECT_EQ(t, LoopType::Incremental);
  EXPECT_TRUE(ParseLoopType("RESTART", t));
  EXPECT_EQ(t, LoopType::Restart);
  // A rejected name keeps the value set by the call before it.
  EXPECT_FALSE(ParseLoopType("pingpong", t));
  EXPECT_EQ(t, LoopType::Restart);
}

}  // namespace
}  // namespace vt
