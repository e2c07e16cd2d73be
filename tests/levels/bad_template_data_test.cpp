// Level scripts placed with bad template data: a reference a script cannot work without that is
// missing, names nothing, or names an object of the wrong type, or a gear list left empty, is
// refused when the level loads, in one error line naming the level file and the field; a
// reference the script may go without plays on without it.
#include <gtest/gtest.h>

#include <string>

#include "levels/ball_machine_level78.h"
#include "levels/script_level.h"

namespace vantrel::levels_test {
namespace {

// The error lines these cases expect are checked through the capture, not printed.
struct QuietLog {
  QuietLog() : saved(vt::Log::GetEcho()) { vt::Log::SetEcho(vt::Log::Echo::Silent); }
  ~QuietLog() { vt::Log::SetEcho(saved); }
  vt::Log::Echo saved;
};

// The fixture's script component on the object `name`.
json& ScriptFields(json& level, const char* name, const char* type) {
  for (json& c : (*FindNode(level, name))["components"]) {
    if (c.contains(type)) return c[type];
  }
  throw std::runtime_error(std::string("no ") + type + " on " + name);
}

struct RefusedCase {
  const char* name;
  const char* fixture;
  int level;
  const char* object;
  const char* type;
  const char* field;
  json value;           // null: the field is left out
  const char* problem;  // a piece of the error line
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, TheLevelIsRefusedInOneLineNamingTheFileAndTheField) {
  const RefusedCase& c = GetParam();
  QuietLog quiet;
  ScriptLevel run(c.fixture, c.level, json::array(), 1, [&](json& level) {
    json& fields = ScriptFields(level, c.object, c.type);
    if (c.value.is_null()) {
      fields.erase(c.field);
    } else {
      fields[c.field] = c.value;
    }
  });
  EXPECT_FALSE(run.loaded());
  run.RunFor(0.5);  // the game goes on (back to the level list)
  ASSERT_EQ(run.log.CountLevel(vt::LogLevel::Error), 1);
  std::string line;
  for (const vt::LogLine& l : run.log.Lines()) {
    if (l.level == vt::LogLevel::Error) line = l.text;
  }
  const std::string file = "Level_" + std::to_string(c.level) + ".json";
  EXPECT_NE(line.find(file), std::string::npos) << line;
  EXPECT_NE(line.find(std::string("field \"") + c.field), std::string::npos) << line;
  EXPECT_NE(line.find(c.problem), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Refused,
    ::testing::Values(
        RefusedCase{"CagePartnerMissing", "CageLevel43", 43, "CageA", "CageLevel43", "cagePartner", nullptr, "required"},
        RefusedCase{"CagePartnerOfTheWrongType", "CageLevel43", 43, "CageA", "CageLevel43", "cagePartner", "path:ZoneA",
                    "has no CageLevel43"},
        RefusedCase{"ChargePartnerNamesNothing", "ItemTNTLevel16", 16, "ChargeA", "ItemTNTLevel16", "partner", "#nothing",
                    "no object has the id"},
        RefusedCase{"TrapStarterWithoutTrap", "TrapLazeLevel99", 99, "Starter", "ActiveTrapLazeLevel99", "lazeLevel99",
                    "path:Runner", "has no TrapLazeLevel99"},
        RefusedCase{"BallTemplateMissingFile", "BallMachineLevel78", 78, "Machine", "BallMachineLevel78", "ballTemplate",
                    "Prefabs/scripts/NoSuchBall", "no template"},
        RefusedCase{"BallTemplateLeftOut", "BallMachineLevel78", 78, "Machine", "BallMachineLevel78", "ballTemplate", nullptr,
                    "required"},
        RefusedCase{"ControlPointNotALinkedPoint", "ControlLevel61", 61, "Control", "ControlLevel61", "linkedPoint3",
                    "path:Control", "has no LinkedPoint"},
        RefusedCase{"MoverMissing", "ItemLevel30", 30, "Body", "ItemLevel30", "objMove", nullptr, "required"},
        RefusedCase{"BalloonPartnerMissing", "WaterBalloonLevel23", 23, "BalloonLow", "WaterBalloonLevel23", "partner", nullptr,
                    "required"},
        RefusedCase{"FallingItemWithoutCondition", "ItemFallingLevel14", 14, "Item", "ItemFallingLevel14", "extraCodition",
                    nullptr, "required"},
        RefusedCase{"RockGearListEmpty", "RockLevel37", 37, "Rock", "RockLevel37", "listGear", json::array(), "required"},
        RefusedCase{"ManholeGearListLeftOut", "ManholeCoverLevel40", 40, "Cover", "ManholeCoverLevel40", "listGear", nullptr,
                    "required"},
        RefusedCase{"ManholeWaterLeftOut", "ManholeCoverLevel40", 40, "Cover", "ManholeCoverLevel40", "water", nullptr,
                    "required"},
        RefusedCase{"ArrowRollerNotARollingItem", "ArrowLevel44", 44, "Arrow", "ArrowLevel44", "itemRoll", "path:Target",
                    "has no ItemRoll"},
        RefusedCase{"RollingItemBodyLeftOut", "ItemLevel50", 50, "Item", "ItemLevel50", "rb", nullptr, "required"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Optional references left empty: the level plays, the script skips what is not there.
TEST(OptionalReferences, EmptyLooksAndAnEmptyBoxListPlayWithoutThem) {
  {
    SCOPED_TRACE("CharLevel26 without its looks");
    ScriptLevel run("CharLevel26", 26, json::array(), 1, [](json& level) {
      json& fields = ScriptFields(level, "Char", "CharLevel26");
      fields.erase("before");
      fields.erase("win");
    });
    ASSERT_TRUE(run.loaded());
    ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 3.0), 0.0);
    run.ExpectWon();
    EXPECT_EQ(run.log.CountLevel(vt::LogLevel::Error), 0);
  }
  {
    SCOPED_TRACE("ControlBoxLevel54 with no boxes");
    ScriptLevel run("ControlBoxLevel54", 54, Drag(0.3, {{-2.0f, 1.0f}, {2.0f, 1.0f}}, 0.4), 1,
                    [](json& level) { ScriptFields(level, "Pusher", "ControlBoxLevel54")["rbBoxes"] = json::array(); });
    ASSERT_TRUE(run.loaded());
    run.RunFor(2.0);
    ASSERT_GT(run.checkedAt, 0.0);
    run.ExpectUndecided();
    EXPECT_EQ(run.log.CountLevel(vt::LogLevel::Error), 0);
  }
}

// A ball template that is no ball (no ItemBallLevel78): the machine says so once and stops.
TEST(OptionalReferences, AMachineWhoseTemplateIsNoBallStopsWithOneErrorLine) {
  QuietLog quiet;
  ScriptLevel run("BallMachineLevel78", 78, json::array(), 1, [](json& level) {
    ScriptFields(level, "Machine", "BallMachineLevel78")["ballTemplate"] = "Prefabs/pieces/Peg";
  });
  ASSERT_TRUE(run.loaded());
  run.RunFor(9.0);
  auto& machine = run.Get<BallMachineLevel78>("Machine");
  EXPECT_TRUE(machine.isDetected);
  EXPECT_EQ(machine.count, 0);
  ASSERT_EQ(run.log.CountLevel(vt::LogLevel::Error), 1);
  EXPECT_TRUE(run.log.Contains("Prefabs/pieces/Peg is not a ball"));
  run.ExpectUndecided();
}

}  // namespace
}  // namespace vantrel::levels_test
