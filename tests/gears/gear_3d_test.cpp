// Solid gears: the conversion's sizes, faces and outward walls, Gear.ConvertTo3D, and the 3D
// gear component with its joints.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gear_scene.h"
#include "gears/gear_3d.h"
#include "gears/gear_3d_conversion.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace vantrel::gears_test {
namespace {

// Even-odd point in polygon.
bool Inside(const std::vector<vt::Vec2>& poly, vt::Vec2 p) {
  // Follows a ray from p towards +x and flips the answer at each edge it crosses. In a unit
  // square, the point (0.5, 0.5) crosses only the edge at x = 1, so one flip leaves it inside.
  bool in = false;
  // j trails i and starts at the last point, so the closing edge is covered without repeating the
  // first point. With an empty polygon the loop does not run and the answer is false.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const vt::Vec2 a = poly[i], b = poly[j];
    // The first comparison is true only if the edge's ends lie on different sides of the ray.
    // Horizontal edges drop out there, so the division never has a zero divisor, and a corner
    // exactly on the ray is not counted twice.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

class Solid : public GearScene {
 protected:
  // Inside the gear's material (between the hole and the toothed outline), in the x-y plane.
  bool InMaterial(vt::Vec2 p) const {
    // The collider path holds the hole first and the toothed outline after it. Point 24 and the
    // last point go into neither list, as Inside closes a polygon itself. These positions are
    // fixed, so a gear with a different number of hole points needs other ones.
    const std::vector<vt::Vec2>& path = flat->C_EC2D_()->points;
    const std::vector<vt::Vec2> hole(path.begin(), path.begin() + 24);
    const std::vector<vt::Vec2> outline(path.begin() + 25, path.end() - 1);
    return Inside(outline, p) && !Inside(hole, p);
  }
  // Each test sets this before calling InMaterial, which uses it without a null check.
  Gear* flat = nullptr;
};

TEST_F(Solid, DefaultGearHalfThickHasItsSizesFacesAndOutwardWalls) {
  flat = &Add();
  // A copy, because Convert works in place and the gear's own mesh should stay flat.
  vt::Mesh mesh = *flat->_Mesh();
  Gear3DConversion::Convert(mesh, 12, 0.5f);
  ASSERT_EQ(mesh.triangleCount(), 384);
  ASSERT_EQ(mesh.vertexCount(), 1152);
  EXPECT_TRUE(mesh.uv.empty());
  EXPECT_EQ(mesh.Validate(), "");
  // Vertex i is used by index i alone, so the loop below can take vertices 3t to 3t + 2 as the
  // corners of triangle t.
  for (int i = 0; i < 1152; ++i) EXPECT_EQ(mesh.triangles[static_cast<size_t>(i)], i);
  for (int t = 0; t < 384; ++t) {
    SCOPED_TRACE(t);
    const vt::Vec3 a = mesh.vertices[static_cast<size_t>(3 * t)];
    const vt::Vec3 b = mesh.vertices[static_cast<size_t>(3 * t + 1)];
    const vt::Vec3 c = mesh.vertices[static_cast<size_t>(3 * t + 2)];
    // The normal comes from the corner order, so a triangle wound the wrong way would point into
    // the solid and fail below.
    const vt::Vec3 n = vt::Vec3::Cross(b - a, c - a).Normalized();
    // Flat normals: every corner has its face's normal.
    EXPECT_NEAR(vt::Vec3::Distance(mesh.normals[static_cast<size_t>(3 * t)], n), 0.0f, 1e-4f);
    // Triangles come in a fixed order: 0 to 95 are the front, 96 to 191 the back and 192 to 383
    // the walls.
    if (t < 96) {
      // The solid is centred on z = 0, so a thickness of 0.5 puts its faces at -0.25 and 0.25.
      EXPECT_EQ(a.z, -0.25f);
      EXPECT_LT(n.z, -0.999f) << "front faces face the viewer (-z)";
    } else if (t < 192) {
      EXPECT_EQ(a.z, 0.25f);
      EXPECT_GT(n.z, 0.999f) << "back faces face away (+z)";
    } else {
      EXPECT_NEAR(n.z, 0.0f, 1e-4f) << "walls stand upright";
      // Seen along z, an upright wall shrinks to an edge of the outline or the hole, and this
      // centre lies on that edge. A step of 0.01 along the normal must therefore leave the
      // material, and the same step back must enter it.
      const vt::Vec2 centre = ((a + b + c) * (1.0f / 3.0f)).xy();
      const vt::Vec2 out = n.xy() * 0.01f;
      EXPECT_FALSE(InMaterial(centre + out)) << "the wall faces out of the solid";
      EXPECT_TRUE(InMaterial(centre - out)) << "the material lies behind the wall";
    }
  }
}

TEST_F(Solid, ZeroThicknessPutsBothFacesInOnePlaneWithFlatWalls) {
  flat = &Add();
  vt::Mesh mesh = *flat->_Mesh();
  Gear3DConversion::Convert(mesh, 12, 0.0f);
  EXPECT_EQ(mesh.triangleCount(), 384);
  for (int t = 192; t < 384; ++t) {
    const vt::Vec3 a = mesh.vertices[static_cast<size_t>(3 * t)];
    const vt::Vec3 b = mesh.vertices[static_cast<size_t>(3 * t + 1)];
    const vt::Vec3 c = mesh.vertices[static_cast<size_t>(3 * t + 2)];
    // The cross product's length is twice the triangle's area. Walls without height have no area,
    // and so no direction that could be checked.
    EXPECT_NEAR(vt::Vec3::Cross(b - a, c - a).Length(), 0.0f, 1e-6f);
  }
  // Negative zero compares equal to zero, so the sign left by halving the thickness does not
  // matter.
  for (const vt::Vec3& v : mesh.vertices) EXPECT_EQ(v.z, 0.0f);
}

TEST_F(Solid, ConvertTo3DShowsASolidCopyWithALitMaterialAndKeepsTheFlatCollider) {
  flat = &Add();
  const auto flatMesh = flat->_Mesh();
  // The points are copied here, so the comparison at the end is with the collider as it was before
  // the conversion.
  const auto points = flat->C_EC2D_()->points;
  flat->ConvertTo3D(0.5f);
  const auto& shown = flat->C_MF()->sharedMesh;
  ASSERT_TRUE(shown);
  // The filter must get a new mesh object, since changing the old one would alter it for anything
  // else that holds it.
  EXPECT_NE(shown, flatMesh);
  EXPECT_EQ(shown->vertexCount(), 1152);
  EXPECT_EQ(flatMesh->vertexCount(), 96) << "the flat mesh is not changed";
  EXPECT_EQ(flat->C_MR()->material->shader, "Standard");
  EXPECT_EQ(flat->C_EC2D_()->points, points);
}

TEST_F(Solid, Gear3DRebuildsFromItsFlatListsAndItsJointsDropThe2DParts) {
  flat = &Add();
  vt::GameObject& object = scene.CreateObject("Solid");
  object.AddComponent<vt::Rigidbody2D>();
  object.AddComponent<vt::CircleCollider2D>();
  object.AddComponent<vt::HingeJoint2D>();
  object.AddComponent<vt::Rigidbody>();
  Gear3D& gear = object.AddComponent<Gear3D>();
  // Init takes the flat gear's lists and the thickness. The solid mesh appears only with Rebuild,
  // so a changed gear needs that call before it can be seen.
  gear.Init(flat->GetStructure(), flat->Vertices(), flat->Triangles(), flat->UVs(), 0.5f);
  EXPECT_NE(gear.C_MR(), nullptr);
  EXPECT_NE(gear.C_MF(), nullptr);
  EXPECT_EQ(gear.C_MF()->sharedMesh, nullptr) << "Init builds nothing";
  gear.Rebuild();
  ASSERT_TRUE(gear.C_MF()->sharedMesh);
  EXPECT_EQ(gear.C_MF()->sharedMesh->vertexCount(), 1152);
  EXPECT_EQ(gear.C_MR()->material->shader, "Standard");
  EXPECT_EQ(gear.GetStructure().thickness, 0.5f);
  EXPECT_EQ(gear.GetStructure().sides, 12);

  vt::HingeJoint& hinge = gear.AddHingeJoint(vt::JointMotor{.targetVelocity = 30.0f, .force = 5.0f, .freeSpin = false});
  EXPECT_EQ(object.GetComponent<vt::Joint2D>(), nullptr);
  EXPECT_EQ(object.GetComponent<vt::Rigidbody2D>(), nullptr);
  EXPECT_EQ(object.GetComponents<vt::Collider2D>().size(), 1u) << "only the first 2D collider goes";
  // No axis was passed, so the hinge turns about z, which is perpendicular to the plane of the
  // flat gear.
  EXPECT_EQ(hinge.axis, (vt::Vec3{0.0f, 0.0f, 1.0f}));
  EXPECT_TRUE(hinge.useMotor);
  EXPECT_EQ(hinge.motor.targetVelocity, 30.0f);
  // Reconfiguring the same hinge removes the next 2D collider too.
  object.transform().SetPosition({1.0f, 0.0f, 0.0f});
  // This form takes a world position. With the object moved to x = 1, the point at x = 2 becomes
  // the local anchor x = 1; at the origin both would be equal and the conversion would go
  // untested.
  vt::HingeJoint& again = gear.AddHingeJoint(vt::Vec3{2.0f, 0.0f, 0.0f}, vt::Vec3{0.0f, 1.0f, 0.0f});
  EXPECT_EQ(&again, &hinge);
  EXPECT_EQ(object.GetComponent<vt::Collider2D>(), nullptr);
  EXPECT_EQ(again.anchor, (vt::Vec3{1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(again.axis, (vt::Vec3{0.0f, 1.0f, 0.0f}));
  vt::FixedJoint& fixed = gear.AddFixedJoint();
  EXPECT_EQ(fixed.anchor, (vt::Vec3{}));
  // One hinge and one fixed joint make 2, so the second AddHingeJoint call left no extra hinge
  // behind.
  EXPECT_EQ(gear.RemoveAllJoints(), 2);
  EXPECT_EQ(object.GetComponent<vt::Joint>(), nullptr);
}

}  // namespace
}  // namespace vantrel::gears_test
