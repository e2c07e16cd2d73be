// Traps crossed by the player's rope, the general zone reactors and the time limit after the
// rope check.
#include <gtest/gtest.h>

#include <string>

#include "items/control_lose_extra.h"
#include "items/item_falling.h"
#include "items/items_level.h"
#include "items/trap.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "sound/sound_manager.h"
#include "sound/sound_test_support.h"

namespace vantrel::items_test {
namespace {

// Tests what ends a level besides the pulled items: a trap hit by the rope, zones entered by
// falling bodies, and a time limit that runs from the rope check. The trap tests mostly get the
// moment of the hit from DragAcrossTheSaw and measure the later effects against it. The zone tests
// retag a zone, let a body go and wait for a decision. A decided level cannot serve a second
// round, so the test with two rounds destroys its level and loads it again.
class Zones : public ItemsLevel {
 protected:
  void SetUp() override { Load("Items_Zones"); }
  Trap& saw() const { return Get<Trap>("Saw"); }
  bool RopeShown() const { return ropeInit().gameObject().activeSelf(); }
  // Needs both objects to be gone, so its negation still holds while just one of them is hidden.
  bool Hidden() const { return !Obj("Cloud").activeSelf() && !Obj("Bird").activeSelf(); }

  // Presses on hook A and drags the rope's end up through the saw towards (2, 6); returns the
  // game time of the frame in which the rope crossed it. The controller ends the drag there, so
  // from the next frame on the back end no longer follows the pointer.
  double DragAcrossTheSaw() {
    vt::Input& input = scene.GetOrAddSystem<vt::Input>();
    const vt::Vec2 from{-2.0f, 2.0f};
    const vt::Vec2 to{2.0f, 6.0f};
    input.PushPointer(ScreenOf(from), true);
    scene.Frame(kFrame);
    EXPECT_TRUE(RopeShown()) << "the press did not start a rope";
    double hitAt = -1.0;
    constexpr int kSteps = 60;
    // Sixty equal steps, one per frame, move the pointer by about 0.067 on each axis; step 30 is
    // at (0, 4). Small steps keep the rope from jumping over the saw. The loop ends early once a
    // hit is found.
    for (int i = 1; i <= kSteps && hitAt < 0.0; ++i) {
      const vt::Vec2 pointer = vt::Vec2::Lerp(from, to, static_cast<float>(i) / kSteps);
      // Read before the frame runs, because the mismatch found below only appears one frame after
      // the hit. The time wanted is that of the frame before.
      const double previousFrame = Now();
      input.PushPointer(ScreenOf(pointer), true);
      scene.Frame(kFrame);
      // While the drag lives, the back end sits on the pointer. A gap above 0.001 means that the
      // controller has ended the drag.
      if (vt::Vec2::Distance(back().transform().position().xy(), pointer) > 1e-3f) hitAt = previousFrame;
    }
    // The release is only queued here and is handled in the next frame the caller runs. The result
    // is still -1 if the rope never met the saw.
    input.PushPointer(ScreenOf(to), false);
    return hitAt;
  }
};

TEST_F(Zones, LosingTrapChangesLookAtOnceHidesTheRopeAtAQuarterAndLosesAtOneSecond) {
  const double hitAt = DragAcrossTheSaw();
  ASSERT_GT(hitAt, 0.0) << "the rope never crossed the trap";
  EXPECT_FALSE(Obj("Saw/Before").activeSelf());
  EXPECT_TRUE(Obj("Saw/After").activeSelf());
  // The look changes first and the rope is still visible, which separates the bite from the rope's
  // removal a quarter of a second after the hit.
  EXPECT_TRUE(RopeShown());
  const double ropeGoneAt = RunUntil([&] { return !RopeShown(); }, 1.0);
  EXPECT_NEAR(ropeGoneAt - hitAt, 0.25, kSlack);
  // Checked between the two delayed steps: the rope is gone, but the hiding and the loss are not
  // due until one second.
  EXPECT_FALSE(Hidden());
  ExpectUndecided();
  const double lostAt = RunUntil([&] { return level->isLose; }, 1.5);
  EXPECT_NEAR(lostAt - hitAt, 1.0, kSlack);
  EXPECT_TRUE(Hidden());
  ExpectLost(PoseAt("ItemLose"));
  ExpectOutcomeStands();
}

// A trap that switches itself off right after the bite (a clam shutting its jaws) still loses
// the level, at the same moment: otherwise the rope is gone and the level is never decided.
TEST_F(Zones, LosingTrapSwitchedOffAfterTheBiteStillLosesAtOneSecond) {
  const double hitAt = DragAcrossTheSaw();
  ASSERT_GT(hitAt, 0.0) << "the rope never crossed the trap";
  // At 0.1 s the bite is over but neither the 0.25 s step nor the 1 s step has come, so both have
  // to run with the trap switched off.
  Seconds(0.1);
  Obj("Saw").SetActive(false);
  const double lostAt = RunUntil([&] { return level->isLose; }, 1.5);
  ASSERT_GT(lostAt, 0.0) << "the switched-off trap never lost the level";
  EXPECT_NEAR(lostAt - hitAt, 1.0, kSlack);
  EXPECT_FALSE(RopeShown());
  EXPECT_TRUE(Hidden());
  ExpectLost(PoseAt("ItemLose"));
}

TEST_F(Zones, NonLosingTrapReleasesItsBodyAtAQuarterAndDeclaresNothing) {
  // Must be set before the drag, since the hit itself decides whether the look changes.
  saw().isLoseImmediate = false;
  const double hitAt = DragAcrossTheSaw();
  ASSERT_GT(hitAt, 0.0);
  EXPECT_TRUE(Obj("Saw/Before").activeSelf()) << "only a losing hit changes the look";
  const double releasedAt =
      RunUntil([&] { return Get<vt::Rigidbody2D>("Weight").bodyType == vt::RigidbodyType2D::Dynamic; }, 1.0);
  EXPECT_NEAR(releasedAt - hitAt, 0.25, kSlack);
  EXPECT_FALSE(RopeShown());
  const double hiddenAt = RunUntil([&] { return Hidden(); }, 1.5);
  EXPECT_NEAR(hiddenAt - hitAt, 1.0, kSlack);
  // Gives the released body time to fall and also shows that no late loss follows the hiding.
  Seconds(1.0);
  EXPECT_LT(Obj("Weight").transform().position().y, 3.0f) << "the released body falls";
  ExpectUndecided();
}

TEST_F(Zones, TrapHitAfterTheLevelIsDecidedStillHidesButDoesNotRelabelTheOutcome) {
  ShowRope();
  controller->DOWin();
  // Called directly, without a crossing rope, so that the hit surely comes after the win.
  saw().Attacked();
  // Long enough for both delayed steps, at 0.25 s and at 1 s, to have run before the outcome is
  // read.
  Seconds(1.0 + kSlack);
  EXPECT_FALSE(RopeShown());
  EXPECT_TRUE(Hidden());
  ExpectWon();
  EXPECT_EQ(level->poseLose.Get(), PoseAt("LevelLose"));
}

TEST_F(Zones, TrapPlaysItsOwnSoundOrElseTheCommonTrapSound) {
  // Half a second of sound outlasts the test's two hits, so the first voice is still counted when
  // the second one starts.
  test::WriteWav(dir / "audio/hit.wav", 0.5);
  test::WriteWav(dir / "audio/trap.wav", 0.5);
  vt::AudioSystem* audio = nullptr;
  {
    test::QuietLog quiet;  // a machine without a sound card warns once
    audio = &scene.GetOrAddSystem<vt::AudioSystem>();
  }
  // Set before the clips are loaded, because they are asked for by bare name and the files lie in
  // the audio folder below this root.
  audio->contentRoot = dir.path();
  vt::GameObject& object = scene.CreateObject("SoundManager");
  auto& effects = object.AddComponent<vt::AudioSource>();
  auto& sound = object.AddComponent<SoundManager>();
  sound.audioSource = &effects;
  sound.trap = audio->LoadClip("trap");
  const SoundClip own = audio->LoadClip("hit");
  ASSERT_TRUE(sound.trap && own);
  Frames(1);

  // A playing voice holds its clip.
  const long trapUses = sound.trap.use_count();
  saw().Attacked();
  EXPECT_EQ(audio->voiceCount(), 1);
  EXPECT_GT(sound.trap.use_count(), trapUses) << "no clip of its own: the common trap sound";
  const long ownUses = own.use_count();
  saw().audioClip = own;
  saw().Attacked();
  EXPECT_EQ(audio->voiceCount(), 2);
  EXPECT_GT(own.use_count(), ownUses);
}

// ---- ItemDetection ----

struct DetectionCase {
  const char* tag;
  bool wins;
  const char* pose;
  friend void PrintTo(const DetectionCase& c, std::ostream* os) { *os << c.tag; }
};

class Detection : public Zones, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(Detection, ZoneDecides) {
  const DetectionCase& c = GetParam();
  Obj("ProbeZone").SetTag(c.tag);
  // The probe is held until now. Turning it dynamic after the retagging lets it fall into a zone
  // that already has the tag under test.
  Get<vt::Rigidbody2D>("Probe").bodyType = vt::RigidbodyType2D::Dynamic;
  ASSERT_GT(RunUntil([&] { return decided(); }, 2.0), 0.0);
  if (c.wins) {
    ExpectWon();
  } else {
    ExpectLost(PoseAt(c.pose));
  }
  ExpectOutcomeStands();
}

INSTANTIATE_TEST_SUITE_P(Tags, Detection,
                         ::testing::Values(DetectionCase{"BoxLose", false, "ItemLose"},
                                           DetectionCase{"BoxLose2", false, "ItemLose2"},
                                           DetectionCase{"BoxWin", true, ""}),
                         [](const ::testing::TestParamInfo<DetectionCase>& info) {
                           return std::string(info.param.tag);
                         });

// ---- ItemFalling ----

TEST_F(Zones, FallerAtRestKeepsItsRotationFrozen) {
  Seconds(3.0);
  EXPECT_TRUE(Get<vt::Rigidbody2D>("Faller").freezeRotation());
}

TEST_F(Zones, FallerThatMovesAfterTheFirstSecondMayTumble) {
  // Past the first second the item watches for movement, but a body at rest must still be frozen.
  // This makes the sideways push below the only cause of the release.
  Seconds(1.2);
  ASSERT_TRUE(Get<ItemFalling>("Faller").checkFreezeRotation);
  ASSERT_TRUE(Get<vt::Rigidbody2D>("Faller").freezeRotation());
  Get<vt::Rigidbody2D>("Faller").SetVelocity({1.0f, 0.0f});
  const double releasedAt = RunUntil([&] { return !Get<vt::Rigidbody2D>("Faller").freezeRotation(); }, 0.5);
  EXPECT_GT(releasedAt, 0.0);
}

TEST_F(Zones, FallerLosesOrWinsInItsZoneAndVanishes) {
  for (const char* tag : {"BoxLose", "BoxWin"}) {
    SCOPED_TRACE(tag);
    // The first round leaves a lost level with a vanished faller, so the winning round needs a new
    // one.
    if (std::string(tag) == "BoxWin") {
      root->SetActive(false);
      scene.Destroy(*root);
      Load("Items_Zones");
    }
    Obj("FallerZone").SetTag(tag);
    // The shelf carries the faller; without it the body drops into the zone that was tagged just
    // before.
    Obj("Shelf").SetActive(false);
    ASSERT_GT(RunUntil([&] { return decided(); }, 2.0), 0.0);
    if (std::string(tag) == "BoxWin") {
      ExpectWon();
    } else {
      ExpectLost(PoseAt("ItemLose"));
    }
    EXPECT_FALSE(Obj("Faller").activeSelf());
  }
}

// ---- ControlLoseExtra ----

TEST_F(Zones, TimeLimitLosesThreeSecondsAfterTheCheckWithItsPose) {
  // No flags are passed, so the check only starts the clock and no item rule can decide the level
  // first.
  Check({});
  const double lostAt = AfterCheck([&] { return level->isLose; }, 4.0);
  EXPECT_GE(lostAt, 3.0);
  EXPECT_LE(lostAt, 3.0 + kSlack);
  ExpectLost(PoseAt("General"));
  ExpectOutcomeStands();
}

TEST_F(Zones, TimeLimitLetsAWinWithinItsTimeStand) {
  Check({});
  Seconds(1.0);
  Get<vt::Rigidbody2D>("Probe").bodyType = vt::RigidbodyType2D::Dynamic;
  Obj("ProbeZone").SetTag("BoxWin");
  // One second has passed and the win may take 1.5 s more, so it comes by 2.5 s at the latest,
  // inside the limit of 3 s.
  ASSERT_GT(RunUntil([&] { return level->isWin; }, 1.5), 0.0);
  // Carries the level well beyond the 3 s limit, where a late loss would show.
  Seconds(3.0);
  ExpectWon();
  EXPECT_EQ(level->poseLose.Get(), PoseAt("LevelLose"));
}

}  // namespace
}  // namespace vantrel::items_test
