// Named sorting layers: a renderer's sortingOrder in a template may be a raw integer, a layer name
// of the content folder's sorting_layers.json, or a name with an offset; an unknown or malformed
// name refuses the template with one error line naming the file and the object, and a bad table
// is one error line when the library is made.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/content/sorting_layers.h"
#include "platform/content/template_library.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "platform/render/line_renderer.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

// The first line inside the literal is a // comment, so the accepted cases also rely on the table
// reader skipping a comment ahead of the JSON. The orders -100, 15 and 40 are the bases for the
// sums in the cases below.
constexpr const char* kTable = R"(// bottom to top
{"layers": [{"name": "Backdrop", "order": -100}, {"name": "Items", "order": 15}, {"name": "Hints", "order": 40}]})";

// The value is spliced into the level text as it stands, so a layer name has to bring its own JSON
// quotes: R"("Items")" arrives as a string, while "7" arrives as a number.
struct OrderCase {
  const char* name;
  const char* value;            // the JSON value of sortingOrder
  std::optional<int> expected;  // nullopt: refused
  // Left as "" in accepted cases, where the test returns before reading it.
  const char* fragment;         // refused: what the error line says besides the file and object
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.value; }

// Holds no library on purpose: the table is read while a TemplateLibrary is constructed, so a test
// has to write sorting_layers.json first and then make its own.
class SortingLayersTest : public ::testing::Test {
 protected:
  // The levels folder must exist before Write is called, because an ofstream does not create
  // folders and would drop the text without a word.
  void SetUp() override {
    RegisterEngineTypes(registry);
    std::filesystem::create_directories(dir / "levels");
  }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and
  // can be read straight after.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }

  test::TempDir dir;
  TypeRegistry registry;
  Scene scene;
};

class SortingOrderTest : public SortingLayersTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortingOrderTest, ResolvesOrRefusesWithOneLineNamingTheFileAndObject) {
  const OrderCase& c = GetParam();
  Write("sorting_layers.json", kTable);
  // The renderer sits on the child Candy rather than on the root, so an error line that named just
  // the file or the root would not pass.
  Write("levels/Level_3.json", std::string(R"({"name": "Level_3", "children": [{"name": "Candy", "components": [
      {"LineRenderer": {"positions": [[0, 0], [1, 0]], "sortingOrder": )") + c.value + "}}]}]}");
  TemplateLibrary library(dir.path(), registry);
  // Starts after the library is made, so the counts below are about Instantiate alone.
  LogCapture log;
  GameObject* root = library.Instantiate(scene, "Levels/Level_3");
  if (c.expected) {
    ASSERT_NE(root, nullptr) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(root->transform().Find("Candy")->gameObject().GetComponent<LineRenderer>()->sortingOrder, *c.expected);
    return;
  }
  // One bad field refuses the whole level: no root comes back, and neither Level_3 nor Candy stays
  // in the scene.
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(scene.objectCount(), 0u);
  // ASSERT rather than EXPECT, since the next line indexes the log and must not run when it is
  // empty.
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  const std::string line = log.Lines()[0].text;
  EXPECT_NE(line.find((dir / "levels/Level_3.json").generic_string()), std::string::npos) << line;
  EXPECT_NE(line.find("object \"Candy\""), std::string::npos) << line;
  EXPECT_NE(line.find("field \"sortingOrder\""), std::string::npos) << line;
  EXPECT_NE(line.find(c.fragment), std::string::npos) << line;
}

// An offset is added to the layer's order: "Items+1" is 15 + 1 = 16, "Hints-2" is 40 - 2 = 38 and
// "Backdrop+100" is -100 + 100 = 0. "Items+2147483647" has an offset that fits an int, but the sum
// 2147483662 does not, so it is the result that is out of range.
INSTANTIATE_TEST_SUITE_P(
    Values, SortingOrderTest,
    ::testing::Values(OrderCase{"KnownName", R"("Items")", 15, ""},
                      OrderCase{"NameAboveIt", R"("Items+1")", 16, ""},
                      OrderCase{"NameBelowIt", R"("Hints-2")", 38, ""},
                      OrderCase{"NegativeBase", R"("Backdrop+100")", 0, ""},
                      OrderCase{"RawNumber", "7", 7, ""},
                      OrderCase{"RawNegativeNumber", "-1000", -1000, ""},
                      OrderCase{"UnknownName", R"("Itemz")", std::nullopt,
                                "unknown sorting layer \"Itemz\" (" /* then the table file and its names */},
                      OrderCase{"UnknownNameWithOffset", R"("Front+1")", std::nullopt, "unknown sorting layer \"Front\""},
                      OrderCase{"SpacedOffset", R"("Items + 1")", std::nullopt, "got \"Items + 1\""},
                      OrderCase{"OffsetWithoutDigits", R"("Items+")", std::nullopt, "got \"Items+\""},
                      OrderCase{"OffsetBeyondInt", R"("Items+2147483647")", std::nullopt, "outside the int range"},
                      OrderCase{"Fraction", "1.5", std::nullopt, "expected"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SortingLayersTest, UnknownNameListsTheLayersOfTheTable) {
  Write("sorting_layers.json", kTable);
  std::string problem;
  // The library is a temporary that dies with this statement; the message outlives it because
  // Resolve writes it into the test's own string.
  EXPECT_FALSE(TemplateLibrary(dir.path(), registry).sortingLayers().Resolve("Itemz", problem));
  EXPECT_NE(problem.find("sorting_layers.json has Backdrop, Items, Hints"), std::string::npos) << problem;
}

// The root's plain 5 needs no table, so the single error has to come from Star, whose order is a
// name.
TEST_F(SortingLayersTest, WithoutATableNamesAreRefusedAndNumbersStillWork) {
  Write("levels/Level_3.json", R"({"name": "Level_3", "components": [{"LineRenderer": {"sortingOrder": 5}}],
      "children": [{"name": "Star", "components": [{"LineRenderer": {"sortingOrder": "Items"}}]}]})");
  TemplateLibrary library(dir.path(), registry);
  LogCapture log;
  EXPECT_EQ(library.Instantiate(scene, "Levels/Level_3"), nullptr);
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("object \"Star\"")) << log.Lines()[0].text;
  EXPECT_TRUE(log.Contains("sorting_layers.json is missing")) << log.Lines()[0].text;
  std::string problem;
  EXPECT_EQ(library.sortingLayers().Resolve("Items", problem), std::nullopt);
}

struct BadTable {
  const char* name;
  const char* text;
  const char* fragment;
};

void PrintTo(const BadTable& c, std::ostream* os) { *os << c.name; }

class BadTableTest : public SortingLayersTest, public ::testing::WithParamInterface<BadTable> {};

// The log capture comes before the library here, the reverse of the test above, because a bad
// table is reported during construction.
TEST_P(BadTableTest, IsOneErrorLineAndNoNameResolves) {
  Write("sorting_layers.json", GetParam().text);
  LogCapture log;
  TemplateLibrary library(dir.path(), registry);
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  const std::string line = log.Lines()[0].text;
  EXPECT_NE(line.find((dir / "sorting_layers.json").generic_string()), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().fragment), std::string::npos) << line;
  std::string problem;
  EXPECT_EQ(library.sortingLayers().Resolve("Items", problem), std::nullopt);
  // A table that failed to load is told apart from an absent one, which says "is missing".
  EXPECT_NE(problem.find("did not load"), std::string::npos) << problem;
}

// In DuplicateName the first Items entry is valid by itself, yet the test still expects Items not
// to resolve: one bad entry discards the whole table. Indexes in the messages count from 0, so the
// second entry is layers[1].
INSTANTIATE_TEST_SUITE_P(
    Files, BadTableTest,
    ::testing::Values(
        BadTable{"DuplicateName", R"({"layers": [{"name": "Items", "order": 15}, {"name": "Items", "order": 16}]})",
                 "layers[1]: the name \"Items\" is already used"},
        BadTable{"NameWithSign", R"({"layers": [{"name": "Items+1", "order": 15}]})", "layers[0]: a name is"},
        BadTable{"FractionalOrder", R"({"layers": [{"name": "Items", "order": 1.5}]})", "layers[0]: \"order\""},
        BadTable{"MisspelledKey", R"({"layers": [{"name": "Items", "ordre": 15}]})", "layers[0]: expected"},
        BadTable{"NotJson", R"({"layers": [)", "invalid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt
