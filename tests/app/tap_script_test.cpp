// Solutions turned into taps for `vantrel verify --tap`.
#include <gtest/gtest.h>

#include "app/tap_script.h"

namespace vantrel {
namespace {

using nlohmann::json;

// The presses of a converted script as (t, x, y), each followed by its release.
std::vector<std::array<double, 3>> Taps(const json& out) {
  std::vector<std::array<double, 3>> taps;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i]["action"] != "press") continue;
    EXPECT_LT(i + 1, out.size());
    EXPECT_EQ(out[i + 1]["action"], "release");
    EXPECT_NEAR(out[i + 1]["t"].get<double>() - out[i]["t"].get<double>(), kTapHoldSeconds, 1e-9);
    taps.push_back({out[i]["t"].get<double>(), out[i]["x"].get<double>(), out[i]["y"].get<double>()});
  }
  return taps;
}

TEST(TapScriptTest, ADragBecomesATapOnEachPointWhenTheDragWouldReachIt) {
  // The path is 3 + 1 = 4 units long and takes 0.8 s, so the drag spends 0.2 s on each unit: the
  // corner is due at 1.0 + 3 * 0.2 = 1.6 and the last point at 1.0 + 0.8 = 1.8.
  json drag = json::parse(R"([{"t": 1.0, "action": "drag", "points": [[0, 0], [3, 0], [3, 1]], "duration": 0.8}])");
  auto taps = Taps(TapScriptFromActions(drag));
  ASSERT_EQ(taps.size(), 3u);
  EXPECT_DOUBLE_EQ(taps[0][0], 1.0);
  EXPECT_NEAR(taps[1][0], 1.6, 1e-9);  // 3 of the 4 units
  EXPECT_NEAR(taps[2][0], 1.8, 1e-9);
  EXPECT_EQ(taps[1][1], 3.0);
  EXPECT_EQ(taps[2][2], 1.0);
}

TEST(TapScriptTest, PressMovesAndAReleaseElsewhereAreTaps) {
  // The release has a position of its own, one unit past the last move, so it adds a third tap
  // after those for the press at (0, 0) and the move to (1, 0).
  json script = json::parse(R"([
    {"t": 0.5, "action": "move", "x": 9, "y": 9},
    {"t": 1.0, "action": "press", "x": 0, "y": 0},
    {"t": 1.2, "action": "move", "x": 1, "y": 0},
    {"t": 1.4, "action": "release", "x": 2, "y": 0}])");
  json out = TapScriptFromActions(script);
  auto taps = Taps(out);
  ASSERT_EQ(taps.size(), 3u);
  EXPECT_EQ(taps[2][1], 2.0);
  EXPECT_EQ(out[0]["action"], "move") << "a move before any press is only the pointer hovering";
}

TEST(TapScriptTest, OtherActionsAndNonRopeDragsStayAndTapsKeepTheirSpacing) {
  // At the first drag's own pace its points would be reached at 1.0, 1.0001 and 1.01, so the
  // spacing checks below hold only if the later taps are pushed back.
  json script = json::parse(R"([
    {"t": 1.0, "action": "drag", "points": [[0, 0], [0, 0.01], [0, 1]], "duration": 0.01},
    {"t": 2.0, "action": "drag", "rope": false, "points": [[5, 5], [6, 6]], "duration": 0.5},
    {"t": 3.0, "action": "click", "path": "Main/Canvas/WinPopup/Buttons/Next"},
    {"t": 4.0, "action": "wait", "path": "Main/Canvas/X", "timeout": 3}])");
  json out = TapScriptFromActions(script);
  auto taps = Taps(out);
  ASSERT_EQ(taps.size(), 3u);
  EXPECT_GE(taps[1][0] - taps[0][0], kTapSpacingSeconds - 1e-9);
  EXPECT_GE(taps[2][0] - taps[1][0], kTapSpacingSeconds - 1e-9);
  size_t kept = 0;
  // Each match adds 1: the drag with "rope" false, the click and the wait. A rope drag left in
  // beside its taps would make the count 4.
  for (const json& a : out) kept += a["action"] == "drag" || a["action"] == "click" || a["action"] == "wait";
  EXPECT_EQ(kept, 3u);
  EXPECT_EQ(TapScriptFromActions(json::object()), json::object()) << "not a list: left for the parser to refuse";
}

}  // namespace
}  // namespace vantrel
