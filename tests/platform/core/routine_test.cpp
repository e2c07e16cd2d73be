// Timed routines: when they resume, and how their owner's object ends them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Host : public Component {
 public:
  std::vector<uint64_t> marks;  // frame numbers at which the routine passed a point
  bool flag = false;
  int predicateCalls = 0;

  // Marks the frame on both sides of the wait, so the difference of the two marks is the number of
  // frames it took.
  Routine WaitSeconds(double s) {
    marks.push_back(scene().time().frameCount);
    co_await Seconds(s);
    marks.push_back(scene().time().frameCount);
  }
  // The counter tells how often the condition was tested; a mark appears only once the routine has
  // resumed.
  Routine WaitFlag() {
    co_await Until([this] {
      ++predicateCalls;
      return flag;
    });
    marks.push_back(scene().time().frameCount);
  }
  // Suspends before each mark, so nothing is recorded in the call that starts it.
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      marks.push_back(scene().time().frameCount);
    }
  }
  Routine DeactivateSelfThenContinue() {
    co_await NextFrame();
    gameObject().SetActive(false);
    marks.push_back(1);  // runs on to the next suspension, then ends for good
    co_await NextFrame();
    marks.push_back(2);
  }
};

// The scene must stay the first member: the two references are initialized from it in declaration
// order.
struct Fixture {
  Scene scene;
  GameObject& go = scene.CreateObject("Host");
  Host& host = go.AddComponent<Host>();
};

TEST(RoutineTest, StartRunsToFirstSuspensionInsideTheCall) {
  Fixture f;
  f.scene.Frame(kFrame);  // frame 1
  f.host.StartRoutine(f.host.WaitSeconds(0.0));
  ASSERT_EQ(f.host.marks.size(), 1u);
  EXPECT_EQ(f.host.marks[0], 1u);
  // A zero wait never completes inside the call or in the same frame.
  f.scene.Frame(kFrame);
  ASSERT_EQ(f.host.marks.size(), 2u);
  EXPECT_EQ(f.host.marks[1], 2u);
}

struct SecondsCase {
  double seconds;
  uint64_t resumeFrame;  // frame counted from the one the routine was started in (frame 0)
};

class RoutineSecondsTest : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(RoutineSecondsTest, ResumesOnFirstFrameWhoseTimeReachesTheTarget) {
  Fixture f;
  f.host.StartRoutine(f.host.WaitSeconds(GetParam().seconds));
  // The cap makes a routine that never resumes fail the check below instead of looping forever.
  // The longest case needs 90 frames.
  for (int i = 0; i < 200 && f.host.marks.size() < 2; ++i) f.scene.Frame(kFrame);
  ASSERT_EQ(f.host.marks.size(), 2u);
  EXPECT_EQ(f.host.marks[1] - f.host.marks[0], GetParam().resumeFrame);
}

// With 60 frames a second, 0.25 s is 15 frames and 1.5 s is 90. A wait of 0.02 s is not over after
// one frame (about 0.0167 s) but is after two (about 0.0333 s). A zero wait still costs one frame.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineSecondsTest,
                         ::testing::Values(SecondsCase{0.0, 1}, SecondsCase{1.0 / 60.0, 1}, SecondsCase{0.02, 2},
                                           SecondsCase{0.25, 15}, SecondsCase{1.5, 90}));

TEST(RoutineTest, PredicateFirstTestedOnTheFrameAfterSuspension) {
  Fixture f;
  f.host.flag = true;  // already true, yet it must not resume inside the call
  f.host.StartRoutine(f.host.WaitFlag());
  EXPECT_EQ(f.host.predicateCalls, 0);
  EXPECT_TRUE(f.host.marks.empty());
  f.scene.Frame(kFrame);
  EXPECT_EQ(f.host.predicateCalls, 1);
  EXPECT_EQ(f.host.marks.size(), 1u);
}

TEST(RoutineTest, PredicateTestedOncePerFrame) {
  Fixture f;
  f.host.StartRoutine(f.host.WaitFlag());
  for (int i = 0; i < 5; ++i) f.scene.Frame(kFrame);
  // One test in each of the five frames while the flag is false. The sixth frame finds it true and
  // resumes the routine; the seventh must not test again, so the count ends at 6.
  EXPECT_EQ(f.host.predicateCalls, 5);
  f.host.flag = true;
  f.scene.Frame(kFrame);
  f.scene.Frame(kFrame);
  EXPECT_EQ(f.host.predicateCalls, 6);
  EXPECT_EQ(f.host.marks.size(), 1u);
}

TEST(RoutineTest, DeactivationEndsRoutinesForGood) {
  Fixture f;
  f.host.StartRoutine(f.host.Frames(10));
  f.scene.Frame(kFrame);
  f.go.SetActive(false);
  f.scene.Frame(kFrame);
  f.go.SetActive(true);
  for (int i = 0; i < 5; ++i) f.scene.Frame(kFrame);
  // The single mark is from the frame before the deactivation. Activating the object again does
  // not bring the routine back, so its other nine marks never come.
  EXPECT_EQ(f.host.marks.size(), 1u);
  EXPECT_EQ(f.scene.routines().Count(), 0u);
}

TEST(RoutineTest, DestructionEndsRoutines) {
  Fixture f;
  f.host.StartRoutine(f.host.WaitSeconds(0.1));
  f.scene.Destroy(f.go);
  // Twenty frames are about 0.33 s, well past the 0.1 s wait, so the routine would have had time
  // to resume if the destruction had not ended it.
  for (int i = 0; i < 20; ++i) f.scene.Frame(kFrame);
  EXPECT_EQ(f.scene.routines().Count(), 0u);
}

TEST(RoutineTest, RoutineThatDeactivatesItsOwnerRunsToItsNextSuspensionOnly) {
  Fixture f;
  f.host.StartRoutine(f.host.DeactivateSelfThenContinue());
  for (int i = 0; i < 5; ++i) f.scene.Frame(kFrame);
  // The 1 is the literal pushed right after the deactivation, not a frame number; a 2 would mean
  // the routine resumed on an inactive object.
  EXPECT_EQ(f.host.marks, (std::vector<uint64_t>{1}));
}

TEST(RoutineTest, TimeScaleZeroFreezesSecondsWaits) {
  Fixture f;
  f.host.StartRoutine(f.host.WaitSeconds(0.1));
  f.scene.time().timeScale = 0.0f;
  // Thirty frames would be 0.5 s at normal speed, five times the wait, yet only the starting mark
  // is there because scaled time stands still.
  for (int i = 0; i < 30; ++i) f.scene.Frame(kFrame);
  EXPECT_EQ(f.host.marks.size(), 1u);
  f.scene.time().timeScale = 1.0f;
  // The wait of 0.1 s needs about six frames; the seventh leaves room for rounding.
  for (int i = 0; i < 7; ++i) f.scene.Frame(kFrame);
  EXPECT_EQ(f.host.marks.size(), 2u);
}

TEST(RoutineTest, StopByHandle) {
  Fixture f;
  RoutineHandle h = f.host.StartRoutine(f.host.Frames(5));
  EXPECT_TRUE(f.scene.routines().IsRunning(h));
  // Stopped before the first frame, while the routine is still at its first suspension, so not
  // even one mark is made.
  f.host.StopRoutine(h);
  EXPECT_FALSE(f.scene.routines().IsRunning(h));
  for (int i = 0; i < 5; ++i) f.scene.Frame(kFrame);
  EXPECT_TRUE(f.host.marks.empty());
}

}  // namespace
}  // namespace vt
