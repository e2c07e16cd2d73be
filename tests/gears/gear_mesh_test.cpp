// The flat gear of the toolkit: its rings, triangles, texture coordinates and collider outline
// from the nine parameters, validation with its log lines, and the component operations (joints,
// materials, creation, the creator).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gear_scene.h"
#include "gears/default_material_provider.h"
#include "gears/gear_creator.h"
#include "gears/gear_helper.h"
#include "platform/core/log.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace vantrel::gears_test {
namespace {

using ::testing::TestWithParam;

// Pins down the vertex layout that the other tests index into: four rings of 2 * 12 = 24 points
// stored one after another, inner at 0, root at 24, outer at 48 and tip at 72. Within a ring,
// tooth j owns the points 2j and 2j + 1.
TEST_F(GearScene, DefaultGearHasItsCountsAnglesAndVertices) {
  Gear& gear = Add();
  ASSERT_TRUE(gear._Mesh());
  const vt::Mesh& mesh = *gear.C_MF()->sharedMesh;
  EXPECT_EQ(mesh.vertexCount(), 96);
  EXPECT_EQ(mesh.triangleCount(), 96);
  EXPECT_EQ(gear.C_EC2D_()->points.size(), 98u);
  const std::vector<vt::Vec3>& v = gear.Vertices();
  // Tooth 0: the inner ring spans 7.5 .. 22.5 degrees; root, outer and tip points are shifted.
  const float angles[][2] = {{7.5f, 22.5f}, {6.75f, 23.25f}, {7.65f, 22.35f}, {12.0f, 18.0f}};
  for (int ring = 0; ring < 4; ++ring) {
    SCOPED_TRACE(ring);
    EXPECT_NEAR(Degrees(v[static_cast<size_t>(24 * ring)]), angles[ring][0], 1e-3f);
    EXPECT_NEAR(Degrees(v[static_cast<size_t>(24 * ring + 1)]), angles[ring][1], 1e-3f);
  }
  // Radius times cosine and sine of the angles above: 0.75 at 7.5 degrees gives (0.7436, 0.0979),
  // and below, 1.5 at 12 degrees gives (1.4672, 0.3119).
  EXPECT_NEAR(v[0].x, 0.7436f, 5e-5f);
  EXPECT_NEAR(v[0].y, 0.0979f, 5e-5f);
  EXPECT_NEAR(v[72].x, 1.4672f, 5e-5f);
  EXPECT_NEAR(v[72].y, 0.3119f, 5e-5f);
  for (const vt::Vec3& p : v) EXPECT_EQ(p.z, 0.0f);
  // The mesh shows the lists; normals all (0, 1, 0); texture coordinates span the unit square.
  EXPECT_EQ(mesh.vertices, gear.Vertices());
  EXPECT_EQ(mesh.triangles, gear.Triangles());
  ASSERT_EQ(mesh.normals.size(), 96u);
  for (const vt::Vec3& n : mesh.normals) EXPECT_EQ(n, (vt::Vec3{0.0f, 1.0f, 0.0f}));
  ASSERT_EQ(mesh.uv.size(), 96u);
  // The minima start at 1 and the maxima at 0, so the exact results below need points that really
  // touch both ends of each axis; a value outside the square would show up as well.
  float minU = 1.0f, maxU = 0.0f, minV = 1.0f, maxV = 0.0f;
  for (vt::Vec2 uv : mesh.uv) {
    minU = std::min(minU, uv.x), maxU = std::max(maxU, uv.x), minV = std::min(minV, uv.y), maxV = std::max(maxV, uv.y);
  }
  EXPECT_EQ(minU, 0.0f);
  EXPECT_EQ(maxU, 1.0f);
  EXPECT_EQ(minV, 0.0f);
  EXPECT_EQ(maxV, 1.0f);
  // A flat gear is drawn with a fresh flat material when none is given.
  ASSERT_TRUE(gear.C_MR()->material);
  EXPECT_EQ(gear.C_MR()->material->shader, "Sprites/Default");
  // The gear must not hold the cached default, or recolouring that material would reach whatever
  // else uses it.
  EXPECT_NE(gear.C_MR()->material, DefaultMaterialProvider::GetDefaultMaterial(false));
}

TEST_F(GearScene, EveryTriangleRunsClockwiseAndTheOutlineWalksTheRings) {
  Gear& gear = Add();
  const std::vector<vt::Vec3>& v = gear.Vertices();
  const std::vector<int>& t = gear.Triangles();
  for (size_t i = 0; i < t.size(); i += 3) {
    const vt::Vec3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])], c = v[static_cast<size_t>(t[i + 2])];
    // With x to the right and y up, a negative z of the cross product means clockwise. The strict
    // comparison also rejects triangles with no area.
    EXPECT_LT(vt::Vec3::Cross(b - a, c - a).z, 0.0f) << "triangle " << i / 3;
  }
  const std::vector<vt::Vec2>& path = gear.C_EC2D_()->points;
  const int n = 12;
  auto at = [&](int i) { return v[static_cast<size_t>(i)].xy(); };
  // The outline is a single path: 24 inner points, the first of them again at index 24 to close
  // that ring, six points per tooth from 25 to 96, and the first root point again at 97. That
  // makes 24 + 1 + 72 + 1 = 98.
  for (int k = 0; k < 2 * n; ++k) EXPECT_EQ(path[static_cast<size_t>(k)], at(k));
  EXPECT_EQ(path[24], at(0));
  // Tooth 0 in walking order: up one flank by root, outer and tip, across the tip, and down the
  // other flank. For n = 12 these are the vertices 24, 48, 72, 73, 49 and 25; tooth j adds 2j to
  // each.
  const int tooth[] = {2 * n, 4 * n, 6 * n, 6 * n + 1, 4 * n + 1, 2 * n + 1};
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < 6; ++k) EXPECT_EQ(path[static_cast<size_t>(25 + 6 * j + k)], at(tooth[k] + 2 * j));
  }
  EXPECT_EQ(path[97], at(2 * n));
}

// The counts scale with the teeth: 8 vertices, 8 triangles (24 indices) and 8 outline points each,
// plus the 2 points that close the rings. Two teeth give 16, 48 and 18.
TEST_F(GearScene, TwoTeethIsTheSmallestGear) {
  Design d;
  d.sides = 2;
  Gear& gear = Add(d);
  EXPECT_EQ(gear.Vertices().size(), 16u);
  EXPECT_EQ(gear.Triangles().size(), 48u);
  EXPECT_EQ(gear.C_EC2D_()->points.size(), 18u);
}

TEST_F(GearScene, SlantTurnsOuterPointsOnceAndTipsTwice) {
  Gear& straight = Add();
  Design d;
  d.slant = 0.1f;
  Gear& slanted = Add(d);
  const auto& a = straight.Vertices();
  const auto& b = slanted.Vertices();
  for (size_t i = 0; i < 96; ++i) {
    // The slant is in radians. Inner and root points (below 48) stay put, outer points (48 to 71)
    // turn by 0.1 and tip points by 0.2.
    const float turn = i < 48 ? 0.0f : i < 72 ? 0.1f : 0.2f;
    float diff = (Degrees(b[i]) - Degrees(a[i])) * vt::kDegToRad;
    // A point that the slant carries past the place where the measured angle wraps reads a full
    // turn too low, so one turn is added back.
    if (diff < -vt::kPi) diff += 2.0f * vt::kPi;
    EXPECT_NEAR(diff, turn, 1e-5f) << "vertex " << i;
  }
}

// A design that breaks validation and the one warning it must produce. `name` becomes part of the
// test's name.
struct BadCase {
  const char* name;
  Design design;
  const char* warning;
};

class GearValidation : public GearScene, public ::testing::WithParamInterface<BadCase> {};

// Covers both ways a bad design can arrive: on a new gear, which must end up without mesh,
// collider or mesh filter, and on a gear already built, which must stay as it was.
TEST_P(GearValidation, LogsOneWarningAndTheFailureAndBuildsNothing) {
  vt::LogCapture log;
  Gear& gear = Add(GetParam().design);
  EXPECT_EQ(log.Count(GetParam().warning), 1);
  // Counting all warnings besides the expected text proves that checking stops at the first
  // failure. It also means the generation failure line has to be logged at another level than
  // warning.
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Warning), 1);
  EXPECT_EQ(log.Count("Gear::BuildMesh: GameObject generation failed"), 1);
  EXPECT_FALSE(gear._Mesh());
  // Looked up with GetComponent rather than through the gear's own accessors, so the test asks the
  // object itself whether the component is there.
  EXPECT_EQ(gear.GetComponent<vt::PolygonCollider2D>(), nullptr);
  EXPECT_EQ(gear.GetComponent<vt::MeshFilter>(), nullptr);

  // A built gear given bad parameters keeps its mesh, points and material.
  Gear& good = Add();
  const auto mesh = good._Mesh();
  // `auto` without a reference copies the point list, so a rebuild that changed the collider in
  // place would still be noticed.
  const auto points = good.C_EC2D_()->points;
  const auto material = good.C_MR()->material;
  const Design& d = GetParam().design;
  // No material is passed, and the call must fail before it reaches the material: the later
  // comparison expects the old one, not a new default.
  good.Build(d.sides, d.inner, d.root, d.rootShift, d.outer, d.outerShift, d.tip, d.tipShift, d.slant, nullptr);
  EXPECT_EQ(good._Mesh(), mesh);
  EXPECT_EQ(good.C_MF()->sharedMesh, mesh);
  EXPECT_EQ(good.C_EC2D_()->points, points);
  EXPECT_EQ(good.C_MR()->material, material);
}

// Starts from the default design, so a case differs from a valid gear only in what its edit
// changes. The parameter is a plain function pointer, so the lambdas passed in cannot capture
// anything.
Design With(void (*edit)(Design&)) {
  Design d;
  edit(d);
  return d;
}

// The lambda at the end names each test after its case. GoogleTest requires such names to be
// unique and made of letters and digits, so keep that in mind when adding one.
INSTANTIATE_TEST_SUITE_P(
    Parameters, GearValidation,
    ::testing::Values(
        BadCase{"OneTooth", With([](Design& d) { d.sides = 1; }), "GearMesh::BuildGear: sides count can't be less than two!"},
        BadCase{"NoTeeth", With([](Design& d) { d.sides = -3; }), "GearMesh::BuildGear: sides count can't be less than two!"},
        BadCase{"ZeroRoot", With([](Design& d) { d.root = 0.0f; }), "GearMesh::BuildGear: rootRadius can't be equal to zero!"},
        BadCase{"ZeroOuter", With([](Design& d) { d.outer = 0.0f; }), "GearMesh::BuildGear: outerRadius can't be equal to zero!"},
        BadCase{"ZeroTip", With([](Design& d) { d.tip = 0.0f; }), "GearMesh::BuildGear: outerRadius can't be equal to zero!"},
        // The first failing test decides: one warning only.
        BadCase{"OneToothZeroRoot", With([](Design& d) { d.sides = 1; d.root = 0.0f; }),
                "GearMesh::BuildGear: sides count can't be less than two!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GearScene, NegativeRadiiAreMadePositiveUnlessValidationIsIgnored) {
  Design d;
  d.tip = -1.5f;
  d.inner = -0.75f;
  Gear& fixed = Add(d);
  EXPECT_EQ(fixed.GetStructure().tipRadius, 1.5f);
  EXPECT_EQ(fixed.GetStructure().innerRadius, 0.75f);
  // Equal to the default gear, whose tip and inner radii are 1.5 and 0.75, so flipping the sign is
  // the only correction made.
  EXPECT_EQ(fixed.Vertices(), Add().Vertices());

  // The switch is static and shared by all gears. It is put back right after the build, before any
  // assertion could leave the test early and carry the setting into later tests.
  GearBase::IgnoreValidation = true;
  Gear& kept = Add(d);
  GearBase::IgnoreValidation = false;
  EXPECT_EQ(kept.GetStructure().tipRadius, -1.5f);
  ASSERT_TRUE(kept._Mesh());
  // The distance from the centre is still 1.5, but the point is mirrored through it: (1.4672,
  // 0.3119) becomes (-1.4672, -0.3119).
  EXPECT_NEAR(vt::Vec3::Distance(kept.Vertices()[72], {}), 1.5f, 1e-5f);
  EXPECT_LT(kept.Vertices()[72].x, 0.0f) << "a negative radius puts the point on the other side";
}

TEST_F(GearScene, AddGearPlacesTheObjectAddsABodyAndCopiesAStructure) {
  Gear& first = Add({}, {1.0f, 2.0f, 0.0f}, true);
  EXPECT_EQ(first.transform().position(), (vt::Vec3{1.0f, 2.0f, 0.0f}));
  ASSERT_NE(first.GetComponent<vt::Rigidbody2D>(), nullptr);
  EXPECT_EQ(first.GetComponent<vt::Rigidbody2D>()->bodyType, vt::RigidbodyType2D::Dynamic);
  auto material = std::make_shared<vt::Material>("Unlit/Color");
  // This overload reads the design from an existing gear. Material and body are not inherited:
  // they come from the arguments, so the copy has no body although `first` has one.
  Gear& copy = Gear::AddGear(scene, {3.0f, 0.0f, 0.0f}, first, material, false);
  EXPECT_EQ(copy.GetComponent<vt::Rigidbody2D>(), nullptr);
  EXPECT_EQ(copy.Vertices(), first.Vertices());
  EXPECT_EQ(copy.C_MR()->material, material);
  // A gear that failed validation still gets its body when asked.
  Design bad;
  bad.sides = 0;
  vt::LogCapture quiet;
  // The body is added independently of the mesh, so its presence does not tell a caller that the
  // gear was built; the mesh has to be checked for that.
  EXPECT_NE(Add(bad, {}, true).GetComponent<vt::Rigidbody2D>(), nullptr);
  // Rebuild keeps the renderer's material.
  copy.Rebuild();
  EXPECT_EQ(copy.C_MR()->material, material);
}

TEST_F(GearScene, PhysicsMaterialIsMadeOnceThenUpdated) {
  Gear& gear = Add();
  gear.gameObject().SetName("Cog");
  // The arguments are bounciness first, then friction. The first call creates the material and
  // takes the object's name for it, which is why the name is set beforehand.
  gear.SetPhysicsMaterialProperties(0.5f, 0.2f);
  auto made = gear.C_EC2D_()->sharedMaterial;
  ASSERT_TRUE(made);
  EXPECT_EQ(made->name, "Cog_PhysicsMaterial2d");
  EXPECT_EQ(made->bounciness, 0.5f);
  EXPECT_EQ(made->friction, 0.2f);
  gear.SetPhysicsMaterialProperties(0.1f, 0.9f);
  // The second call writes into the same material object, so anyone else holding it sees the new
  // values too.
  EXPECT_EQ(gear.C_EC2D_()->sharedMaterial, made);
  EXPECT_EQ(made->bounciness, 0.1f);
  EXPECT_EQ(made->friction, 0.9f);
  auto other = vt::PhysicsMaterial2D::Make("Ice", 0.0f, 0.0f);
  gear.SetPhysicsMaterial(other);
  EXPECT_EQ(gear.C_EC2D_()->sharedMaterial, other);
}

TEST_F(GearScene, HingeCallsReconfigureTheOneHingeAndFixedJointSitsOnTheCentre) {
  Gear& gear = Add({}, {2.0f, 1.0f, 0.0f}, true);
  gear.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  vt::Rigidbody2D& ground = scene.CreateObject("Ground").AddComponent<vt::Rigidbody2D>();
  vt::HingeJoint2D& first = gear.AddHingeJoint2D(vt::Vec2{3.0f, 1.0f});
  // The world point (3, 1) is (1, 0) away from the gear at (2, 1), and the scale of 2 halves that
  // to (0.5, 0).
  EXPECT_EQ(first.anchor, (vt::Vec2{0.5f, 0.0f})) << "the world point in the gear's local space";
  EXPECT_FALSE(first.useMotor);
  vt::JointMotor2D motor{90.0f, 50.0f};
  vt::HingeJoint2D& second = gear.AddHingeJoint2D(motor, &ground);
  // A second call must reuse the hinge and overwrite its settings: the anchor goes back to the
  // centre because this overload takes no point, and the motor is switched on.
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(gear.gameObject().GetComponents<vt::HingeJoint2D>().size(), 1u);
  EXPECT_EQ(second.anchor, (vt::Vec2{0.0f, 0.0f}));
  EXPECT_TRUE(second.useMotor);
  EXPECT_EQ(second.motor, motor);
  EXPECT_EQ(second.connectedBody.Get(), &ground);
  // The return value says whether there was a hinge to act on; after the joints are removed the
  // same call returns false.
  EXPECT_TRUE(gear.SetMotorEnabled(false));
  EXPECT_FALSE(second.useMotor);

  vt::FixedJoint2D& fixed = gear.AddFixedJoint2D();
  EXPECT_EQ(&gear.AddFixedJoint2D(), &fixed);
  EXPECT_EQ(fixed.anchor, (vt::Vec2{0.0f, 0.0f}));
  // Two joints in total, one hinge and one fixed, although each kind was requested twice. The
  // lookup by the base type Joint2D then finds neither kind.
  EXPECT_EQ(gear.RemoveAllJoints(), 2);
  EXPECT_EQ(gear.GetComponent<vt::Joint2D>(), nullptr);
  EXPECT_FALSE(gear.SetMotorEnabled(true));
}

TEST_F(GearScene, LooksChangeTheRenderersOwnMaterial) {
  Gear& gear = Add();
  // Held from before the colour change, so it can be checked that SetColor worked on the
  // renderer's own material and not on this one.
  auto shared = gear.C_MR()->material;
  gear.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(gear.C_MR()->OwnMaterial().color, (vt::Color{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(shared->color, vt::Color::White()) << "the shared material is left alone";
  gear.SetRandomColor();
  const vt::Color c = gear.C_MR()->OwnMaterial().color;
  // The random colour varies only in its red, green and blue channels; the gear stays opaque.
  EXPECT_EQ(c.a, 1.0f);
  for (float ch : {c.r, c.g, c.b}) {
    EXPECT_GE(ch, 0.0f);
    EXPECT_LE(ch, 1.0f);
  }
  auto lit = std::make_shared<vt::Material>("Standard");
  // The sprite becomes the main texture of the renderer's own material, while the shader comes
  // from the material passed in.
  gear.SetMaterial(lit, vt::Sprite("Sprites/Gear"));
  EXPECT_EQ(gear.C_MR()->material->shader, "Standard");
  EXPECT_EQ(gear.C_MR()->OwnMaterial().mainTexture.path, "Sprites/Gear");
  gear.ReassignMaterial();
  EXPECT_EQ(gear.C_MR()->material->shader, "Standard");
}

TEST_F(GearScene, TransformedVerticesFollowTheObject) {
  Gear& gear = Add({}, {1.0f, -1.0f, 0.0f});
  gear.transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
  const auto world = gear.GetTransformedVertices();
  ASSERT_EQ(world.size(), 96u);
  const vt::Vec3 v0 = gear.Vertices()[0];
  // A quarter turn maps (x, y) to (-y, x) before the position (1, -1) is added. Vertex 0 at
  // (0.7436, 0.0979) therefore lands near (0.9021, -0.2564).
  EXPECT_NEAR(world[0].x, 1.0f - v0.y, 1e-5f);
  EXPECT_NEAR(world[0].y, -1.0f + v0.x, 1e-5f);
}

TEST_F(GearScene, CreatorDefaultsPreviewAndOpeningAGearInIt) {
  vt::GameObject& object = scene.CreateObject("Creator");
  GearCreator& creator = object.AddComponent<GearCreator>();
  EXPECT_EQ(creator.gearSides, 12);
  EXPECT_EQ(creator.gearInnerControlPoint, (vt::Vec2{0.6f, 0.6f}));
  EXPECT_EQ(creator.gearTipControlPoint, (vt::Vec2{1.2f, 1.2f}));
  EXPECT_EQ(creator.friction, 0.4f);
  EXPECT_EQ(creator.bounciness, 0.1f);
  EXPECT_FALSE(creator.attachRigidbody);
  // The creator's step (2 pi / 2n) gives the same floats as the gear's (pi / n).
  Gear& gear = Add();
  EXPECT_EQ(creator.GetGearPoints(), gear.C_EC2D_()->points);
  // With a line on its object the creator previews the outline as a closed line.
  vt::LineRenderer& line = object.AddComponent<vt::LineRenderer>();
  Frames(1);
  EXPECT_TRUE(line.loop);
  EXPECT_EQ(line.positionCount(), 98);
  creator.gearSides = 6;
  Frames(1);
  // The preview follows the fields on the next frame without an explicit call: 6 teeth give 6 * 8
  // + 2 = 50 points.
  EXPECT_EQ(line.positionCount(), 50);

  gear.gameObject().SetName("Cog");
  gear.gameObject().AddComponent<vt::Rigidbody2D>();
  gear.SetPhysicsMaterialProperties(0.3f, 0.7f);
  gear.transform().SetPosition({2.0f, 3.0f, 0.0f});
  // Reads the gear back into a creator: its design, name, position, material and physics values,
  // with attachRigidbody set because the object has a Rigidbody2D. All of these are therefore
  // prepared on the gear before the call.
  GearCreator& opened = gear.OpenInGearCreator();
  EXPECT_EQ(opened.gameObject().name(), "GearCreator from Cog");
  EXPECT_EQ(opened.transform().position(), (vt::Vec3{2.0f, 3.0f, 0.0f}));
  EXPECT_TRUE(opened.attachRigidbody);
  EXPECT_EQ(opened.material, gear.C_MR()->material);
  EXPECT_EQ(opened.bounciness, 0.3f);
  EXPECT_EQ(opened.friction, 0.7f);
  EXPECT_EQ(opened.GetGearPoints(), gear.C_EC2D_()->points);
  // A 3D collider's values win over the 2D ones.
  vt::SphereCollider& sphere = gear.gameObject().AddComponent<vt::SphereCollider>();
  sphere.friction = 0.05f;
  sphere.bounciness = 0.6f;
  GearCreator& again = gear.OpenInGearCreator();
  EXPECT_EQ(again.friction, 0.05f);
  EXPECT_EQ(again.bounciness, 0.6f);
  // Built from the creator, the same gear again.
  Gear& made = opened.CreateGear();
  // `opened` was filled before the sphere was added and `again` did not change it, so the new gear
  // gets the 2D friction of 0.7 and not the sphere's 0.05.
  EXPECT_EQ(made.Vertices(), gear.Vertices());
  EXPECT_NE(made.GetComponent<vt::Rigidbody2D>(), nullptr);
  EXPECT_EQ(made.C_EC2D_()->sharedMaterial->friction, 0.7f);
}

TEST(GearHelperTest, UnwrapMapsTheBoundsOntoTheUnitSquare) {
  const std::vector<vt::Vec3> points{{-1.0f, 2.0f, 0.0f}, {3.0f, 4.0f, 0.0f}, {1.0f, 3.0f, 5.0f}};
  const std::vector<vt::Vec2> uv = GearHelper::UVUnwrap(points);
  ASSERT_EQ(uv.size(), 3u);
  // x runs from -1 to 3 and y from 2 to 4, so the third point maps to ((1 + 1) / 4, (3 - 2) / 2) =
  // (0.5, 0.5). Its z of 5 plays no part.
  EXPECT_EQ(uv[0], (vt::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(uv[1], (vt::Vec2{1.0f, 1.0f}));
  EXPECT_EQ(uv[2], (vt::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(GearHelper::AddGearNormals(3), (std::vector<vt::Vec3>(3, {0.0f, 1.0f, 0.0f})));
  // (3, 4) has length 5, so reaching length 10 doubles both components.
  EXPECT_EQ(GearHelper::SetVectorLength({3.0f, 4.0f}, 10.0f), (vt::Vec2{6.0f, 8.0f}));
  // A line of points has no height: that axis maps to 0 instead of dividing by zero.
  const auto flat = GearHelper::UVUnwrap({{0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}});
  EXPECT_EQ(flat[1], (vt::Vec2{1.0f, 0.0f}));
}

// The flat and the lit material are each cached, and comparing pointers tells the shared object
// from a new one. Code that wants to edit a material without affecting other users of the default
// has to pass true.
TEST(DefaultMaterialTest, CachedUnlessForcedNew) {
  auto flat = DefaultMaterialProvider::GetDefaultMaterial(false);
  EXPECT_EQ(flat->shader, "Sprites/Default");
  EXPECT_EQ(DefaultMaterialProvider::GetDefaultMaterial(false), flat);
  EXPECT_NE(DefaultMaterialProvider::GetDefaultMaterial(true), flat);
  auto lit = DefaultMaterialProvider::GetDefaultMaterial3D(false);
  EXPECT_EQ(lit->shader, "Standard");
  EXPECT_EQ(DefaultMaterialProvider::GetDefaultMaterial3D(false), lit);
  EXPECT_NE(DefaultMaterialProvider::GetDefaultMaterial3D(true), lit);
}

}  // namespace
}  // namespace vantrel::gears_test
