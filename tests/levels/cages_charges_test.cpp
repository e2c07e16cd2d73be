// Two things that must happen together: the cages of level 43 (both must arrive within the
// 2 s check) and the charges of level 16 (the first contact sets off both, once).
#include <gtest/gtest.h>

#include <string>

#include "levels/cage_level43.h"
#include "levels/item_tnt_level16.h"
#include "levels/script_level.h"
#include "platform/physics2d/collider2d.h"

namespace vantrel::levels_test {
namespace {

struct CageCase {
  const char* name;
  float gravityB;      // the second cage's gravity scale: how late it arrives
  double minApart;     // seconds between the arrivals, at least …
  double maxApart;     // … and at most
  bool wins;
};

class Cages : public ::testing::TestWithParam<CageCase> {};

TEST_P(Cages, TheFirstCagesCheckTwoSecondsLaterDecides) {
  const CageCase& c = GetParam();
  ScriptLevel run("CageLevel43", 43, json::array(), 1, [&](json& level) {
    (*FindNode(level, "CageB"))["components"][0]["Rigidbody2D"]["gravityScale"] = c.gravityB;
  });
  ASSERT_TRUE(run.loaded());
  auto& a = run.Get<CageLevel43>("CageA");
  auto& b = run.Get<CageLevel43>("CageB");
  const double aAt = run.RunUntil([&] { return a.isDetectWin; }, 3.0);
  ASSERT_GT(aAt, 0.0);
  const double bAt = run.RunUntil([&] { return b.isDetectWin || run.decided(); }, 6.0);
  ASSERT_GT(bAt, 0.0);
  if (c.wins) {
    ASSERT_TRUE(b.isDetectWin);
    EXPECT_GE(bAt - aAt, c.minApart);
    EXPECT_LE(bAt - aAt, c.maxApart);
    ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 3.0), 0.0);
    run.ExpectWon();
    EXPECT_NEAR(run.wonAt - aAt, CageLevel43::kCheckSeconds, kSlack);
  } else {
    // The first cage's check came before the second cage: lost with the late cage's picture.
    EXPECT_FALSE(b.isDetectWin);
    run.ExpectLost("Wet");
    EXPECT_NEAR(run.lostAt - aAt, CageLevel43::kCheckSeconds, kSlack);
    ASSERT_GT(run.RunUntil([&] { return b.isDetectWin; }, 4.0), 0.0);
    EXPECT_GE(run.Now() - aAt, c.minApart);
    run.RunFor(CageLevel43::kCheckSeconds + 0.2);  // the late cage's own check finds its partner
    run.ExpectLost("Wet");
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, Cages,
                         ::testing::Values(CageCase{"OneSecondApartWin", 0.036f, 0.8, 1.2, true},
                                           CageCase{"ThreeSecondsApartLose", 0.00708f, 2.8, 3.3, false}),
                         [](const ::testing::TestParamInfo<CageCase>& info) { return std::string(info.param.name); });

TEST(Charges, TheFirstContactSetsOffBothChargesAndALaterOneWhosePartnerWentOffDoesNothing) {
  ScriptLevel run("ItemTNTLevel16", 16, json::array());
  ASSERT_TRUE(run.loaded());
  auto& a = run.Get<ItemTNTLevel16>("ChargeA");
  auto& b = run.Get<ItemTNTLevel16>("ChargeB");
  ASSERT_GT(run.RunUntil([&] { return run.Obj("BoomAB").activeSelf(); }, 2.0), 0.0) << "the spark set nothing off";
  EXPECT_TRUE(a.isDetected);
  EXPECT_FALSE(b.isDetected) << "the partner went off too";
  EXPECT_FALSE(run.Obj("FuseA").activeSelf());
  EXPECT_FALSE(run.Obj("FuseB").activeSelf());
  EXPECT_FALSE(run.Get<vt::Collider2D>("ChargeA").enabled());
  EXPECT_FALSE(run.Get<vt::Collider2D>("ChargeB").enabled());
  // The second spark reaches charge C, whose partner A has already gone off.
  auto& c = run.Get<ItemTNTLevel16>("ChargeC");
  ASSERT_GT(run.RunUntil([&] { return run.Obj("Spark2").transform().position().y < -0.5f; }, 3.0), 0.0);
  EXPECT_FALSE(c.isDetected);
  EXPECT_TRUE(run.Obj("FuseC").activeSelf());
  EXPECT_TRUE(run.Get<vt::Collider2D>("ChargeC").enabled());
  EXPECT_FALSE(run.Obj("BoomC").activeSelf());
  run.ExpectUndecided();
}

}  // namespace
}  // namespace vantrel::levels_test
