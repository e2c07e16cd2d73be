// How resource paths map to files in the content folder.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/content/resource_path.h"

namespace vt {
namespace {

struct PathCase {
  const char* resource;
  const char* extension;
  const char* expected;  // relative to the root; "" = refused
};

// Test names carry the case; this keeps gtest from printing the struct as bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.resource; }

class ContentResourcePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ContentResourcePathTest, MapsToTheExpectedFile) {
  const std::filesystem::path root = "/game/content";
  std::filesystem::path got = ResourceFilePath(root, GetParam().resource, GetParam().extension);
  if (std::string(GetParam().expected).empty()) {
    EXPECT_TRUE(got.empty()) << got;
  } else {
    EXPECT_EQ(got, root / GetParam().expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ContentResourcePathTest,
    ::testing::Values(PathCase{"Levels/Level_3", ".json", "levels/Level_3.json"},
                      PathCase{"Levels/Level_100", ".json", "levels/Level_100.json"},
                      PathCase{"Prefabs/Hook", ".json", "prefabs/Hook.json"},
                      PathCase{"Prefabs/Items/Box", ".json", "prefabs/Items/Box.json"},  // only the first folder
                      PathCase{"Sprites/Hook", ".svg", "sprites/Hook.svg"},
                      PathCase{"CanvasTemplate", ".json", "CanvasTemplate.json"},
                      PathCase{"Levels/Level_3.json", ".json", "levels/Level_3.json"},
                      PathCase{"", ".json", ""}, PathCase{"/etc/passwd", ".json", ""},
                      PathCase{"Levels/../../x", ".json", ""}, PathCase{"Levels//Level_3", ".json", ""},
                      PathCase{"Levels/./Level_3", ".json", ""}, PathCase{"Levels/Level_3/", ".json", ""},
                      PathCase{"Levels\\Level_3", ".json", ""}, PathCase{"C:/x", ".json", ""}));

}  // namespace
}  // namespace vt
