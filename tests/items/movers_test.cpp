// Scripted movers and reveals: the patrol's course, turns and stop, the one-off slide, the rock
// released by a correct pairing, the outcome freezes and the wrap highlight.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "items/init_outline.h"
#include "items/items_level.h"
#include "items/obj_move_right_left.h"
#include "items/rock.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics3d/collider.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"
#include "platform/rope/rope_piece.h"
#include "platform/tween/tween_preset.h"

namespace vantrel::items_test {
namespace {

// Distance a patrol covers in one frame (0.5 units per second).
constexpr float kPatrolStep = 0.5f * kFrame;

// RunTo targets are points on the movers' course, not further waits: RunTo(2.0) followed by
// RunTo(4.0) runs two more seconds. A target that has already passed runs no frames.
class Movers : public ItemsLevel {
 protected:
  void SetUp() override {
    Load("Items_Movers");
    startTime = Now() - kFrame;  // the first frame started the movers
  }
  vt::Vec3 Pos(const std::string& path) const { return Obj(path).transform().position(); }
  vt::Vec3 Scale(const std::string& path) const { return Obj(path).transform().localScale(); }
  // Runs to `seconds` after the movers started.
  void RunTo(double seconds) { Seconds(startTime + seconds - Now()); }

  // Scene time that RunTo counts from. The scene clock runs on through a reload, so a test that
  // loads the level again must set this again.
  double startTime = 0.0;
};

TEST_F(Movers, PatrolGoesTwoUnitsLeftInFourSecondsAndBackFlippingAtEachTurn) {
  RunTo(2.0);
  EXPECT_NEAR(Pos("Patrol").x, -1.0f, 2 * kPatrolStep) << "linear, half-way after half the leg";
  EXPECT_FLOAT_EQ(Scale("Patrol").x, 1.0f);
  // kSlack runs three frames past the turn so that the flip has surely happened. By then the
  // patrol may be up to 3 x 0.00833 = 0.025 units into its way back, which the four-step tolerance
  // (0.033) covers.
  RunTo(4.0 + kSlack);
  EXPECT_NEAR(Pos("Patrol").x, -2.0f, 4 * kPatrolStep);
  EXPECT_FLOAT_EQ(Scale("Patrol").x, -1.0f) << "mirrored at the far end";
  EXPECT_FLOAT_EQ(Scale("Patrol").y, 1.0f);
  RunTo(8.0 + kSlack);
  EXPECT_NEAR(Pos("Patrol").x, 0.0f, 4 * kPatrolStep);
  EXPECT_FLOAT_EQ(Scale("Patrol").x, 1.0f) << "and again back at the start";
  // Ten seconds is one full 8 s round trip plus 2 s, so the patrol must be half-way out again, as
  // in the first check.
  RunTo(10.0);
  EXPECT_NEAR(Pos("Patrol").x, -1.0f, 2 * kPatrolStep) << "the loop has no end";
}

TEST_F(Movers, LiftMovesAlongYAndFlipsItsYScale) {
  RunTo(3.0 + kSlack);
  EXPECT_NEAR(Pos("Lift").y, 1.5f, 4 * kPatrolStep);
  EXPECT_NEAR(Pos("Lift").x, 3.0f, 1e-5f);
  // Expecting -2 rather than -1 shows that the flip changes the sign and keeps the size of the
  // scale; x must stay untouched.
  EXPECT_FLOAT_EQ(Scale("Lift").y, -2.0f);
  EXPECT_FLOAT_EQ(Scale("Lift").x, 1.0f);
}

TEST_F(Movers, PatrolWithoutChangeDirectionNeverFlips) {
  RunTo(2.0 + kSlack);
  EXPECT_NEAR(Pos("Still").x, -3.0f, 4 * kPatrolStep);
  EXPECT_FLOAT_EQ(Scale("Still").x, 1.0f);
}

TEST_F(Movers, PatrolStopsWhereItIsOnTheFirstUpdateAfterTheOutcome) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "won" : "lost");
    if (!win) {
      root->SetActive(false);
      scene.Destroy(*root);
      Load("Items_Movers");
      // The second pass reuses the scene and the controller. Load has put the controller back into
      // Play with the new level, and the course is timed afresh so that RunTo(1.0) again stops
      // mid-leg.
      startTime = Now() - kFrame;
    }
    RunTo(1.0);
    win ? controller->DOWin() : controller->DOLose();
    const float at = Pos("Patrol").x;
    Seconds(3.0);
    // The outcome is noticed on the next update, not inside DOWin or DOLose, so one more step of
    // travel is allowed. A patrol that kept going would be at the far end, -2, by now (1 s + 3 s).
    EXPECT_NEAR(Pos("Patrol").x, at, 1.5f * kPatrolStep) << "stopped mid-leg";
    EXPECT_GT(Pos("Patrol").x, -1.0f);
  }
}

TEST_F(Movers, SlidersMoveOnceAfterTheCheckAndReportTheirEnd) {
  Seconds(1.0);
  EXPECT_FLOAT_EQ(Pos("Slider").x, -3.0f) << "nothing moves before the rope check";
  // No pairing flag is set: the check alone must start the sliders, whatever the rope joined.
  Check({});
  auto& slider = Get<ObjMoveRightLeft>("Slider");
  auto& sliderLeft = Get<ObjMoveRightLeft>("SliderLeft");
  const double leftDoneAt = AfterCheck([&] { return sliderLeft.doneMove; }, 3.0);
  EXPECT_NEAR(leftDoneAt, 1.0, kSlack);
  EXPECT_NEAR(Pos("SliderLeft").x, -4.0f, 1e-4f);
  EXPECT_FALSE(slider.doneMove);
  // The wait resumes from the frame in which SliderLeft finished, but AfterCheck still counts from
  // the check. The slider covers 1.5 units, from -3 to -1.5, in 1.5 s.
  const double doneAt = AfterCheck([&] { return slider.doneMove; }, 3.0);
  EXPECT_NEAR(doneAt, 1.5, kSlack) << "the default distance also sets the duration";
  EXPECT_NEAR(Pos("Slider").x, -1.5f, 1e-4f);
  Seconds(1.0);
  EXPECT_NEAR(Pos("Slider").x, -1.5f, 1e-4f) << "it slides once";
}

// ---- Rock ----

TEST_F(Movers, RockThatFallsBeforeACorrectPairingLoses) {
  // Something else lets the held rock go (a wrong rope, another body): it lands in BoxLose.
  Get<vt::Rigidbody2D>("Rock").bodyType = vt::RigidbodyType2D::Dynamic;
  // Waits for either outcome, so a wrong win fails in ExpectLost at once instead of running into
  // the time limit.
  ASSERT_GT(RunUntil([&] { return decided(); }, 2.0), 0.0);
  ExpectLost(PoseAt("ItemLose"));
}

TEST_F(Movers, RockReleasedByACorrectPairingRollsAndIgnoresBoxLose) {
  Check({&RopeController::correctPairing});
  Frames(2);
  EXPECT_EQ(Get<vt::Rigidbody2D>("Rock").bodyType, vt::RigidbodyType2D::Dynamic);
  EXPECT_TRUE(Get<vt::BoxCollider2D>("RockStop").enabled());
  Seconds(2.0);
  // This keeps the next check meaningful: a rock that never reached the zone would leave the level
  // undecided too.
  EXPECT_LT(Pos("Rock").y, -0.5f) << "fell through the zone";
  ExpectUndecided();
}

TEST_F(Movers, RockWithAWrongPairingStaysHeld) {
  // The check without correctPairing must not be enough to free the rock or switch on its stop.
  Check({});
  Seconds(2.0);
  EXPECT_EQ(Get<vt::Rigidbody2D>("Rock").bodyType, vt::RigidbodyType2D::Kinematic);
  EXPECT_FALSE(Get<vt::BoxCollider2D>("RockStop").enabled());
}

// ---- freezes and reveals ----

TEST_F(Movers, KinematicAtTheOutcome) {
  Seconds(0.5);
  EXPECT_FALSE(Get<vt::Rigidbody>("Freezer").isKinematic);
  // The body must be seen falling first, otherwise standing still after the outcome would prove
  // nothing.
  const float fallen = Pos("Freezer").y;
  EXPECT_LT(fallen, 6.0f);
  controller->DOLose();
  Frames(2);
  EXPECT_TRUE(Get<vt::Rigidbody>("Freezer").isKinematic);
  // Read two frames after the loss, because the body may go on falling until the outcome is
  // noticed.
  const float frozenAt = Pos("Freezer").y;
  Seconds(1.0);
  EXPECT_NEAR(Pos("Freezer").y, frozenAt, 0.05f);
}

TEST_F(Movers, BoxColliderStaysOffUntilTheRopeCheck) {
  EXPECT_FALSE(Get<vt::BoxCollider>("Crate3D").enabled());
  Seconds(1.0);
  EXPECT_FALSE(Get<vt::BoxCollider>("Crate3D").enabled());
  Check({});
  Frames(2);
  EXPECT_TRUE(Get<vt::BoxCollider>("Crate3D").enabled());
}

TEST_F(Movers, TweenAnimationStopsAtItsEndOnAWin) {
  RunTo(0.5);
  controller->DOWin();
  Frames(2);
  EXPECT_FALSE(Get<vt::TweenPreset>("Sign").enabled());
  EXPECT_NEAR(Obj("Sign").transform().localPosition().x, 4.0f, 1e-4f) << "completed: it jumped to its end";
  Seconds(1.0);
  EXPECT_NEAR(Obj("Sign").transform().localPosition().x, 4.0f, 1e-4f);
}

TEST_F(Movers, TweenAnimationKeepsRunningOnALoss) {
  RunTo(0.5);
  controller->DOLose();
  // Read before another frame runs, so the later comparison covers the full half second after the
  // loss.
  const float at = Obj("Sign").transform().localPosition().x;
  Seconds(0.5);
  EXPECT_TRUE(Get<vt::TweenPreset>("Sign").enabled());
  EXPECT_GT(Obj("Sign").transform().localPosition().x, at + 0.5f);
}

// ---- wrap highlight ----

class Outline : public ItemsLevel {
 protected:
  // The two materials are separate objects compared by pointer, so the tests can tell which one
  // the post wears. They are handed over after Load because rope() goes through the loaded level.
  void SetUp() override {
    Load("Items_Outline");
    rope().spritesDefault = normal;
    rope().spritesHighlight = highlight;
    Get<vt::SpriteRenderer>("Post").material = normal;
  }
  const vt::Material* PostMaterial() const { return Get<vt::SpriteRenderer>("Post").material.get(); }
  // Moves the held pointer along a straight line.
  void MoveTo(vt::Vec2 to, int frames = 20) {
    vt::Input& input = scene.GetOrAddSystem<vt::Input>();
    // Steps run from 1 to `frames`, so the last lands exactly on `to`. `at` stays the start of the
    // line until the loop ends. Unlike Drag, the pointer is never released, so a test can wrap and
    // unwrap within one press.
    for (int i = 1; i <= frames; ++i) {
      input.PushPointer(ScreenOf(vt::Vec2::Lerp(at, to, static_cast<float>(i) / frames)), true);
      scene.Frame(kFrame);
    }
    at = to;
    Frames(3);
  }
  // Call this before MoveTo, which draws its line from the point stored here.
  void Press(vt::Vec2 p) {
    scene.GetOrAddSystem<vt::Input>().PushPointer(ScreenOf(p), true);
    at = p;
    Frames(2);
  }

  std::shared_ptr<vt::Material> normal = std::make_shared<vt::Material>();
  std::shared_ptr<vt::Material> highlight = std::make_shared<vt::Material>();
  vt::Vec2 at{};
};

TEST_F(Outline, WrappingHighlightsTheObjectAndUnwrappingRestoresIt) {
  Press({-2.0f, 2.0f});
  MoveTo({2.0f, 4.0f});
  EXPECT_EQ(PostMaterial(), normal.get()) << "the rope passes above the post";
  MoveTo({2.5f, 1.5f});  // down over the post: the rope wraps its peg
  // The piece count confirms that the rope really wrapped, so a failure below points to the
  // highlight and not to the drag's path.
  ASSERT_GE(rope().pieceSave.size(), 2u);
  EXPECT_EQ(PostMaterial(), highlight.get());
  MoveTo({2.0f, 4.0f});  // back up: the wrap is released and its piece goes
  ASSERT_EQ(rope().pieceSave.size(), 1u);
  EXPECT_EQ(PostMaterial(), normal.get());
  MoveTo({2.5f, 1.5f});  // a later wrap highlights it again
  EXPECT_EQ(PostMaterial(), highlight.get());
}

TEST_F(Outline, ActiveWithoutAWrappedObjectOrSpriteHighlightsNothing) {
  ShowRope();
  // A piece between two rope ends touches no wrapped object, so Active finds nothing to highlight.
  vt::RopePiece* free = ropeInit().Pieces().front();  // both band points are rope ends
  auto& first = free->gameObject().AddComponent<InitOutline>();
  first.Active(free, &rope());
  EXPECT_EQ(first.highlighted(), nullptr);
  auto& none = Obj("Frame").AddComponent<InitOutline>();
  none.Active(nullptr, &rope());
  EXPECT_EQ(none.highlighted(), nullptr);
  EXPECT_EQ(none.ropeController.Get(), &rope());
  // Removing a component that highlighted nothing must leave the post's material alone.
  scene.Destroy(none);
  Frames(1);
  EXPECT_EQ(PostMaterial(), normal.get());
}

}  // namespace
}  // namespace vantrel::items_test
