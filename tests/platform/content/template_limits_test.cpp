// Hostile or broken templates past the loader's bounds: each is refused with one error line
// naming the file and the bound, quickly and without exhausting the stack or memory, and leaves
// the scene as it was.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "content_test_support.h"
#include "platform/content/detail/template_parser.h"

namespace vt::test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

struct LimitCase {
  std::string name;
  std::function<Files()> files;   // content-relative path, text; Levels/Level_3 is instantiated
  std::string fragment;           // must be in the one error line
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

std::string Level(const std::string& children, const std::string& extra = "") {
  return R"({"name": "Level_3", )" + extra + R"("children": [)" + children + "]}";
}

// `depth` objects, each the only child of the one before.
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

// Prefabs P0 ... Pn, each including the one before `copies` times.
Files PrefabChain(int n, int copies) {
  Files files{{"prefabs/P0.json", R"({"name": "P0"})"}};
  for (int k = 1; k <= n; ++k) {
    std::string children;
    for (int c = 0; c < copies; ++c) {
      children += std::string(c ? ", " : "") + R"({"prefab": "Prefabs/P)" + std::to_string(k - 1) + "\"}";
    }
    files.push_back({"prefabs/P" + std::to_string(k) + ".json",
                     R"({"name": "P)" + std::to_string(k) + R"(", "children": [)" + children + "]}"});
  }
  files.push_back({"levels/Level_3.json", Level(R"({"prefab": "Prefabs/P)" + std::to_string(n) + "\"}")});
  return files;
}

class ContentTemplateLimitTest : public ContentTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ContentTemplateLimitTest, RefusedWithOneLineNamingTheBound) {
  QuietLog quiet;
  for (const auto& [path, text] : GetParam().files()) Write(path, text);
  GameObject& parent = scene.CreateObject("LevelParent");
  const size_t before = scene.objectCount();

  EXPECT_EQ(library.Instantiate(scene, "Levels/Level_3", &parent.transform()), nullptr);

  std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(errors[0].find("template "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().fragment), std::string::npos) << "missing: " << GetParam().fragment
                                                                    << "\nline: " << errors[0];
  EXPECT_EQ(scene.objectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentTemplateLimitTest,
    ::testing::Values(
        // A number the parser reads but a double cannot hold used to escape the error handling.
        LimitCase{"NumberBeyondDoubleRange",
                  [] { return Files{{"levels/Level_3.json", R"({"name": "Level_3", "position": [1e999, 0, 0]})"}}; },
                  "Level_3.json: invalid JSON: number overflow"},
        // 12,000 nested values overflowed the stack.
        LimitCase{"ValuesNestedTooDeep",
                  [] {
                    return Files{{"levels/Level_3.json", Level("", R"("meta": )" + std::string(12000, '[') +
                                                                        std::string(12000, ']') + ", ")}};
                  },
                  "values nested deeper than 256 levels"},
        LimitCase{"ObjectsNestedTooDeep",
                  [] { return Files{{"levels/Level_3.json", Level(NestedObjects(70))}}; },
                  "objects nested deeper than 64 levels"},
        // Each prefab twice the one before: 2^16 objects from 16 small files.
        LimitCase{"PrefabsDoublingPastTheObjectCount", [] { return PrefabChain(15, 2); },
                  "more than 20000 objects, prefabs included"},
        LimitCase{"PrefabsNestedTooDeep", [] { return PrefabChain(20, 1); }, "prefabs nested deeper than 16 levels"},
        LimitCase{"FileTooLarge",
                  [] {
                    return Files{{"levels/Level_3.json",
                                  R"({"name": "Level_3")" + std::string(detail::kMaxTemplateBytes, ' ') + "}"}};
                  },
                  "Level_3.json: larger than 8388608 bytes"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

TEST_F(ContentTest, TemplatesWithinTheBoundsLoad) {
  QuietLog quiet;
  Write("levels/Level_3.json", Level(NestedObjects(60)));
  for (const auto& [path, text] : PrefabChain(12, 2)) {
    if (path != "levels/Level_3.json") Write(path, text);
  }
  Write("levels/Level_4.json", Level(R"({"prefab": "Prefabs/P12"})"));
  EXPECT_NE(library.Instantiate(scene, "Levels/Level_3"), nullptr);
  EXPECT_NE(library.Instantiate(scene, "Levels/Level_4"), nullptr);  // 8,192 objects
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace vt::test
