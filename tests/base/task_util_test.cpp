// Delayed calls and rounding.
#include <gtest/gtest.h>

#include "base/task_util.h"
#include "platform/core/scene.h"

namespace vantrel {
namespace {

// Steps a bare scene by hand, 1/60 s a frame, to see when TaskUtil::Delay runs its action, and
// checks TaskUtil::Round against a table. Delayed calls belong to a component, so the empty Owner
// exists just to give them one. The actions count their runs or note the game time in locals of
// the test.
constexpr float kFrame = 1.0f / 60.0f;
class Owner : public vt::Component {};

TEST(TaskUtilTest, ZeroDelayRunsOnALaterFrameNeverInsideTheCall) {
  vt::Scene scene;
  Owner& owner = scene.CreateObject("Owner").AddComponent<Owner>();
  int runs = 0;
  TaskUtil::Delay(owner, [&] { ++runs; }, 0.0f);
  EXPECT_EQ(runs, 0);
  scene.Frame(kFrame);
  EXPECT_EQ(runs, 1);
  scene.Frame(kFrame);
  EXPECT_EQ(runs, 1);
}

TEST(TaskUtilTest, RunsAfterItsGameTime) {
  vt::Scene scene;
  Owner& owner = scene.CreateObject("Owner").AddComponent<Owner>();
  double ranAt = -1.0;
  TaskUtil::Delay(owner, [&] { ranAt = scene.time().time; }, 1.5f);
  // 120 frames make 2 s, enough to pass the 1.5 s delay. The call may come up to one frame late
  // but not early, apart from 1e-6 for rounding; if it never ran, ranAt would still be -1.
  for (int i = 0; i < 120; ++i) scene.Frame(kFrame);
  EXPECT_NEAR(ranAt, 1.5, kFrame);
  EXPECT_GE(ranAt, 1.5 - 1e-6);
}

TEST(TaskUtilTest, DestroyingOrDeactivatingTheOwnerCancels) {
  vt::Scene scene;
  vt::GameObject& a = scene.CreateObject("A");
  vt::GameObject& b = scene.CreateObject("B");
  int runs = 0;
  TaskUtil::Delay(a.AddComponent<Owner>(), [&] { ++runs; }, 0.1f);
  TaskUtil::Delay(b.AddComponent<Owner>(), [&] { ++runs; }, 0.1f);
  scene.Frame(kFrame);
  scene.Destroy(a);
  b.SetActive(false);
  scene.Frame(kFrame);
  // Only two frames have passed, about 0.03 s of the 0.1 s delay, so B is active again before its
  // call was due. The 30 frames after it make 0.5 s: switching the owner off cancels the call for
  // good and does not just pause it.
  b.SetActive(true);
  for (int i = 0; i < 30; ++i) scene.Frame(kFrame);
  EXPECT_EQ(runs, 0);
}

TEST(TaskUtilTest, NullActionIsAllowed) {
  vt::Scene scene;
  Owner& owner = scene.CreateObject("Owner").AddComponent<Owner>();
  TaskUtil::Delay(owner, nullptr, 0.0f);
  scene.Frame(kFrame);
  SUCCEED();
}

struct RoundCase {
  float value;
  int digits;
  float expected;
};

class TaskUtilRoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(TaskUtilRoundTest, RoundsHalvesToEven) {
  EXPECT_FLOAT_EQ(TaskUtil::Round(GetParam().value, GetParam().digits), GetParam().expected);
}

// The halves 0.5, 1.5 and 2.5 go to 0, 2 and 2, the even neighbour. 0.5625 to two digits is no
// tie: 56.25 hundredths round to 56.
INSTANTIATE_TEST_SUITE_P(Cases, TaskUtilRoundTest,
                         ::testing::Values(RoundCase{0.5625f, 2, 0.56f}, RoundCase{0.5f, 0, 0.0f},
                                           RoundCase{1.5f, 0, 2.0f}, RoundCase{-2.5f, 0, -2.0f},
                                           RoundCase{2.5f, 0, 2.0f}, RoundCase{-1.4f, 0, -1.0f},
                                           RoundCase{-1.6f, 0, -2.0f}, RoundCase{0.5625f, 0, 1.0f},
                                           RoundCase{540.0f / 960.0f, 2, 0.56f}, RoundCase{0.75f, 2, 0.75f}));

}  // namespace
}  // namespace vantrel
