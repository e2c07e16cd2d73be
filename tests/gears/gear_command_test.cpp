// `vantrel gear`: the printed fragment is a template that loads back to the same gear, the OBJ
// file is written, and parameters that make no gear are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "gear_scene.h"
#include "app/game_types.h"
#include "platform/content/template_library.h"
#include "platform/content/template_system.h"
#include "platform/content/type_registry.h"
#include "platform/engine_types.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "support/run_app.h"
#include "support/temp_dir.h"

namespace vantrel::gears_test {
namespace {

namespace fs = std::filesystem;

// The command runs first and writes both files, then the fragment goes through the same template
// loading a prefab uses, and the result is compared with a gear built directly in the scene. The
// design arguments given on the command line are repeated in `d`, and the remaining parameters
// rely on the command's defaults and those of Design agreeing.
TEST_F(GearScene, PrintedFragmentLoadsAsATemplateWithTheBuiltGear) {
  vt::test::TempDir content;
  fs::create_directories(content / "prefabs");
  fs::create_directories(content / "materials");
  // Written before the load because the fragment names its material, and the check on Gear_Flat at
  // the end of the component checks needs that name to resolve in this content folder.
  std::ofstream(content / "materials" / "Gear_Flat.json") << R"({"shader": "Sprites/Default", "color": "#9AA3B5ff"})";
  const vt::test::AppRun run = vt::test::RunVantrel(
      {"gear", "--sides", "8", "--inner", "0.3", "--tip", "1.4", "--name", "Cog", "--body", "--out",
       (content / "prefabs" / "Cog.json").string(), "--obj", (content / "cog.obj").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  vt::TypeRegistry registry;
  vt::RegisterEngineTypes(registry);
  RegisterGameTypes(registry);
  vt::TemplateLibrary library(content.path(), registry);
  auto& templates = scene.GetOrAddSystem<vt::TemplateSystem>();
  templates.Attach(&library);
  vt::RenderSystem::Of(scene).materials().SetContentRoot(content.path());
  vt::GameObject* loaded = templates.Instantiate("Prefabs/Cog");
  // The library is a local of this test while the system belongs to the fixture's scene, so the
  // pointer is taken back before the library goes out of scope.
  templates.Attach(nullptr);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->name(), "Cog");
  Gear* gear = loaded->GetComponent<Gear>();
  ASSERT_NE(gear, nullptr);
  Design d;
  d.sides = 8;
  d.inner = 0.3f;
  d.tip = 1.4f;
  Gear& built = Add(d);
  // The loaded gear shows the stored mesh and outline, equal to a fresh build to float precision.
  ASSERT_TRUE(gear->_Mesh());
  EXPECT_EQ(gear->_Mesh(), gear->C_MF()->sharedMesh);
  // Each tooth has two points on each of four rings, so 8 teeth give 8 * 2 * 4 = 64 vertices.
  ASSERT_EQ(gear->Vertices().size(), 64u);
  for (size_t i = 0; i < 64; ++i) EXPECT_EQ(gear->Vertices()[i], built.Vertices()[i]) << i;
  EXPECT_EQ(gear->C_EC2D_()->points, built.C_EC2D_()->points);
  EXPECT_EQ(gear->GetStructure().sides, 8);
  EXPECT_EQ(gear->GetStructure().tipRadius, 1.4f);
  EXPECT_NE(loaded->GetComponent<vt::Rigidbody2D>(), nullptr);
  ASSERT_TRUE(gear->C_MR()->material);
  EXPECT_EQ(gear->C_MR()->material->name, "Gear_Flat");

  std::ifstream obj(content / "cog.obj");
  std::stringstream text;
  text << obj.rdbuf();
  int faces = 0;
  // rfind with position 0 only matches at the start of the line, so this counts face records. A
  // gear has eight triangles per tooth, hence 64 for 8 teeth.
  for (std::string line; std::getline(text, line);) faces += line.rfind("f ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(faces, 64);
}

TEST(GearCommand, SolidGearGetsTheLitMaterialAndBadParametersAreRefused) {
  // The components are read by position below, so this test also fixes the order in which the
  // command prints them.
  const vt::test::AppRun solid = vt::test::RunVantrel({"gear", "--thickness", "0.5"});
  ASSERT_EQ(solid.exitCode, 0) << solid.err;
  const nlohmann::json j = nlohmann::json::parse(solid.out);
  const nlohmann::json& components = j["components"];
  ASSERT_EQ(components.size(), 4u);
  EXPECT_EQ(components[2]["MeshRenderer"]["material"], "Gear_Solid");
  EXPECT_EQ(components[3]["MeshFilter"]["sharedMesh"]["vertices"].size(), 1152u);
  EXPECT_EQ(components[1]["PolygonCollider2D"]["points"].size(), 98u) << "the collider stays flat";

  // A refused design must leave standard output empty, so a caller that redirects it never
  // receives half a fragment; both log lines go to the error stream.
  const vt::test::AppRun bad = vt::test::RunVantrel({"gear", "--sides", "1"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("GearMesh::BuildGear: sides count can't be less than two!"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("Gear::BuildMesh: Gear generation failed"), std::string::npos) << bad.err;
  EXPECT_TRUE(bad.out.empty());
}

}  // namespace
}  // namespace vantrel::gears_test
