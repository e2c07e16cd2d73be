// Tween timing, loops, callbacks, killing and lifetime, driven through a real scene's frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tween_test_support.h"

namespace vt {
namespace {

using test::LinearDef;
using test::Swatch;

// Runs tweens inside a real scene and checks the values they write, the callbacks they make and
// the state of their handles. A test asks the TweenManager for a tween, steps the scene so that
// its tween phase advances it, then reads the target, the Tween handle and its counters. Unless a
// test gives its own frame length, a step is one frame of 0.25 s. Callbacks capture locals by
// reference, so those locals must stay in scope while frames run.
class TweenTiming : public test::TweenSceneTest {};

// Starts a tween from its first frame, as game components do.
class StartsTween : public Component {
 public:
  void Start() override {
    scene().GetOrAddSystem<TweenManager>().Move(transform(), {4, 0, 0}, 1.0f, LinearDef());
  }
};

TEST_F(TweenTiming, TweenCreatedBeforeTheTweenPhaseMovesInThatFrame) {
  obj.AddComponent<StartsTween>();
  Step();  // Start creates it, the same frame's tween phase moves it by 0.25 s
  EXPECT_NEAR(X(), 1.0f, 1e-5f);
  Step(3);
  EXPECT_NEAR(X(), 4.0f, 1e-5f);
  // Four units in 1 s is one unit a frame, so the fourth frame finishes the tween and takes it out
  // of the count.
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTiming, CreatingWritesNothingAndTheStartIsReadAtTheFirstAdvance) {
  T().SetPosition({1, 0, 0});
  Tween tw = tweens.Move(T(), {3, 0, 0}, 1.0f, LinearDef());
  EXPECT_EQ(X(), 1.0f);
  T().SetPosition({2, 0, 0});  // moved again before the tween phase: that is the start
  Step(2);
  // Halfway from 2 to 3. A start read at creation would be 1 and give 2.0 here.
  EXPECT_NEAR(X(), 2.5f, 1e-5f);
  EXPECT_TRUE(tw.IsActive());
}

TEST_F(TweenTiming, DefaultEaseIsOutQuad) {
  tweens.Move(T(), {1, 0, 0}, 1.0f);
  Step(2);
  // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear tween would be at 0.5.
  EXPECT_NEAR(X(), 0.75f, 1e-5f);
}

TEST_F(TweenTiming, InBackFirstPullsTheOtherWay) {
  TweenDef def;
  def.ease = Ease::InBack;
  tweens.Scale(T(), 0.0f, 0.5f, def);
  Step();
  // The scale goes from 1 to 0, so it is 1 minus the eased progress. In-back is about -0.0877 at
  // half time, which makes the scale about 1.0877.
  EXPECT_NEAR(T().localScale().x, 1.0f - ApplyEase(Ease::InBack, 0.5f), 1e-5f);
  EXPECT_GT(T().localScale().x, 1.0f);
  Step();
  // Compared exactly: the last write must be the end value itself, without rounding left over from
  // interpolation.
  EXPECT_EQ(T().localScale().x, 0.0f);
}

TEST_F(TweenTiming, CustomCurveReplacesTheNamedEase) {
  TweenDef def;
  def.easeCurve = [](float t) { return t * t * t; };
  tweens.Move(T(), {8, 0, 0}, 1.0f, def);
  Step(2);
  // The curve gives 0.5^3 = 0.125, and 8 * 0.125 = 1; the default out-quad would have given 6.
  EXPECT_NEAR(X(), 1.0f, 1e-5f);
}

TEST_F(TweenTiming, DelayWaitsThenStartsFromTheValueAtItsEnd) {
  TweenDef def = LinearDef();
  def.delay = 0.5f;
  int updates = 0;
  def.onUpdate = [&] { ++updates; };
  tweens.Move(T(), {1, 0, 0}, 0.5f, def);
  Step();
  EXPECT_EQ(X(), 0.0f);
  EXPECT_EQ(updates, 0);
  T().SetPosition({-1, 0, 0});  // moved during the delay
  Step();  // the delay ends exactly: the tween starts at progress 0
  EXPECT_NEAR(X(), -1.0f, 1e-5f);
  Step();
  // The run is from -1 to 1 in 0.5 s, so each frame adds 1. A start read before the delay would be
  // 0 and give 0.5 here.
  EXPECT_NEAR(X(), 0.0f, 1e-5f);
  Step();
  EXPECT_NEAR(X(), 1.0f, 1e-5f);
  // The frame that ends the delay counts as an update at progress 0, and the two moving frames
  // follow; the first frame, spent waiting, made none.
  EXPECT_EQ(updates, 3);
}

TEST_F(TweenTiming, TheRestOfAFramePastTheDelayMovesTheTween) {
  TweenDef def = LinearDef();
  def.delay = 0.125f;
  tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  Step();
  // Of the 0.25 s frame the delay takes 0.125 s, and the other 0.125 s is an eighth of the way.
  // Dropping the rest would make tweens late by up to a frame.
  EXPECT_NEAR(X(), 0.125f, 1e-5f);
}

TEST_F(TweenTiming, ZeroDurationCompletesOnTheFirstAdvance) {
  int completes = 0;
  TweenDef def;
  def.onComplete = [&] { ++completes; };
  // With no duration there is no progress to interpolate, so one frame must write the end value
  // exactly and complete once.
  tweens.Scale(T(), 2.0f, 0.0f, def);
  Step();
  EXPECT_EQ(T().localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTiming, NegativeDurationIsReportedAndTreatedAsZero) {
  LogCapture log;
  // Unlike the bad input refused further down, this still creates a tween: the line is logged at
  // creation and the next frame jumps to the end.
  tweens.Move(T(), {5, 0, 0}, -1.0f);
  EXPECT_EQ(log.Count("duration"), 1);
  Step();
  EXPECT_EQ(X(), 5.0f);
}

TEST_F(TweenTiming, SixtyFramesOfOneSixtiethFinishAOneSecondTween) {
  int completes = 0;
  TweenDef def = LinearDef();
  def.onComplete = [&] { ++completes; };
  tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  // Sixty additions of a rounded 1/60 need not sum to exactly 1, so a sum short by a rounding
  // error must still count as finished, or completes would stay at 0.
  for (int i = 0; i < 60; ++i) scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(X(), 1.0f);
}

TEST_F(TweenTiming, ScaledTimeStopsAtTimeScaleZeroUnlessTheTweenIgnoresIt) {
  GameObject& other = scene.CreateObject("Other");
  tweens.Move(T(), {1, 0, 0}, 1.0f, LinearDef());
  TweenDef unscaled = LinearDef();
  unscaled.ignoreTimeScale = true;
  tweens.Move(other.transform(), {1, 0, 0}, 1.0f, unscaled);
  scene.time().timeScale = 0.0f;
  Step(2);
  EXPECT_EQ(X(), 0.0f);
  EXPECT_NEAR(other.transform().position().x, 0.5f, 1e-5f);
  // From here two frames bring the scaled tween 2 * 0.25 * 0.5 = 0.25 s, while the unscaled one
  // gets its full 0.5 s and reaches its end.
  scene.time().timeScale = 0.5f;
  Step(2);
  EXPECT_NEAR(X(), 0.25f, 1e-5f);
  EXPECT_NEAR(other.transform().position().x, 1.0f, 1e-5f);
}

// ---- loops ----

struct LoopCase {
  const char* name;
  LoopType type;
  // Zero plays once, as 1 does, and -1 goes on without end.
  int loops;
  int quarterSteps;  // frames of 0.25 s run; each loop lasts 1 s and moves x from 0 to 1
  float x;
  // Calls of onStepComplete, the one for the last loop included.
  int stepCompletes;
  int completes;
  bool active;
};

// The shared scene fixture already is a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TweenLoops : public test::TweenSceneTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAndCallbackCounts) {
  const LoopCase& c = GetParam();
  int steps = 0;
  int completes = 0;
  TweenDef def = LinearDef();
  def.loops = c.loops;
  def.loopType = c.type;
  def.onStepComplete = [&] { ++steps; };
  def.onComplete = [&] { ++completes; };
  Tween tw = tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  Step(c.quarterSteps);
  EXPECT_NEAR(X(), c.x, 1e-5f);
  EXPECT_EQ(steps, c.stepCompletes);
  EXPECT_EQ(completes, c.completes);
  EXPECT_EQ(tw.IsActive(), c.active);
  Step(8);  // nothing more happens to a finished tween
  // The endless and unfinished cases are left out, since eight more frames take them on through
  // further loops.
  if (!c.active) {
    EXPECT_EQ(steps, c.stepCompletes);
    EXPECT_EQ(completes, c.completes);
  }
}

// Steps divided by four give the loops run. YoyoForever runs 41 / 4 = 10.25: ten loops are
// complete and the eleventh goes forwards again, so x is 0.25. IncrementalGoesOn runs 1.5 loops,
// each starting where the last one ended, so x is 1.5.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoops,
    ::testing::Values(LoopCase{"OnceMidway", LoopType::Restart, 1, 2, 0.5f, 0, 0, true},
                      LoopCase{"ZeroLoopsPlaysOnce", LoopType::Restart, 0, 4, 1.0f, 1, 1, false},
                      LoopCase{"RestartSecondLoop", LoopType::Restart, 3, 5, 0.25f, 1, 0, true},
                      LoopCase{"RestartDone", LoopType::Restart, 3, 12, 1.0f, 3, 1, false},
                      LoopCase{"YoyoComingBack", LoopType::Yoyo, 2, 6, 0.5f, 1, 0, true},
                      LoopCase{"YoyoEvenEndsAtStart", LoopType::Yoyo, 2, 8, 0.0f, 2, 1, false},
                      LoopCase{"YoyoOddEndsAtEnd", LoopType::Yoyo, 3, 12, 1.0f, 3, 1, false},
                      LoopCase{"IncrementalGoesOn", LoopType::Incremental, 3, 6, 1.5f, 1, 0, true},
                      LoopCase{"IncrementalDone", LoopType::Incremental, 3, 12, 3.0f, 3, 1, false},
                      LoopCase{"YoyoForever", LoopType::Yoyo, -1, 41, 0.25f, 10, 0, true},
                      LoopCase{"RestartForever", LoopType::Restart, -1, 43, 0.75f, 10, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTiming, YoyoRunsTheEaseBackwardsInTime) {
  TweenDef def;  // out-quad
  def.loops = 2;
  def.loopType = LoopType::Yoyo;
  tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  Step(5);  // 0.25 s into the way back: the mirror of 0.75 s on the way out
  // The mirror gives 1 - 0.25 * 0.25 = 0.9375. Easing the way back afresh from 1 to 0 would give
  // 0.5625 instead.
  EXPECT_NEAR(X(), ApplyEase(Ease::OutQuad, 0.75f), 1e-5f);
}

TEST_F(TweenTiming, AFrameSpanningSeveralLoopsReportsEachOne) {
  int steps = 0;
  int completes = 0;
  TweenDef def = LinearDef();
  def.loops = 3;
  def.onStepComplete = [&] { ++steps; };
  def.onComplete = [&] { ++completes; };
  tweens.Move(T(), {1, 0, 0}, 0.1f, def);
  Step();  // 2.5 loops
  EXPECT_EQ(steps, 2);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  // Only 0.05 s of the third loop is left; the rest of this frame is dropped, so there is no
  // fourth step call and x stays at the end.
  Step();
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(X(), 1.0f);
}

TEST_F(TweenTiming, CallbacksRunUpdateThenStepThenComplete) {
  std::vector<std::string> journal;
  TweenDef def = LinearDef();
  def.loops = 2;
  def.onUpdate = [&] { journal.push_back("update"); };
  def.onStepComplete = [&] { journal.push_back("step"); };
  def.onComplete = [&] { journal.push_back("complete"); };
  tweens.Move(T(), {1, 0, 0}, 0.5f, def);
  // Each loop takes two frames, and the fifth frame finds the tween finished and adds nothing to
  // the journal.
  Step(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"update", "update", "step", "update", "update", "step", "complete"}));
}

// ---- kill, pause, restart ----

class TweenControl : public test::TweenSceneTest {};

TEST_F(TweenControl, KillStopsWhereItIsWithoutCallbacks) {
  int calls = 0;
  TweenDef def = LinearDef();
  def.onUpdate = [&] { ++calls; };
  def.onComplete = [&] { ++calls; };
  Tween tw = tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  Step();
  // Forgets the update made by the first frame, so that later calls are the only ones counted.
  calls = 0;
  tw.Kill();
  EXPECT_FALSE(tw.IsActive());
  Step(4);
  EXPECT_NEAR(X(), 0.25f, 1e-5f);
  EXPECT_EQ(calls, 0);
  tw.Kill(true);  // an inert handle does nothing
  tw.Restart();
  EXPECT_NEAR(X(), 0.25f, 1e-5f);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenControl, KillCompletingJumpsToTheEndOfTheLastLoopAndCompletesOnce) {
  int steps = 0;
  int completes = 0;
  TweenDef def = LinearDef();
  def.loops = 3;
  def.loopType = LoopType::Incremental;
  def.onStepComplete = [&] { ++steps; };
  def.onComplete = [&] { ++completes; };
  Tween tw = tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  Step();
  tw.Kill(true);
  // Three incremental loops of 1 end at 3, not at the end of the loop that was running. The loops
  // jumped over are not reported as steps.
  EXPECT_NEAR(X(), 3.0f, 1e-5f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(steps, 0);
  Step(4);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenControl, KillCompletingBeforeTheStartReadsTheStartThenJumps) {
  T().SetPosition({1, 0, 0});
  TweenDef def;
  def.relative = true;
  def.delay = 5.0f;
  Tween tw = tweens.Move(T(), {2, 0, 0}, 1.0f, def);
  tw.Kill(true);
  // The start had not been read yet, because the delay was still running. The kill reads 1 and
  // adds the relative 2; without that reading the offset would have no base.
  EXPECT_EQ(X(), 3.0f);
}

TEST_F(TweenControl, KillCompletingAnEndlessYoyoGoesToItsEndValue) {
  TweenDef def = LinearDef();
  def.loops = -1;
  def.loopType = LoopType::Yoyo;
  Tween tw = tweens.MoveAxis(T(), Axis::Y, 2.0f, 1.0f, def);
  Step(2);
  // An endless tween has no last loop whose end could be used, so completing it goes to the end
  // value given, from y = 1 at this point.
  tweens.KillAll(T(), true);
  EXPECT_EQ(T().position().y, 2.0f);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenControl, KillAllByTargetAndById) {
  GameObject& other = scene.CreateObject("Other");
  Swatch& sprite = obj.AddComponent<Swatch>();
  TweenDef tagged;
  tagged.id = "spin";
  Tween move = tweens.Move(T(), {1, 0, 0}, 1.0f);
  Tween fade = tweens.Fade(sprite, 0.0f, 1.0f);
  Tween spin = tweens.Rotate(other.transform(), {0, 0, 90}, 1.0f, tagged);
  EXPECT_TRUE(tweens.IsTweening(T()));

  // The transform's tweens are not the sprite's.
  EXPECT_EQ(tweens.KillAll(T()), 1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(fade.IsActive());
  // The object covers every component of it.
  Tween again = tweens.Move(T(), {1, 0, 0}, 1.0f);
  // The two are the fade on the sprite and the new move; the move killed before is not counted
  // again.
  EXPECT_EQ(tweens.KillAll(obj), 2);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(again.IsActive());

  EXPECT_EQ(tweens.KillById("nothing"), 0);
  // Completing by id writes the end value too, which is why the rotation is at 90 without a frame
  // being run.
  EXPECT_EQ(tweens.KillById("spin", true), 1);
  EXPECT_NEAR(other.transform().rotation().ZDegrees(), 90.0f, 1e-3f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControl, PausePlayAndRestart) {
  int completes = 0;
  TweenDef def = LinearDef();
  def.delay = 0.25f;
  def.onComplete = [&] { ++completes; };
  Tween tw = tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  EXPECT_TRUE(tw.IsPlaying());  // counting down its delay counts as playing
  // One frame goes to the delay and two to the movement, hence 0.5.
  Step(3);
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
  tw.Pause();
  EXPECT_TRUE(tw.IsActive());
  EXPECT_FALSE(tw.IsPlaying());
  Step(4);
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
  tw.Play();
  Step();
  EXPECT_NEAR(X(), 0.75f, 1e-5f);
  tw.Restart();  // back to the start value, then the delay again
  EXPECT_EQ(X(), 0.0f);
  Step();
  EXPECT_EQ(X(), 0.0f);
  // The delay took the frame before, so these four are the full 1 s run. The first run was rewound
  // at 0.75 and never completed, which leaves one complete call in all.
  Step(4);
  EXPECT_EQ(X(), 1.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenControl, RestartByIdRewindsEveryTweenWithThatId) {
  GameObject& other = scene.CreateObject("Other");
  TweenDef def = LinearDef();
  def.id = "pulse";
  tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  tweens.Move(other.transform(), {1, 0, 0}, 1.0f, def);
  tweens.Move(T(), {0, 5, 0}, 1.0f, LinearDef());
  Step(2);
  // The untagged third tween is not in the count. The call itself writes the start values back, so
  // no frame is needed before reading them.
  EXPECT_EQ(tweens.RestartById("pulse"), 2);
  EXPECT_EQ(X(), 0.0f);
  EXPECT_EQ(other.transform().position().x, 0.0f);
}

// ---- callbacks that change tweens ----

TEST_F(TweenControl, ATweenMayKillItselfFromItsUpdate) {
  int updates = 0;
  int completes = 0;
  // Declared before the callback that captures it and filled in after; the callback runs from a
  // frame, by which time the handle is set.
  Tween tw;
  TweenDef def = LinearDef();
  def.onUpdate = [&] {
    ++updates;
    if (X() >= 0.5f) tw.Kill();
  };
  def.onComplete = [&] { ++completes; };
  tw = tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  Step(4);
  // The second frame brings x to 0.5, where the kill stops the tween; the two frames after it must
  // not call back.
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completes, 0);
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
}

TEST_F(TweenControl, ATweenMayCompleteItselfFromItsUpdate) {
  int completes = 0;
  int steps = 0;
  Tween tw;
  TweenDef def = LinearDef();
  // Runs while the manager is in the middle of advancing this same tween. After the jump that
  // advance must not go on, or the tween would complete twice or report a step.
  def.onUpdate = [&] { tw.Kill(true); };
  def.onStepComplete = [&] { ++steps; };
  def.onComplete = [&] { ++completes; };
  tw = tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  Step(3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(X(), 1.0f);
}

TEST_F(TweenControl, ATweenChainedFromOnCompleteStartsNextFrame) {
  TweenDef first = LinearDef();
  Tween second;
  bool activeInOwnComplete = true;
  Tween firstHandle;
  first.onComplete = [&] {
    // The tween has already ended when its onComplete runs, so its own handle reads as inactive
    // here.
    activeInOwnComplete = firstHandle.IsActive();
    second = tweens.MoveAxis(T(), Axis::Y, 1.0f, 0.5f, LinearDef());
  };
  firstHandle = tweens.Move(T(), {1, 0, 0}, 0.25f, first);
  Step();
  EXPECT_FALSE(activeInOwnComplete);
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(T().position().y, 0.0f);  // created during the tween phase: not moved yet
  Step();
  EXPECT_NEAR(T().position().y, 0.5f, 1e-5f);
  Step();
  EXPECT_NEAR(T().position().y, 1.0f, 1e-5f);
  EXPECT_EQ(X(), 1.0f);
}

TEST_F(TweenControl, ACallbackMayCompleteAnotherTweenAndKillItsOwnTarget) {
  GameObject& other = scene.CreateObject("Other");
  Tween victim = tweens.Move(other.transform(), {1, 0, 0}, 1.0f, LinearDef());
  int updates = 0;
  TweenDef def = LinearDef();
  def.onUpdate = [&] {
    ++updates;
    // Ends another tween and then this one while the manager is still going through its tweens, so
    // neither removal may upset that pass.
    victim.Kill(true);
    tweens.KillAll(T());
  };
  tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  Step(2);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(other.transform().position().x, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// ---- lifetime ----

class TweenLifetime : public test::TweenSceneTest {};

TEST_F(TweenLifetime, DestroyedTargetDropsTheTweenWithoutCallbacks) {
  int calls = 0;
  TweenDef def = LinearDef();
  def.onUpdate = [&] { ++calls; };
  def.onComplete = [&] { ++calls; };
  Tween tw = tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  Step();
  calls = 0;
  scene.Destroy(obj);  // takes effect at the end of the frame
  Step();
  // The frame that destroys the object may still run its tween phase first, so the count is taken
  // after it, and the frames that follow must not add to it.
  int afterDestroyFrame = calls;
  Step(8);
  EXPECT_EQ(calls, afterDestroyFrame);
  EXPECT_FALSE(tw.IsActive());
  tw.Kill(true);
  tw.Restart();
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, TargetDestroyedInsideItsOwnUpdateStopsAtOnce) {
  int steps = 0;
  int completes = 0;
  TweenDef def = LinearDef();
  def.onUpdate = [&] { scene.DestroyImmediate(obj); };
  def.onStepComplete = [&] { ++steps; };
  def.onComplete = [&] { ++completes; };
  // At 0.1 s one frame would finish the tween, so a step and a complete call would follow the
  // update at once. With the target gone, neither may come.
  tweens.Move(T(), {1, 0, 0}, 0.1f, def);
  Step();
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, KillCompletingADeadTargetsTweenDoesNothing) {
  int completes = 0;
  TweenDef def;
  def.onComplete = [&] { ++completes; };
  Tween tw = tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  scene.DestroyImmediate(obj);
  // On a living target this would write the end value and call onComplete; here there is nothing
  // left to write to.
  tw.Kill(true);
  EXPECT_EQ(completes, 0);
}

class Counter : public Component {
 public:
  float value = 0.0f;
};

TEST_F(TweenLifetime, FloatTweenDiesWithItsTargetComponent) {
  Counter& counter = obj.AddComponent<Counter>();
  int completes = 0;
  TweenDef def = LinearDef();
  def.onComplete = [&] { ++completes; };
  // The lambdas point into the component: the tween must not outlive it.
  Tween tw = tweens.Float(
      Ref<Object>(counter), [&counter] { return counter.value; }, [&counter](float v) { counter.value = v; }, 10.0f,
      1.0f, def);
  Step();
  EXPECT_NEAR(counter.value, 2.5f, 1e-5f);
  // Destroys the component alone, while its object lives on. The tween follows the target it was
  // given, not the object that holds it.
  scene.DestroyImmediate(counter);
  Step(8);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenLifetime, LinkedOwnerEndsTheTweenToo) {
  GameObject& owner = scene.CreateObject("Owner");
  TweenDef def = LinearDef();
  // A link adds a second lifetime: the tween ends when either its target or the linked object
  // goes.
  def.link = Ref<Object>(owner);
  Tween tw = tweens.Move(T(), {1, 0, 0}, 1.0f, def);
  Step();
  scene.DestroyImmediate(owner);
  // The handle reads as inactive at once, without waiting for a frame to clear the tween away.
  EXPECT_FALSE(tw.IsActive());
  Step();
  EXPECT_NEAR(X(), 0.25f, 1e-5f);
}

TEST_F(TweenLifetime, PausedTweenOfADestroyedTargetIsDropped) {
  Tween tw = tweens.Move(T(), {1, 0, 0}, 1.0f);
  tw.Pause();
  scene.DestroyImmediate(obj);
  // A paused tween does not advance, so noticing a dead target must not depend on advancing;
  // otherwise it would stay in the count for good.
  Step();
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, TweensKeepRunningOnInactiveObjects) {
  tweens.Move(T(), {1, 0, 0}, 1.0f, LinearDef());
  // The manager is a system of the scene, not a component of this object, so its tweens go on
  // while the object is inactive.
  obj.SetActive(false);
  Step(2);
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
}

TEST(TweenHandle, OutlivingItsSceneIsInert) {
  Tween tw;
  {
    Scene scene;
    GameObject& go = scene.CreateObject("A");
    tw = scene.GetOrAddSystem<TweenManager>().Move(go.transform(), {1, 0, 0}, 1.0f);
    EXPECT_TRUE(tw.IsActive());
  }
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(tw.IsPlaying());
  tw.Kill(true);
  tw.Pause();
  tw.Play();
  tw.Restart();
  // Once its scene is gone the handle compares equal to one that was never set.
  EXPECT_TRUE(tw == Tween());
}

// ---- what tweens write ----

class TweenValues : public test::TweenSceneTest {};

TEST_F(TweenValues, SnappingRoundsWrittenValues) {
  TweenDef def = LinearDef();
  def.snapping = true;
  tweens.Move(T(), {10, 3, 0}, 1.0f, def);
  scene.Frame(0.125f);  // 1.25, 0.375
  EXPECT_EQ(T().position(), Vec3(1, 0, 0));
  scene.Frame(0.25f);  // 3.75, 1.125
  // Rounding applies to what is written and not to the progress: after 0.375 s the values are 3.75
  // and 1.125, whatever was rounded and written before.
  EXPECT_EQ(T().position(), Vec3(4, 1, 0));
}

TEST_F(TweenValues, RelativeEndsAreOffsetsFromTheStart) {
  T().SetPosition({2, 1, 0});
  T().SetLocalScale({2, 2, 2});
  TweenDef def = LinearDef();
  def.relative = true;
  tweens.Move(T(), {1, -1, 0}, 1.0f, def);
  tweens.Scale(T(), {1, 0, 0}, 1.0f, def);
  Step(4);
  // The end is start plus offset, (2 + 1, 1 - 1, 0). For the scale the zero offsets leave y and z
  // at 2.
  EXPECT_EQ(T().position(), Vec3(3, 0, 0));
  EXPECT_EQ(T().localScale(), Vec3(3, 2, 2));
}

TEST_F(TweenValues, OneAxisLeavesTheOthers) {
  T().SetPosition({1, 2, 3});
  tweens.MoveAxis(T(), Axis::Y, 6.0f, 1.0f, LinearDef());
  tweens.ScaleAxis(T(), Axis::Y, 0.15f, 1.0f, LinearDef());
  Step(2);
  T().SetPosition({5, T().position().y, 3});  // others may move the other axes meanwhile
  Step(2);
  // The x of 5 set halfway survives, so the tween may write its own axis only and not a whole
  // position kept from its start.
  EXPECT_EQ(T().position(), Vec3(5, 6, 3));
  EXPECT_NEAR(T().localScale().y, 0.15f, 1e-6f);
  EXPECT_EQ(T().localScale().x, 1.0f);
}

TEST_F(TweenValues, LocalAndWorldPositionsUnderAParent) {
  GameObject& parent = scene.CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& child = scene.CreateObject("Child", &parent.transform());
  GameObject& other = scene.CreateObject("Other", &parent.transform());
  tweens.MoveLocal(child.transform(), {1, 0, 0}, 1.0f);
  tweens.Move(other.transform(), {1, 0, 0}, 1.0f);
  Step(4);
  // The local target of 1 lies under a parent at 10, so it is 11 in the world; the other tween's
  // target is a world position and ignores the parent.
  EXPECT_EQ(child.transform().position(), Vec3(11, 0, 0));
  EXPECT_EQ(other.transform().position(), Vec3(1, 0, 0));
  tweens.MoveLocalAxis(child.transform(), Axis::X, 3.0f, 0.0f);
  Step();
  EXPECT_EQ(child.transform().position(), Vec3(13, 0, 0));
}

TEST_F(TweenValues, ShortestRotationCrossesZero) {
  T().SetEulerAngles({0, 0, 350});
  tweens.Rotate(T(), {0, 0, 10}, 1.0f, LinearDef());
  Step(2);
  // The short way from 350 to 10 is 20 degrees through zero, so halfway is 0, while plain
  // interpolation of the angles would pass 180.
  EXPECT_NEAR(T().rotation().ZDegrees(), 0.0f, 1e-3f);
  Step(2);
  EXPECT_NEAR(T().rotation().ZDegrees(), 10.0f, 1e-3f);
}

TEST_F(TweenValues, EulerRotationGoesBeyond360) {
  std::vector<float> angles;
  TweenDef def = LinearDef();
  def.rotateMode = RotateMode::Euler;
  def.onUpdate = [&] { angles.push_back(T().rotation().ZDegrees()); };
  tweens.RotateLocal(T(), {0, 0, 720}, 1.0f, def);
  // The tween lasts four frames; the other four check that a finished one makes no more updates.
  Step(8);
  // Quarter steps of two turns are half turns: 180, 0, 180, 0.
  ASSERT_EQ(angles.size(), 4u);
  EXPECT_NEAR(std::fabs(angles[0]), 180.0f, 1e-3f);
  EXPECT_NEAR(angles[1], 0.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(angles[2]), 180.0f, 1e-3f);
  EXPECT_NEAR(angles[3], 0.0f, 1e-3f);
}

TEST_F(TweenValues, EulerRotationTakesTheLongWayBetweenAngles) {
  T().SetEulerAngles({0, 0, 350});
  TweenDef def = LinearDef();
  def.rotateMode = RotateMode::Euler;
  tweens.Rotate(T(), {0, 0, 10}, 1.0f, def);
  Step(2);
  // The angles are interpolated as numbers, (350 + 10) / 2 = 180. The absolute value is taken
  // because a half turn may be read as 180 or -180.
  EXPECT_NEAR(std::fabs(T().rotation().ZDegrees()), 180.0f, 1e-3f);
}

TEST_F(TweenValues, IncrementalRelativeSpinKeepsTurning) {
  TweenDef def = LinearDef();
  def.rotateMode = RotateMode::Euler;
  def.relative = true;
  def.loops = -1;
  def.loopType = LoopType::Incremental;
  tweens.RotateLocal(T(), {0, 0, 90}, 1.0f, def);
  Step(10);  // 2.5 loops: 225 degrees
  // Each loop adds 90 to where the last one ended; 225 degrees is the same rotation as 225 - 360 =
  // -135, which is how it is read back.
  EXPECT_NEAR(T().localRotation().ZDegrees(), -135.0f, 1e-2f);
}

TEST_F(TweenValues, ColourAndAlpha) {
  Swatch& sprite = obj.AddComponent<Swatch>();
  sprite.color = Color(1, 0, 0, 1);
  tweens.ColorTo(sprite, Color(0, 0, 1, 0.5f), 1.0f, LinearDef());
  Step(2);
  EXPECT_NEAR(sprite.color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(sprite.color.b, 0.5f, 1e-5f);
  EXPECT_NEAR(sprite.color.a, 0.75f, 1e-5f);
  // Without this the colour tween, only half done, would go on writing to the sprite during the
  // fade.
  tweens.KillAll(sprite);

  sprite.color = Color(0.2f, 0.4f, 0.6f, 0.0f);
  tweens.Fade(sprite, 1.0f, 1.0f, LinearDef());
  Step(2);
  sprite.color.r = 0.9f;  // a fade leaves the other channels to whoever sets them
  Step(2);
  EXPECT_EQ(sprite.color, Color(0.9f, 0.4f, 0.6f, 1.0f));
}

// A colour target that is no scene object, so by itself it gives the manager no lifetime to
// follow.
class PlainColour : public ColorTarget {
 public:
  Color GetTweenColor() const override { return c; }
  void SetTweenColor(Color v) override { c = v; }
  Color c;
};

TEST_F(TweenValues, ColourTargetOutsideTheSceneNeedsALink) {
  PlainColour plain;
  LogCapture log;
  EXPECT_FALSE(tweens.Fade(plain, 0.0f, 1.0f).IsActive());
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  TweenDef def = LinearDef();
  // The link lends the tween a scene object's lifetime, and the call refused above is then
  // accepted.
  def.link = Ref<Object>(obj);
  EXPECT_TRUE(tweens.Fade(plain, 0.0f, 1.0f, def).IsActive());
  Step(4);
  EXPECT_EQ(plain.c.a, 0.0f);
}

TEST_F(TweenValues, FloatThroughGetterAndSetter) {
  float value = 2.0f;
  int completes = 0;
  TweenDef def = LinearDef();
  def.onComplete = [&] { ++completes; };
  // An empty target is accepted, so nothing ends this tween early; the captured locals must
  // outlive it.
  tweens.Float({}, [&] { return value; }, [&](float v) { value = v; }, 0.0f, 0.5f, def);
  Step();
  EXPECT_NEAR(value, 1.0f, 1e-5f);
  Step();
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenValues, BadInputIsRefusedWithOneLine) {
  LogCapture log;
  EXPECT_FALSE(tweens.Float({}, nullptr, [](float) {}, 1.0f, 1.0f).IsActive());
  // A NaN end would spread into each position computed from it, so the tween is refused when it is
  // made and an inert handle is returned.
  EXPECT_FALSE(tweens.Move(T(), {std::nanf(""), 0, 0}, 1.0f).IsActive());
  EXPECT_FALSE(tweens.MovePath(T(), {}, 1.0f).IsActive());
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3);
  EXPECT_TRUE(log.Contains("'Obj'"));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace vt
