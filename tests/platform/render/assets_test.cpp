// Materials by name and shader, own material and mesh copies, mesh normals and checks, and how
// sprite paths find their files.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

// Checks materials, meshes and sprite paths, using small files written to a temporary folder and
// meshes built in memory. The writing helper creates missing folders, and its stream closes at the
// end of the statement, so the text is on disk before a library looks for it. Sharing is tested by
// comparing addresses: a library or a component may hand out one object repeatedly or make a copy.
// Bad input is tested through the returned null, zero or message, together with what was logged.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(MaterialLibraryTest, LoadsNamedMaterialsOnceAndNamesTheBadField) {
  test::TempDir dir;
  Write(dir / "materials/Highlight.json", R"({"shader": "Sprites/Default", "color": "#ffcc00"})");
  Write(dir / "materials/BadColor.json", R"({"color": "yellow"})");
  Write(dir / "materials/BadShader.json", R"({"shader": "Toon/Wobbly"})");
  MaterialLibrary lib(dir.path());
  auto hi = lib.Find("Highlight");
  ASSERT_NE(hi, nullptr);
  EXPECT_EQ(hi->shader, "Sprites/Default");
  // ff is 255 / 255 = 1, cc is 204 / 255 = 0.8 and 00 is 0; alpha becomes 1 because the text gives
  // none.
  EXPECT_EQ(hi->color, (Color{1.0f, 0.8f, 0.0f, 1.0f}));
  EXPECT_EQ(lib.Find("Highlight"), hi);  // the same shared material every time

  // Started after the successful lookups, so the total of three below belongs to the three failing
  // ones, one error each.
  LogCapture log;
  EXPECT_EQ(lib.Find("BadColor"), nullptr);
  EXPECT_TRUE(log.Contains("BadColor.json: field 'color'"));
  EXPECT_EQ(lib.Find("BadShader"), nullptr);
  EXPECT_TRUE(log.Contains("BadShader.json: field 'shader'"));
  EXPECT_EQ(lib.Find("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("Material 'Nowhere' not found"));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
}

TEST(MaterialLibraryTest, CreatesByShaderAndFallsBackLoudly) {
  // No folder is given: creating by shader name needs no material file.
  MaterialLibrary lib;
  EXPECT_EQ(lib.Create("Standard")->kind(), ShaderKind::Standard);
  EXPECT_EQ(lib.Create("Sprites/Default")->kind(), ShaderKind::SpritesDefault);
  LogCapture log;
  // An unknown shader gives a usable sprite material and one warning instead of null, so a caller
  // can go on drawing.
  auto m = lib.Create("Legacy/Glow");
  EXPECT_EQ(m->shader, "Sprites/Default");
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  EXPECT_NE(lib.Create("Standard"), lib.Create("Standard"));  // a new material each time
}

TEST(RendererMaterialTest, OwnMaterialIsACopyUntilTheSharedOneIsReplaced) {
  Scene scene;
  auto shared = std::make_shared<Material>("Sprites/Default");
  SpriteRenderer& a = scene.CreateObject("A").AddComponent<SpriteRenderer>();
  SpriteRenderer& b = scene.CreateObject("B").AddComponent<SpriteRenderer>();
  a.material = shared;
  b.material = shared;
  Material& own = a.OwnMaterial();
  own.color = {1.0f, 0.0f, 0.0f, 1.0f};
  EXPECT_EQ(shared->color, Color::White());  // the other renderer keeps the shared colour
  EXPECT_EQ(&a.OwnMaterial(), &own);         // the same copy on later calls
  // Drawing goes by the renderer's own copy once there is one, ahead of the shared material.
  EXPECT_EQ(a.EffectiveMaterial().color, own.color);
  a.material = shared;  // assigning a shared material drops the copy
  EXPECT_NE(&a.OwnMaterial(), &own);
  // Without a material a renderer draws with the library's default.
  SpriteRenderer& c = scene.CreateObject("C").AddComponent<SpriteRenderer>();
  // The addresses are compared, so this must be the scene library's one default object and not an
  // equal copy.
  EXPECT_EQ(&c.EffectiveMaterial(), RenderSystem::Of(scene).materials().Default().get());
}

TEST(MeshTest, NormalsPointOutOfTheWindingAndAreShared) {
  Mesh m;
  // Two triangles of a quad facing -z (clockwise as seen from a camera looking along +z).
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  m.triangles = {0, 1, 2, 0, 2, 3};
  // Filled with zero vectors first, so the checks below fail unless the old normals are really
  // replaced.
  m.normals.assign(4, Vec3{});
  // The normal follows the cross product of the first two edges. For 0, 1, 2 these are (0, 1, 0)
  // and (1, 1, 0), which gives (0, 0, -1); reversing the index order would turn it round.
  m.RecalculateNormals();
  ASSERT_EQ(m.normals.size(), 4u);
  for (const Vec3& n : m.normals) {
    EXPECT_NEAR(n.z, -1.0f, 1e-6f);
    EXPECT_NEAR(n.Length(), 1.0f, 1e-6f);
  }
  // A vertex shared by faces at a right angle gets the average direction.
  Mesh corner;
  corner.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  corner.triangles = {0, 1, 2, 0, 3, 1};
  corner.RecalculateNormals();
  // The two faces at vertex 0 have normals (0, 0, -1) and (-1, 0, 0). Their sum (-1, 0, -1),
  // scaled to length 1, has x and z of about -0.707.
  EXPECT_NEAR(corner.normals[0].x, -std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(corner.normals[0].z, -std::sqrt(0.5f), 1e-5f);
  // The bounds are taken axis by axis: no vertex lies at (1, 1, 1), but each axis reaches 1
  // somewhere.
  EXPECT_EQ(corner.bounds().max, (Vec3{1, 1, 1}));
}

TEST(MeshTest, ValidateNamesTheProblemAndTheRendererLogsItOnce) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Three vertices allow the indices 0 to 2. Each step here breaks one rule and repairs the one
  // before, so the message can only be about the new fault.
  m.triangles = {0, 1, 7};
  EXPECT_NE(m.Validate().find("index 7 out of range"), std::string::npos);
  m.triangles = {0, 1};
  EXPECT_NE(m.Validate().find("multiple of 3"), std::string::npos);
  m.triangles = {0, 1, 2};
  // One colour for three vertices is refused, while an empty colour list is accepted further down:
  // colours are optional but must match in number.
  m.colors = {Color::White()};
  EXPECT_NE(m.Validate().find("colour count"), std::string::npos);
  m.colors.clear();
  EXPECT_TRUE(m.Validate().empty());
}

TEST(MeshFilterTest, OwnMeshIsACopyOfTheSharedOne) {
  Scene scene;
  auto shared = std::make_shared<Mesh>();
  shared->vertices = {{1, 2, 3}};
  MeshFilter& mf = scene.CreateObject("M").AddComponent<MeshFilter>();
  mf.sharedMesh = shared;
  // The first call makes the copy and puts it into sharedMesh, so later calls return it again. The
  // local pointer keeps the original alive for the comparison.
  Mesh& own = mf.mesh();
  own.vertices.push_back({4, 5, 6});
  EXPECT_EQ(shared->vertices.size(), 1u);
  EXPECT_EQ(mf.sharedMesh.get(), &own);
  EXPECT_EQ(&mf.mesh(), &own);
}

struct SpritePathCase {
  const char* path;
  const char* file;  // expected file relative to the content root; "" for none
};

class SpritePaths : public ::testing::TestWithParam<SpritePathCase> {};

TEST_P(SpritePaths, FindTheirFile) {
  test::TempDir dir;
  const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"/>)";
  Write(dir / "sprites/hook.svg", svg);
  Write(dir / "sprites/ui/logo.svg", svg);
  SpriteLibrary lib(dir.path());
  LogCapture log;
  const std::filesystem::path found = lib.Resolve(GetParam().path);
  if (*GetParam().file == '\0') {
    EXPECT_TRUE(found.empty());
    // Counted before the size is asked for, so the one warning comes from the lookup itself. The
    // size of a missing picture is then zero.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(lib.NativeSize(Sprite(GetParam().path)), Vec2{});
  } else {
    EXPECT_EQ(found, dir / GetParam().file);
    EXPECT_EQ(lib.NativeSize(Sprite(GetParam().path)), (Vec2{40.0f, 20.0f}));
    // At 20 pixels per unit the 40 x 20 picture measures 40 / 20 = 2 by 20 / 20 = 1 units.
    EXPECT_EQ(lib.WorldSize(Sprite(GetParam().path, 20.0f)), (Vec2{2.0f, 1.0f}));
  }
}

// The same file is found with its extension, without it, with a capital in the folder name, and
// without the sprites folder at all. Subfolders below sprites still have to be named.
INSTANTIATE_TEST_SUITE_P(Lookup, SpritePaths,
                         ::testing::Values(SpritePathCase{"sprites/hook.svg", "sprites/hook.svg"},
                                           SpritePathCase{"Sprites/hook", "sprites/hook.svg"},
                                           SpritePathCase{"hook", "sprites/hook.svg"},
                                           SpritePathCase{"ui/logo", "sprites/ui/logo.svg"},
                                           SpritePathCase{"sprites/gone.svg", ""}),
                         [](const ::testing::TestParamInfo<SpritePathCase>& i) {
                           // Test names may hold only letters, digits and underscores, so
                           // "ui/logo" becomes "ui_logo". The results must stay distinct. The cast
                           // is needed because isalnum is undefined for negative char values.
                           std::string name = i.param.path;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace vt
