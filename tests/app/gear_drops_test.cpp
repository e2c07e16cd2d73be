// The gear drops that the pair check replays before every pair: the solution's drags marked
// "rope": false, and the moment the rope goes down after them.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/pair_check.h"

namespace {

using nlohmann::json;

struct Case {
  const char* name;
  const char* solution;
  size_t drops;
  double ropeStart;  // only checked when there are drops
};

const Case kCases[] = {
    {"NoGearPuzzle", R"([{"t": 1.0, "action": "drag", "points": [[0, 0], [1, 1]], "duration": 1.0}])", 0, 0.0},
    {"RopeAfterTheDrops",
     R"([{"t": 0.5, "action": "drag", "rope": false, "points": [[0, 0], [1, 1]], "duration": 1.0},
         {"t": 1.6, "action": "drag", "rope": false, "points": [[2, 0], [1, 1]]},
         {"t": 3.0, "action": "drag", "rope": true, "points": ["#a", "#b"], "duration": 0.8}])",
     2, 3.0},
    // Without a rope of its own the rope goes down a second after the last drop (0.5 s default).
    {"NoRopeDrag", R"([{"t": 0.5, "action": "drag", "rope": false, "points": [[0, 0], [1, 1]]}])", 1, 2.0},
    // A rope written to start while a gear is still carried waits for the drop to end.
    {"RopeNeverBeforeTheDropEnds",
     R"([{"t": 1.0, "action": "drag", "points": ["#a", "#b"]},
         {"t": 0.5, "action": "drag", "rope": false, "points": [[0, 0], [1, 1]], "duration": 2.0}])",
     1, 2.5},
    // Only drags count; a malformed entry is left to the script parser.
    {"OtherActionsAreNotDrops",
     R"([{"t": 0.5, "action": "press", "rope": false, "x": 0, "y": 0}, {"t": 0.6, "action": "release"},
         {"action": "drag", "rope": false, "points": [[0, 0], [1, 1]]}, 7])",
     0, 0.0},
};

class GearDropsOfSolution : public ::testing::TestWithParam<Case> {};

TEST_P(GearDropsOfSolution, KeepsTheMarkedDragsAndTimesTheRopeAfterThem) {
  vantrel::GearDrops drops = vantrel::SolutionGearDrops(json::parse(GetParam().solution));
  ASSERT_TRUE(drops.actions.is_array());
  ASSERT_EQ(drops.actions.size(), GetParam().drops);
  for (const json& a : drops.actions) EXPECT_EQ(a["rope"], false);
  if (GetParam().drops > 0) {
    EXPECT_DOUBLE_EQ(drops.ropeStart, GetParam().ropeStart);
  }
}

INSTANTIATE_TEST_SUITE_P(Solutions, GearDropsOfSolution, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
