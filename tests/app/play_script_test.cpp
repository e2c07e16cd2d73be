// Broken play scripts: every field of the wrong type or out of bounds is refused with one error
// line naming the file, the action and the field, instead of aborting or running zero frames.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/play_script.h"
#include "platform/core/log.h"

namespace vantrel {
namespace {

// Feeds malformed and oversized play scripts to the parser and checks that each is refused with a
// single error line naming the script and the problem. The broken inputs form a table run through
// one parameterized test, with console echo silenced while a capture collects the log. A separate
// test loads a script holding exactly the permitted number of actions, which together with the
// table's one-too-many case pins that limit from both sides.
struct ScriptCase {
  std::string name;
  std::string text;
  std::string fragment;
};

// GoogleTest finds this overload through the namespace of ScriptCase and prints just the name; one
// case carries over 16 million characters of text.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// Restores the earlier echo mode on destruction, so the setting does not leak into later tests
// even when an ASSERT leaves the test body early.
class QuietLog {
 public:
  QuietLog() : saved_(vt::Log::GetEcho()) { vt::Log::SetEcho(vt::Log::Echo::Silent); }
  ~QuietLog() { vt::Log::SetEcho(saved_); }

 private:
  vt::Log::Echo saved_;
};

class BrokenScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(BrokenScriptTest, RefusedWithOneLine) {
  QuietLog quiet;
  vt::LogCapture log;
  EXPECT_FALSE(ParsePlayScript(GetParam().text, "s.json").has_value());
  // An ASSERT, because the checks below index the first line and must not run on an empty log.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, vt::LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("script s.json"), std::string::npos) << log.Lines()[0].text;
  EXPECT_NE(log.Lines()[0].text.find(GetParam().fragment), std::string::npos) << log.Lines()[0].text;
}

// Joins n identical actions at time 0, with a comma before each one except the first; n = 0 gives
// "[]".
std::string ManyReleases(size_t n) {
  std::string text = "[";
  for (size_t i = 0; i < n; ++i) text += std::string(i ? "," : "") + R"({"t":0,"action":"release"})";
  return text + "]";
}

// The size cases each break one limit by a little: kMaxScriptActions + 1 is 100001 actions, and
// kMaxScriptBytes spaces plus two brackets make 16777218 bytes of otherwise valid JSON. The
// closing lambda turns each name into part of the test's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScriptTest,
    ::testing::Values(
        // Wrong types used to throw out of the parser and abort the run.
        ScriptCase{"ActionNotAString", R"([{"t": 1, "action": 5}])", "action 0: \"action\" must be a string"},
        ScriptCase{"DurationNotANumber",
                   R"([{"t": 1, "action": "drag", "points": [[0, 0], [1, 1]], "duration": "long"}])",
                   "\"duration\" must be a number of seconds > 0"},
        ScriptCase{"PathNotAString", R"([{"t": 1, "action": "click", "path": 3}])", "\"path\" must be a string"},
        ScriptCase{"KeyNotAString", R"([{"t": 1, "action": "key", "key": ["escape"]}])", "\"key\" must be a string"},
        ScriptCase{"SpaceNotAString", R"([{"t": 1, "action": "press", "x": 0, "y": 0, "space": 1}])",
                   "\"space\" must be a string"},
        ScriptCase{"FileNotAString", R"([{"t": 1, "action": "screenshot", "file": {}}])", "\"file\" must be a string"},
        ScriptCase{"TimeoutNotANumber", R"([{"t": 1, "action": "wait", "path": "A", "timeout": "10"}])",
                   "\"timeout\" must be a number of seconds"},
        ScriptCase{"RealTimeNotABool", R"([{"t": 1, "action": "wait", "path": "A", "realTime": 1}])",
                   "\"realTime\" must be true or false"},
        ScriptCase{"TimeNotANumber", R"([{"t": "soon", "action": "release"}])", "\"t\" must be a number of seconds"},
        // A time of 1e300 ran zero frames (an undefined double-to-integer cast).
        ScriptCase{"TimeHuge", R"([{"t": 1e300, "action": "release"}])", "\"t\" must be a number of seconds >= 0"},
        ScriptCase{"NumberBeyondDoubleRange", R"([{"t": 1e999, "action": "release"}])", "not valid JSON"},
        ScriptCase{"TimeoutHuge", R"([{"t": 1, "action": "wait", "path": "A", "timeout": 1e300}])",
                   "\"timeout\" must be a number of seconds > 0"},
        ScriptCase{"PointHuge", R"([{"t": 1, "action": "press", "x": 1e300, "y": 0}])", "\"x\" and \"y\""},
        ScriptCase{"PointNotANumber", R"([{"t": 1, "action": "press", "x": "left", "y": 0}])", "\"x\" and \"y\""},
        ScriptCase{"DragPointHuge", R"([{"t": 1, "action": "drag", "points": [[0, 0], [1e39, 1]]}])",
                   "drag point is not [x, y]"},
        ScriptCase{"TooManyActions", ManyReleases(kMaxScriptActions + 1), "more than the 100000 a script may hold"},
        ScriptCase{"TooLarge", "[" + std::string(kMaxScriptBytes, ' ') + "]", "larger than 16777216 bytes"}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

TEST(PlayScriptTest, AScriptAtTheBoundsLoads) {
  auto script = ParsePlayScript(ManyReleases(kMaxScriptActions) , "s.json");
  ASSERT_TRUE(script.has_value());
  EXPECT_EQ(script->actions.size(), kMaxScriptActions);
  auto late = ParsePlayScript(R"([{"t": 1000000, "action": "release"}])", "s.json");
  ASSERT_TRUE(late.has_value());
  // Exact comparison works here because a double represents 1000000 without rounding.
  EXPECT_EQ(late->actions[0].time, 1e6);
}

}  // namespace
}  // namespace vantrel
