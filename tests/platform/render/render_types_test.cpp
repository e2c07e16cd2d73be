// Rendering components written in a template: sprites by path, shared materials by name, inline
// meshes, lines and the camera get their fields; a bad value is one error naming the field.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "platform/content/template_library.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

// The template mixes the accepted spellings on purpose: a sprite as a bare path and as an object
// with its own pivot and scale, colours as number arrays and as hex strings, and points with two
// or three coordinates. The checks in TemplateFieldsReachTheComponents repeat these values, so
// change both together.
constexpr const char* kTemplate = R"({
  "name": "Rig",
  "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"Camera": {"orthographicSize": 6.4, "backgroundColor": "#102030"}}]},
    {"name": "Hook", "position": [1, 2],
     "components": [{"SpriteRenderer": {"sprite": "Sprites/Hook", "color": [1, 0.5, 0.5, 0.8], "flipX": true,
                                        "material": "Highlight", "sortingLayerName": "Front", "sortingOrder": 4}}]},
    {"name": "Pinned", "components": [{"SpriteRenderer": {"sprite": {"path": "Sprites/Hook", "pivot": [0.5, 1],
                                                                     "pixelsPerUnit": 50}}}]},
    {"name": "Quad",
     "components": [
       {"MeshFilter": {"sharedMesh": {"vertices": [[0, 0], [0, 1], [1, 1]], "triangles": [0, 1, 2],
                                      "colors": ["#ff0000", "#00ff00", "#0000ff"]}}},
       {"MeshRenderer": {"material": "Sprites/Default", "sortingOrder": -1}}
     ]},
    {"name": "Line",
     "components": [{"LineRenderer": {"positions": [[0, 0], [2, 0, 1]], "startWidth": 0.2, "endWidth": 0.1,
                                      "endColor": "#ffff00", "useWorldSpace": false, "loop": true}}]}
  ]
})";

// Each test gets a new fixture, so materials, sprites and objects from one test can't reach the
// next. The registry is declared before the library because the library's initializer uses it.
class RenderTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library was constructed with this registry while it was still empty, so the component
    // types must be added here, before a test parses anything.
    RegisterEngineTypes(registry);
    std::filesystem::create_directories(dir / "sprites");
    // The picture has no shapes because only its 100 by 50 size matters to the DrawSize checks.
    // Templates ask for it as "Sprites/Hook", without the extension and with a capital S.
    std::ofstream(dir / "sprites/Hook.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"/>";
    RenderSettings settings;
    settings.contentRoot = dir.path();
    RenderSystem::Of(scene).SetSettings(settings);
  }

  // Returns null when the text is refused by Parse, without touching the scene; otherwise passes
  // on what the library's Instantiate returns. Templates come from the given text, and "rig.json"
  // is just the name handed over with it.
  GameObject* Instantiate(const std::string& text) {
    auto parsed = library.Parse(text, "rig.json");
    return parsed != nullptr ? library.Instantiate(scene, *parsed) : nullptr;
  }

  test::TempDir dir;
  TypeRegistry registry;
  TemplateLibrary library{"/nonexistent", registry};
  Scene scene;
};

TEST_F(RenderTypesTest, TemplateFieldsReachTheComponents) {
  auto highlight = std::make_shared<Material>();
  // Added before the template is instantiated, so that the name "Highlight" resolves to this very
  // object; the check below compares pointers, not contents.
  RenderSystem::Of(scene).materials().Add("Highlight", highlight);
  LogCapture log;
  GameObject* root = Instantiate(kTemplate);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);

  Camera* camera = Camera::Main(scene);
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 6.4f);
  // The green part of "#102030" is hex 20, so 32 / 255, about 0.125.
  EXPECT_NEAR(camera->backgroundColor.g, 0x20 / 255.0f, 1e-6f);

  auto* hook = root->transform().Find("Hook")->gameObject().GetComponent<SpriteRenderer>();
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->sprite.path, "Sprites/Hook");
  EXPECT_EQ(hook->DrawSize(), Vec2(1.0f, 0.5f));  // the file's own size at 100 pixels per unit
  EXPECT_EQ(hook->material, highlight) << "named materials are shared";
  EXPECT_EQ(hook->sortingLayerName, "Front");
  EXPECT_EQ(hook->sortingOrder, 4);
  EXPECT_TRUE(hook->flipX);
  EXPECT_FLOAT_EQ(hook->color.a, 0.8f);

  auto* pinned = root->transform().Find("Pinned")->gameObject().GetComponent<SpriteRenderer>();
  EXPECT_EQ(pinned->sprite.pivot, Vec2(0.5f, 1.0f));
  // 100 by 50 pixels at the template's 50 pixels per unit gives 2 by 1 units, twice the size of
  // the sprite on Hook.
  EXPECT_EQ(pinned->DrawSize(), Vec2(2.0f, 1.0f));

  GameObject& quad = root->transform().Find("Quad")->gameObject();
  const auto& mesh = quad.GetComponent<MeshFilter>()->sharedMesh;
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->triangleCount(), 1);
  EXPECT_EQ(mesh->colors[2], Color(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(quad.GetComponent<MeshRenderer>()->material, RenderSystem::Of(scene).materials().Default());

  auto* line = root->transform().Find("Line")->gameObject().GetComponent<LineRenderer>();
  // Stops the test on a wrong count, before point 1 is read.
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vec3(2.0f, 0.0f, 1.0f));
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_TRUE(line->loop);
  EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
}

// A well-formed name that leads to no file is not a bad value: the object is still built, in
// contrast to the RenderBadValueTest cases.
TEST_F(RenderTypesTest, MissingFilesAreReportedOnceAndTheTemplateStillLoads) {
  LogCapture log;
  GameObject* root = Instantiate(R"({"name": "X", "components": [
      {"SpriteRenderer": {"sprite": "Sprites/Hok", "material": "Glow"}}]})");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.Count("Hok"), 1) << "the sprite library names the missing picture when the template loads";
  EXPECT_EQ(log.Count("Glow"), 1) << "the material library names the missing material file";
  EXPECT_EQ(root->GetComponent<SpriteRenderer>()->material, nullptr) << "drawn with the default material";
}

// One refused component; `name` becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct BadValue {
  const char* name;
  const char* component;  // a component entry
  const char* field;      // what the error line names
};

// GoogleTest uses this to print the parameter, so a failure shows the component's JSON rather than
// raw bytes.
std::ostream& operator<<(std::ostream& out, const BadValue& v) { return out << v.component; }

// RenderTypesTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RenderBadValueTest : public RenderTypesTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(RenderBadValueTest, IsOneErrorNamingTheField) {
  LogCapture log;
  EXPECT_EQ(Instantiate(std::string(R"({"name": "X", "components": [)") + GetParam().component + "]}"), nullptr);
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  // The closing quote is part of the match, so an expected "sprite" isn't satisfied by an error
  // about "sprite.pixelsPerUnit".
  EXPECT_TRUE(log.Contains(std::string("field \"") + GetParam().field + "\"")) << log.Lines()[0].text;
  // A refused template must leave no half-built object behind.
  EXPECT_EQ(scene.objectCount(), 0u);
}

// The field named is as deep as the fault can be pinned: an unknown key or a bad index blames the
// whole value, a zero scale its own subfield. List positions count from 0, so "far", the second
// point, is positions[1]. The mesh has a single vertex, so index 0 is valid and 1 and 2 are not.
INSTANTIATE_TEST_SUITE_P(
    Values, RenderBadValueTest,
    ::testing::Values(
        BadValue{"SpriteNumber", R"({"SpriteRenderer": {"sprite": 5}})", "sprite"},
        BadValue{"SpriteUnknownKey", R"({"SpriteRenderer": {"sprite": {"path": "a", "ppu": 2}}})", "sprite"},
        BadValue{"SpriteZeroScale", R"({"SpriteRenderer": {"sprite": {"path": "a", "pixelsPerUnit": 0}}})",
                 "sprite.pixelsPerUnit"},
        BadValue{"MaterialObject", R"({"MeshRenderer": {"material": {"shader": "Standard"}}})", "material"},
        BadValue{"MeshIndexOutOfRange", R"({"MeshFilter": {"sharedMesh": {"vertices": [[0, 0]], "triangles": [0, 1, 2]}}})",
                 "sharedMesh"},
        BadValue{"LinePoint", R"({"LineRenderer": {"positions": [[0, 0], "far"]}})", "positions[1]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt
