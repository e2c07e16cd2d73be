// `vantrel lint` on broken copies of shipped levels: each planted fault is reported on a line
// naming the file and the object; the shipped levels themselves lint clean (ctest levels/lint).
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "support/content_copy.h"
#include "support/run_app.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// Returns a reference into the level, so an assignment through it changes the JSON that is later
// written to the copy. A missing key on the way is created by operator[] instead of being
// reported.
json& Controller(json& level) {
  return level["overrides"]["children"]["RopeController"]["components"]["RopeController"];
}
// The nested braces turn into JSON objects because each pair starts with a string; the two numbers
// of the position stay an array.
json Hook(const char* id, const char* name, double x, double y) {
  return {{"prefab", "Prefabs/pieces/HookStatic"}, {"id", id}, {"overrides", {{"name", name}, {"position", {x, y}}}}};
}
// The hint inclusion of a level file (its last child with the id "hint").
json& HintOf(json& level) {
  for (json& child : level["children"]) {
    if (child.value("id", "") == "hint") return child;
  }
  // Throwing makes a case fail loudly when its level has no hint, instead of linting a copy
  // without the planted fault.
  throw std::runtime_error("no hint");
}

struct Case {
  const char* name;
  int level;                // the shipped level the copy starts from
  // A plain function pointer, so the lambdas in the table cannot capture anything; each works on
  // the level it is handed.
  void (*plant)(json&);
  std::string fault;        // a piece of the line that must be reported
};

// Each fault is matched as a substring of the lint output, so an entry may leave out the file name
// or stop before the end of the message. The names become test names and must stay unique and free
// of spaces or punctuation.
const Case kCases[] = {
    {"WinningPairNamesNoPoint", 1, [](json& l) { Controller(l)["listPairWin"][0]["linkedPoint2"] = nullptr; },
     "Level_1.json: object \"RopeController\": listPairWin[0].linkedPoint2 names no linked point"},
    {"HintStartsElsewhere", 1,
     [](json& l) {
       HintOf(l)["overrides"] = json::parse(R"({"children": {"Line": {"components": {"LineRenderer":
           {"positions": [[0.5, 1.6], [1.9, 2.4]]}}}}})");
     },
     "Level_1.json: object \"Hint/Line\": the hint line starts at (0.50, 1.60), the solution at (-1.90, 1.60)"},
    {"TutorialStartsElsewhere", 1,
     [](json& l) {
       // The marker and the line's first point are both at (1, 1), so they agree with each other
       // and differ only from the solution, which starts at (-1.90, 1.60).
       l["children"].push_back(json::parse(
           R"({"prefab": "Prefabs/pieces/Tutorial", "overrides": {"children": {"Start": {"position": [1, 1]},
               "Line": {"components": {"LineRenderer": {"positions": [[1, 1], [1.9, 2.4]]}}}}}})"));
     },
     "object \"Tutorial/Start\": the tutorial's start point starts at (1.00, 1.00)"},
    {"PointOutsideTheView", 1, [](json& l) { l["children"].push_back(Hook("far", "HookFar", 3.5, -2)); },
     "Level_1.json: object \"HookFar\": reaches outside the 9:16 view"},
    {"PointUnderTheBar", 1, [](json& l) { l["children"].push_back(Hook("high", "HookHigh", 0, 5.8)); },
     "Level_1.json: object \"HookHigh\": lies under the in-game bar"},
    {"PointUnderTheHintButton", 3, [](json& l) { l["children"].push_back(Hook("low", "HookLow", 2.7, -5.0)); },
     "Level_3.json: object \"HookLow\": lies under the hint button"},
    {"BodyNoZoneCatches", 1,
     [](json& l) {
       l["children"].push_back(json::parse(
           R"({"name": "Ball", "position": [0, 2], "components": [{"Rigidbody": {}}, {"SphereCollider": {"radius": 0.3}}]})"));
     },
     "Level_1.json: object \"Ball\": a 3D body that no 3D zone"},
    {"OverlappingPoints", 1, [](json& l) { l["children"].push_back(Hook("twin", "HookTwin", 1.7, 2.2)); },
     "object \"HookB\": overlaps the linked point \"HookTwin\""},
    {"NoLosingAttempts", 1, [](json& l) { l.erase("meta"); }, "Level_1.json: no \"meta.losingAttempts\""},
};

class Lint : public ::testing::TestWithParam<Case> {};

TEST_P(Lint, ReportsThePlantedFault) {
  const Case& c = GetParam();
  json level = vt::test::ReadShippedLevel(c.level);
  // The fault goes into the JSON in memory and has to be planted before the content copy is built
  // from it; the shipped level file is not touched.
  c.plant(level);
  vt::test::ContentCopy content({{c.level, level}});
  vt::test::AppRun run = vt::test::RunVantrel({"lint", "--content", content.path()});
  // Lint reports its findings through exit code 1. The code alone would also accept some other
  // fault, so the text is checked as well, and the summary shows that just the one level was
  // linted.
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find(c.fault), std::string::npos) << run.out << run.err;
  EXPECT_NE(run.out.find("linted 1 level: "), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(BrokenLevels, Lint, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Shot, WritesOnePictureAtEachTimeInOneRun) {
  vt::test::TempDir out;
  vt::test::AppRun run = vt::test::RunVantrel(
      {"shot", "--level", "4", "--at", "0.5", "--at", "2", "--solution", "--size", "360x640", "--out", out.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // File names carry the level and the time with two decimals, so 0.5 becomes 0.50 and 2 becomes
  // 2.00.
  for (const char* file : {"Level_4_0.50.png", "Level_4_2.00.png"}) {
    EXPECT_NE(run.out.find(file), std::string::npos) << run.out;
    // This has to stop the test when the file is missing, since file_size throws on a path that
    // does not exist.
    ASSERT_TRUE(std::filesystem::exists(out / file)) << file;
    EXPECT_GT(std::filesystem::file_size(out / file), 5000u) << file;
  }
  // A size that is not width x height ends with exit code 2, unlike the 1 that lint gives for
  // faults found.
  EXPECT_EQ(vt::test::RunVantrel({"shot", "--level", "4", "--size", "big"}).exitCode, 2);
}

}  // namespace
