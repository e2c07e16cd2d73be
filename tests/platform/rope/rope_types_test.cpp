// The rope components written in a template: every field reaches the rope and its renderer; the
// wrap layers may be named; a bad value is one error naming the field.
#include <gtest/gtest.h>

#include "platform/content/template_library.h"
#include "platform/content/type_registry.h"
#include "platform/engine_types.h"
#include "platform/rope/rope_renderer.h"
#include "rope_rig.h"

namespace vt {
namespace {

TEST(RopeTypesTest, TemplateFieldsReachTheRopeAndItsRenderer) {
  TypeRegistry registry;
  RegisterEngineTypes(registry);
  TemplateLibrary library("/nonexistent", registry);
  Scene scene;
  auto parsed = library.Parse(R"({
    "name": "Rig",
    "children": [
      {"name": "Front", "id": "front"},
      {"name": "Back", "id": "back"},
      {"name": "Rope", "components": [
        {"Rope": {"frontEnd": "#front", "backEnd": "#back", "anchoring": "BackEnd", "elasticModulus": 2.1,
                  "elasticDamping": 0.2, "wrapDistance": 0.08, "width": 0.15, "wrapLayerMask": ["Default", "Walls"]}},
        {"RopeRenderer": {"sortingOrder": 3}}]}
    ]})", "rig.json");
  ASSERT_NE(parsed, nullptr);
  LogCapture log;
  GameObject* root = library.Instantiate(scene, *parsed);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  Rope* rope = root->GetComponentInChildren<Rope>();
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->frontEnd.Get(), scene.Find("Rig/Front"));
  EXPECT_EQ(rope->backEnd.Get(), scene.Find("Rig/Back"));
  EXPECT_EQ(rope->anchoring, RopeAnchoring::BackEnd);
  EXPECT_FLOAT_EQ(rope->elasticModulus, 2.1f);
  EXPECT_FLOAT_EQ(rope->elasticDamping, 0.2f);
  EXPECT_FLOAT_EQ(rope->wrapDistance, 0.08f);
  EXPECT_FLOAT_EQ(rope->width, 0.15f);
  const int walls = scene.NameToLayer("Walls");
  ASSERT_GE(walls, 0) << "a layer named in the mask is made";
  EXPECT_EQ(rope->wrapLayerMask, (1u << 0) | (1u << static_cast<uint32_t>(walls)));
  EXPECT_EQ(root->GetComponentInChildren<RopeRenderer>()->sortingOrder, 3);

  // A mask may also be written as a number; anything else is one error naming the field.
  auto numeric = library.Parse(R"({"name": "R", "components": [{"Rope": {"wrapLayerMask": 5}}]})", "n.json");
  ASSERT_NE(numeric, nullptr);
  GameObject* n = library.Instantiate(scene, *numeric);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->GetComponent<Rope>()->wrapLayerMask, 5u);
  auto bad = library.Parse(R"({"name": "R", "components": [{"Rope": {"wrapLayerMask": "Walls"}}]})", "bad.json");
  ASSERT_NE(bad, nullptr);
  testing_rope::QuietLog quiet;
  log.Clear();
  EXPECT_EQ(library.Instantiate(scene, *bad), nullptr);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("wrapLayerMask")) << (log.Lines().empty() ? "" : log.Lines().back().text);
}

}  // namespace
}  // namespace vt
