// Wavefront OBJ export: the exact text of a small mesh, shared vertices split apart, and a gear
// (flat and solid) read back by a plain OBJ reader to the same counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gear_scene.h"
#include "gears/export_obj.h"
#include "gears/gear_3d_conversion.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "support/temp_dir.h"

namespace vantrel::gears_test {
namespace {

// Exports small meshes as OBJ text and checks the result, either character by character or by
// reading it back. A hand-made quad covers exact output, split vertices and the file on disk,
// including a path that cannot be written. A generated gear is too large to compare as text, so a
// small reader reduces it to record counts and an index check. The gear goes through twice, first
// flat and then converted to a solid.
vt::Mesh Quad() {
  vt::Mesh m;
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  // Both triangles use corners 0 and 2, which is what splitting has to undo. Their clockwise order
  // gives a cross product along -z, in line with the stored normals.
  m.triangles = {0, 1, 2, 0, 2, 3};
  m.normals = std::vector<vt::Vec3>(4, {0, 0, -1});
  m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  return m;
}

// What an OBJ reader makes of the text: counts of each record, and whether every face index
// (v/vt/vn) names an existing vertex.
struct ObjCounts {
  int v = 0, f = 0, vn = 0, vt = 0;
  // Starts true and can only be cleared, so text without faces also counts as valid.
  bool indicesValid = true;
  std::string group;
};

ObjCounts Parse(const std::string& text) {
  ObjCounts c;
  std::istringstream in(text);
  std::string line;
  // Face indices are gathered first and checked after the last line, when the number of vertices
  // is final.
  std::vector<int> indices;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string kind;
    row >> kind;
    if (kind == "g") {
      row >> c.group;
    } else if (kind == "v") {
      float x, y, z;
      // A record counts only if its three numbers can be read, so a malformed line shows up as a
      // count that is too low.
      if (row >> x >> y >> z) ++c.v;
    } else if (kind == "vn") {
      float x, y, z;
      if (row >> x >> y >> z) ++c.vn;
    } else if (kind == "vt") {
      float u, v;
      if (row >> u >> v) ++c.vt;
    } else if (kind == "f") {
      std::string corner;
      int corners = 0;
      while (row >> corner) {
        ++corners;
        int a = 0, b = 0, d = 0;
        char s1 = 0, s2 = 0;
        std::istringstream cs(corner);
        // A corner such as 7/7/7 passes. With 7//7 the read stops at the second slash and the text
        // is marked invalid.
        if (!(cs >> a >> s1 >> b >> s2 >> d) || s1 != '/' || s2 != '/') c.indicesValid = false;
        indices.insert(indices.end(), {a, b, d});
      }
      // Only triangles are counted, so a face with four corners would leave the total short.
      if (corners == 3) ++c.f;
    }
  }
  // OBJ indices start at 1, so 0 is out of range and the vertex count itself is still allowed.
  for (int i : indices) c.indicesValid = c.indicesValid && i >= 1 && i <= c.v;
  return c;
}

TEST(ExportObjTest, QuadExportsItsLinesInOrder) {
  // With false the shared vertices stay shared. Mesh indices 0, 1, 2 become 1, 2, 3, and each
  // number is repeated for position, coordinate and normal.
  const std::string text = ExportObj::ToObjText(Quad(), "Quad", false);
  EXPECT_EQ(text,
            "g Quad\n"
            "v 0 0 0\nv 0 1 0\nv 1 1 0\nv 1 0 0\n"
            "f 1/1/1 2/2/2 3/3/3\nf 1/1/1 3/3/3 4/4/4\n"
            "vn 0 0 -1\nvn 0 0 -1\nvn 0 0 -1\nvn 0 0 -1\n"
            "vt 0 0\nvt 0 1\nvt 1 1\nvt 1 0\n");
  // No normals or coordinates: no such lines.
  vt::Mesh bare = Quad();
  bare.normals.clear();
  bare.uv.clear();
  EXPECT_EQ(ExportObj::ToObjText(bare, "Bare", false).find("vn"), std::string::npos);
  EXPECT_EQ(ExportObj::ToObjText(bare, "Bare", false).find("vt"), std::string::npos);
}

TEST(ExportObjTest, SeparatedQuadHasSixVerticesAndLeavesTheMeshAlone) {
  const vt::Mesh quad = Quad();
  const std::string text = ExportObj::ToObjText(quad, "Quad", true);
  // Two triangles with three corners of their own make 6 vertices, so the second face uses 4, 5, 6
  // instead of reusing 1 and 3.
  EXPECT_NE(text.find("f 1/1/1 2/2/2 3/3/3\nf 4/4/4 5/5/5 6/6/6\n"), std::string::npos) << text;
  const ObjCounts c = Parse(text);
  EXPECT_EQ(c.v, 6);
  EXPECT_EQ(c.vn, 6);
  EXPECT_EQ(c.f, 2);
  EXPECT_EQ(quad.vertexCount(), 4);
  // Recomputed normals of a clockwise quad point to the viewer.
  EXPECT_NE(text.find("vn 0 0 -1\n"), std::string::npos);
}

TEST(ExportObjTest, WritesAssetsNameObjWithItsLogLineAndReplacesAnOldFile) {
  vt::test::TempDir dir;
  const auto old = std::filesystem::current_path();
  // The export writes to a path relative to the working directory, so the test moves into the
  // temporary folder to keep its output there.
  std::filesystem::current_path(dir.path());
  std::filesystem::create_directories("Assets");
  // The unnamed stream closes at the end of this statement, so the old text is on disk before the
  // export starts.
  std::ofstream("Assets/My Gear.obj") << "old content that is much longer than the new one will be, surely";
  vt::LogCapture log;
  const bool ok = ExportObj::ExportToObj(Quad(), "My Gear", false);
  std::ifstream in("Assets/My Gear.obj");
  std::stringstream text;
  text << in.rdbuf();
  // Go back before the temporary folder is cleaned up and before later tests run, since the
  // working directory belongs to the whole process.
  std::filesystem::current_path(old);
  EXPECT_TRUE(ok);
  EXPECT_EQ(log.Count("The .obj file saved: Assets/My Gear.obj"), 1);
  EXPECT_EQ(text.str(), ExportObj::ToObjText(Quad(), "My Gear", false));
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(text.str().rfind("g My Gear\n", 0), 0u) << "the name is used unchanged";
}

TEST(ExportObjTest, UnwritableFileFailsWithoutTheSavedLine) {
  vt::test::TempDir dir;
  vt::LogCapture log;
  // The folder named missing is never created, so the file cannot be opened.
  EXPECT_FALSE(ExportObj::ExportToObjFile(Quad(), "Q", false, dir.path() / "missing" / "q.obj"));
  EXPECT_EQ(log.Count("The .obj file saved"), 0);
}

TEST_F(GearScene, DefaultGearExportsFlatAndSolidAndReadsBackToTheSameCounts) {
  Gear& gear = Add();
  const vt::Mesh& flat = *gear._Mesh();
  const ObjCounts f = Parse(ExportObj::ToObjText(flat, "Gear", false));
  EXPECT_EQ(f.group, "Gear");
  EXPECT_EQ(f.v, 96);
  EXPECT_EQ(f.f, 96);
  EXPECT_EQ(f.vn, 96);
  EXPECT_EQ(f.vt, 96);
  EXPECT_TRUE(f.indicesValid);
  // Convert changes the mesh it is given, and the flat one is still needed for the comparison at
  // the end.
  vt::Mesh solid = flat;
  Gear3DConversion::Convert(solid, 12, 0.5f);
  const ObjCounts s = Parse(ExportObj::ToObjText(solid, "Gear3D", false));
  // The 96 flat triangles appear as front and back, and 192 wall triangles join them: 384 faces
  // with three own vertices each make 1152.
  EXPECT_EQ(s.v, 1152);
  EXPECT_EQ(s.f, 384);
  EXPECT_EQ(s.vn, 1152);
  EXPECT_EQ(s.vt, 0);
  EXPECT_TRUE(s.indicesValid);
  // Numbers round-trip: the first vertex reads back exactly.
  std::istringstream first(ExportObj::ToObjText(flat, "Gear", false).substr(7));
  // The seven characters cut off are the group line with its line break, so reading starts at the
  // first vertex and this string takes its letter.
  std::string v;
  float x, y, z;
  first >> v >> x >> y >> z;
  // Exact equality is intended: the text must carry enough digits to give back the same float.
  EXPECT_EQ(x, flat.vertices[0].x);
  EXPECT_EQ(y, flat.vertices[0].y);
}

}  // namespace
}  // namespace vantrel::gears_test
