// Partner items: what a zone means depends on whether the partner is falling too, and
// `loseToWin` turns a lose zone into a win while the partner holds.
#include <gtest/gtest.h>

#include <string>

#include "items/item_pull_couple.h"
#include "items/items_level.h"
#include "platform/physics2d/collider2d.h"
#include "platform/render/sprite_renderer.h"

namespace vantrel::items_test {
namespace {

enum class Outcome { None, Win, Lose };
// How an item looks at the end: as it was, shown saved (collider and sprite off, saved look
// on), or only hidden (collider and sprite off, saved look still off).
enum class Look { Normal, Saved, Hidden };

struct CoupleCase {
  const char* name;
  const char* tag;       // of the zone below Left
  bool loseToWin;        // on Left
  bool correctPairing;
  bool partnerFalling;   // Right falls as well (straight rope) or is carried (wrapped rope)
  Outcome outcome;
  const char* pose;      // the stored lose picture (also after a win, where it is set)
  bool leftActive;
  bool rightActive;
  Look leftLook;
  Look rightLook;
  friend void PrintTo(const CoupleCase& c, std::ostream* os) { *os << c.name; }
};

class PullCouple : public ItemsLevel, public ::testing::WithParamInterface<CoupleCase> {
 protected:
  void SetUp() override { Load("Items_PullCouple"); }
  ItemPullCouple& left() const { return Get<ItemPullCouple>("HookL/Left"); }
  ItemPullCouple& right() const { return Get<ItemPullCouple>("HookR/Right"); }

  Look LookOf(const std::string& path) const {
    const bool collider = Get<vt::Collider2D>(path).enabled();
    const bool sprite = Get<vt::SpriteRenderer>(path).enabled();
    const bool saved = Obj(path + "/Saved").activeSelf();
    if (collider && sprite && !saved) return Look::Normal;
    if (!collider && !sprite && saved) return Look::Saved;
    if (!collider && !sprite && !saved) return Look::Hidden;
    ADD_FAILURE() << path << ": collider " << collider << ", sprite " << sprite << ", saved look " << saved;
    return Look::Normal;
  }
};

TEST_P(PullCouple, ZoneBelowLeft) {
  const CoupleCase& c = GetParam();
  Obj("ZoneL").SetTag(c.tag);
  left().loseToWin = c.loseToWin;
  rope().correctPairing = c.correctPairing;
  Link("HookL", "HookC");
  if (c.partnerFalling) {
    Check({&RopeController::isPullRope, &RopeController::fallingFail});
  } else {
    PutUnder("HookR", back());  // the rope carries Right away; Left is left to fall
    Check({&RopeController::isPullRope});
  }
  ASSERT_GT(RunUntil([&] { return left().falling; }, 1.0), 0.0);
  EXPECT_EQ(right().falling, c.partnerFalling);

  // Left reaches its zone about 0.6 s after the drop, well before Right reaches its own.
  const double decidedAt = RunUntil([&] { return decided(); }, 1.0);
  Frames(2);
  switch (c.outcome) {
    case Outcome::None:
      EXPECT_LT(decidedAt, 0.0);
      ExpectUndecided();
      break;
    case Outcome::Win:
      ASSERT_GT(decidedAt, 0.0);
      ExpectWon();
      break;
    case Outcome::Lose:
      ASSERT_GT(decidedAt, 0.0);
      ExpectLost(PoseAt(c.pose));
      break;
  }
  if (c.outcome != Outcome::None) {
    EXPECT_EQ(level->poseLose.Get(), PoseAt(c.pose));
  }
  EXPECT_EQ(Obj("HookL/Left").activeSelf(), c.leftActive);
  EXPECT_EQ(Obj("HookR/Right").activeSelf(), c.rightActive);
  EXPECT_EQ(LookOf("HookL/Left"), c.leftLook);
  EXPECT_EQ(LookOf("HookR/Right"), c.rightLook);
  if (c.outcome != Outcome::None) ExpectOutcomeStands();
}

// Left is the item that drops; Right is its partner.
INSTANTIATE_TEST_SUITE_P(
    Rules, PullCouple,
    ::testing::Values(
        CoupleCase{"BoxLoseLosesAndShowsThePartnerSaved", "BoxLose", false, false, false, Outcome::Lose, "ItemLose",
                   false, true, Look::Normal, Look::Saved},
        CoupleCase{"BoxLoseIgnoredWithACorrectPairing", "BoxLose", false, true, false, Outcome::None, "LevelLose",
                   true, true, Look::Normal, Look::Normal},
        CoupleCase{"LoseToWinWinsInBoxLose", "BoxLose", true, false, false, Outcome::Win, "ItemLose", false, true,
                   Look::Normal, Look::Saved},
        CoupleCase{"LoseToWinWinsInBoxLoseWithACorrectPairing", "BoxLose", true, true, false, Outcome::Win,
                   "ItemLose", false, true, Look::Normal, Look::Saved},
        CoupleCase{"BoxLoseWithBothFallingLosesBoth", "BoxLose", false, false, true, Outcome::Lose, "General", false,
                   false, Look::Normal, Look::Normal},
        CoupleCase{"LoseToWinWithBothFallingLosesBoth", "BoxLose", true, false, true, Outcome::Lose, "General", false,
                   false, Look::Normal, Look::Normal},
        CoupleCase{"BoxLose2WithBothFallingLoses", "BoxLose2", false, false, true, Outcome::Lose, "General", true,
                   true, Look::Normal, Look::Normal},
        CoupleCase{"LoseToWinWinsInBoxLose2AndHidesThePartner", "BoxLose2", true, false, false, Outcome::Win,
                   "ItemLose2", true, true, Look::Normal, Look::Hidden},
        CoupleCase{"BoxLose2LosesAndShowsThePartnerSaved", "BoxLose2", false, false, false, Outcome::Lose,
                   "ItemLose2", true, true, Look::Normal, Look::Saved},
        CoupleCase{"BoxWinWithACorrectPairingShowsBothSaved", "BoxWin", false, true, false, Outcome::Win, "LevelLose",
                   true, true, Look::Saved, Look::Saved},
        CoupleCase{"BoxWinWithoutACorrectPairingDoesNothing", "BoxWin", false, false, false, Outcome::None,
                   "LevelLose", true, true, Look::Normal, Look::Normal}),
    [](const ::testing::TestParamInfo<CoupleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::items_test
