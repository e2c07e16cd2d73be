// Tap-to-draw and the large hit radius in a real level: taps on the start point, on points the
// rope should pass and on the end point lay the rope through the drag path; taps that cannot
// start a rope or that land on a button change nothing; a drag still works.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <variant>

#include "base/section_settings.h"
#include "platform/store/key_value_store.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "rope_scene.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using rope_test::RopeScene;

// Where a tap lands: a linked point by name, a world position, or the test's button.
struct OnButton {};
using TapAt = std::variant<std::string, vt::Vec2, OnButton>;

// Under the peg at the bottom of Rope_Kinds, from the left column to the right one.
const std::vector<TapAt> kUnderThePeg = {vt::Vec2{-0.9f, -6.5f}, vt::Vec2{0.9f, -6.5f}};

struct TapCase {
  const char* name;
  std::vector<TapAt> taps;
  bool linked;         // a rope was linked and classified
  const char* kind;    // "anchor", "pull" or "" (when not linked)
  bool bent;           // the linked rope wraps round the peg
  bool ropeShown;      // the rope is visible at the end (linked, or still being laid)
  int buttonClicks;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

std::vector<TapAt> Join(std::vector<TapAt> a, const std::vector<TapAt>& b, std::vector<TapAt> c) {
  a.insert(a.end(), b.begin(), b.end());
  a.insert(a.end(), c.begin(), c.end());
  return a;
}

class RopeTapTest : public ::testing::TestWithParam<TapCase> {
 protected:
  void SetUp() override {
    store_ = vt::KeyValueStore::Open(data_ / "vantrel.db");
    prefs_.emplace(store_.get());
    SectionSettings::SetTapToDraw(true);
    ASSERT_TRUE(s.Load("Rope_Kinds"));
    // A small button in the empty middle of the level, between the rows of points.
    vt::RectTransform& canvas = vt::RectTransform::Create(s.scene, "Canvas");
    canvas.gameObject().AddComponent<vt::Canvas>();
    vt::RectTransform& bar = vt::RectTransform::Create(s.scene, "Button", &canvas.transform());
    bar.anchorMin = {0.45f, 0.6f};
    bar.anchorMax = {0.55f, 0.65f};
    bar.sizeDelta = {0.0f, 0.0f};
    bar.gameObject().AddComponent<vt::Image>();
    bar.gameObject().AddComponent<vt::Button>().onClick.AddListener([this] { ++clicks; });
    s.Frames(1);
  }

  vt::Vec2 WorldOf(const TapAt& at) {
    if (const auto* name = std::get_if<std::string>(&at)) return s.Where(*name);
    if (const auto* p = std::get_if<vt::Vec2>(&at)) return *p;
    const vt::Vec2 size = vt::RenderSystem::Of(s.scene).screenSize();
    const vt::Camera* camera = vt::Camera::Main(s.scene);
    return camera->ScreenToWorldPoint({size.x * 0.5f, size.y * 0.625f, 0.0f}).xy();
  }
  // A tap: pressed for two frames and released where it was pressed; then the rope is given
  // time to travel there.
  void Tap(const TapAt& at) {
    const vt::Vec2 p = WorldOf(at);
    s.Press(p);
    s.Press(p);
    s.Release();
    s.Seconds(0.8);
  }

  vt::test::TempDir data_;
  std::unique_ptr<vt::KeyValueStore> store_;
  std::optional<vt::ScopedPrefs> prefs_;
  RopeScene s;  // after the store: its level reads the settings
  int clicks = 0;
};

TEST_P(RopeTapTest, LaysTheRopeAlongTheTappedPoints) {
  const TapCase& c = GetParam();
  for (const TapAt& at : c.taps) Tap(at);
  s.Seconds(0.3);
  RopeController& r = *s.rope;
  EXPECT_EQ(r.isCheckedRope, c.linked);
  EXPECT_EQ(r.isAnchorRope, std::string(c.kind) == "anchor");
  EXPECT_EQ(r.isPullRope, std::string(c.kind) == "pull");
  if (c.linked) {
    EXPECT_EQ(s.ropeComponent().pieceCount() >= 2, c.bent) << "pieces: " << s.ropeComponent().pieceCount();
    EXPECT_TRUE(r.correctPairing || (std::string(c.kind) == "pull" && !c.bent));
    EXPECT_EQ(r.fallingFail, std::string(c.kind) == "pull" && !c.bent);
  }
  EXPECT_EQ(s.ropeObject().activeSelf(), c.ropeShown);
  EXPECT_EQ(clicks, c.buttonClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, RopeTapTest,
    ::testing::Values(
        TapCase{"StartThenEndLaysAStraightRope", {std::string("AS"), std::string("AD")}, true, "anchor", false, true, 0},
        TapCase{"PassingPointsBendTheRopeRoundThePeg",
                Join({std::string("PS")}, kUnderThePeg, {std::string("PD")}), true, "pull", true, true, 0},
        TapCase{"StraightPullWithoutPassingPointsFails", {std::string("PS"), std::string("PD")}, true, "pull", false,
                true, 0},
        TapCase{"TapInEmptySpaceStartsNothing", {vt::Vec2{0.0f, 0.8f}}, false, "", false, false, 0},
        TapCase{"EmptySpaceAfterTheStartIsAPassingPoint", {std::string("AS"), vt::Vec2{0.0f, 0.8f}}, false, "", false,
                true, 0},
        TapCase{"TapOnTheStartPointTakesTheRopeBack", {std::string("AS"), std::string("AS")}, false, "", false, false,
                0},
        TapCase{"TapOnAButtonPressesItAndLaysNothing",
                {std::string("AS"), OnButton{}, std::string("AD")}, true, "anchor", false, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class RopeTapSettingsTest : public RopeTapTest {};

TEST_F(RopeTapSettingsTest, ADragStillWorksWithTapToDraw) {
  s.Link("AS", {}, "AD");
  EXPECT_TRUE(s.rope->isAnchorRope);
  EXPECT_EQ(s.ropeComponent().pieceCount(), 1);
}

TEST_F(RopeTapSettingsTest, TheButtonTapDoesNotMoveTheRope) {
  Tap(std::string("AS"));
  const vt::Vec3 before = s.back().transform().position();
  Tap(OnButton{});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(s.back().transform().position(), before);
}

TEST_F(RopeTapSettingsTest, LargeHitRadiusFindsAPointBesideThePress) {
  // Half a unit to the right of AS: beside its collider, within the large radius.
  const vt::Vec2 beside = s.Where("AS") + vt::Vec2{0.45f, 0.0f};
  Tap(beside);
  EXPECT_FALSE(s.rope->startLinkedPoint) << "without the setting a press beside the point misses it";

  SectionSettings::SetLargeHitRadius(true);
  s.scene.DestroyImmediate(*s.levelObject);
  ASSERT_TRUE(s.Load("Rope_Kinds"));  // settings are read when a level starts
  Tap(beside);
  EXPECT_EQ(s.rope->startLinkedPoint.Get(), s.Point("AS"));
}

}  // namespace
}  // namespace vantrel
