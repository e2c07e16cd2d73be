/*
 * Turns gear parameters into a template fragment by building the gear in a throwaway scene and
 * reading the result back as JSON. AddGearCommand binds the flags to a GearCommandOptions, and
 * once parsing has filled it RunGearCommand passes it to BuildGearFragment and writes out what
 * comes back. The mesh is copied out for the OBJ export, because the scene is gone by then. A null
 * fragment signals parameters that make no gear.
 */
#include "app/gear_command.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>

#include "gears/export_obj.h"
#include "gears/gear.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics2d/collider2d.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace vantrel {

namespace {

// A float as the shortest decimal that reads back to it (templates stay short and exact).
double Short(float v) {
  char buf[32];
  // Float to_chars gives the shortest digits that identify the float, and reading them as a double
  // drops the widening noise: 0.05f cast directly would be dumped as 0.05000000074505806, here it
  // is 0.05.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return static_cast<double>(v);
  return std::stod(std::string(buf, end));
}

// Each point becomes its own [x, y] array. Starting from array() makes an empty list come out as
// [] and not null.
nlohmann::json Points(const std::vector<vt::Vec2>& points) {
  nlohmann::json a = nlohmann::json::array();
  for (vt::Vec2 p : points) a.push_back({Short(p.x), Short(p.y)});
  return a;
}

nlohmann::json Points(const std::vector<vt::Vec3>& points) {
  nlohmann::json a = nlohmann::json::array();
  for (vt::Vec3 p : points) a.push_back({Short(p.x), Short(p.y), Short(p.z)});
  return a;
}

}  // namespace

// The options are bound by reference, so `o` must outlive the parsing of `cli`. The defaults shown
// in the help are the values `o` holds at this call.
CLI::App* AddGearCommand(CLI::App& cli, GearCommandOptions& o) {
  CLI::App* gear = cli.add_subcommand(
      "gear", "build a gear from its nine parameters and print the template fragment to paste into a level");
  gear->add_option("--sides", o.sides, "number of teeth (>= 2)")->capture_default_str();
  gear->add_option("--inner", o.innerRadius, "radius of the axle hole")->capture_default_str();
  gear->add_option("--root", o.rootRadius, "radius of the tooth roots")->capture_default_str();
  gear->add_option("--root-shift", o.rootShift, "angular shift of the root points, in steps")->capture_default_str();
  gear->add_option("--outer", o.outerRadius, "radius of the flanks' middle points")->capture_default_str();
  gear->add_option("--outer-shift", o.outerShift, "angular shift of the outer points, in steps")->capture_default_str();
  gear->add_option("--tip", o.tipRadius, "radius of the tooth tips")->capture_default_str();
  gear->add_option("--tip-shift", o.tipShift, "angular shift of the tip points, in steps")->capture_default_str();
  gear->add_option("--slant", o.teethSlant, "teeth slant, radians (tips get twice it)")->capture_default_str();
  // No default is captured, because the initial -1 marks a flat gear and is not a thickness. The
  // check rejects negative input, while 0 is accepted and counts as solid.
  gear->add_option("--thickness", o.thickness, "make a lit solid this thick (3D look; the collider stays flat)")
      ->check(CLI::NonNegativeNumber);
  gear->add_option("--name", o.name, "object name (also the OBJ group name)")->capture_default_str();
  gear->add_option("--material", o.material, "material name (default Gear_Flat, or Gear_Solid with --thickness)");
  gear->add_flag("--body", o.body, "give the gear a dynamic Rigidbody2D");
  gear->add_option("--out", o.out, "write the fragment to this file instead of printing it");
  gear->add_option("--obj", o.obj, "also write the mesh as a Wavefront OBJ file");
  return gear;
}

nlohmann::json BuildGearFragment(const GearCommandOptions& o, vt::Mesh* builtMesh) {
  // The scene lives only for this call and owns the gear, so results are copied into the JSON or
  // builtMesh before returning.
  vt::Scene scene;
  Gear& gear = scene.CreateObject(o.name).AddComponent<Gear>();
  gear.Build(o.sides, o.innerRadius, o.rootRadius, o.rootShift, o.outerRadius, o.outerShift, o.tipRadius, o.tipShift,
             o.teethSlant, nullptr);
  // A missing mesh is how a failed Build shows; nullptr becomes the JSON null that RunGearCommand
  // tests for.
  if (!gear._Mesh()) return nullptr;
  if (o.thickness >= 0.0f) gear.ConvertTo3D(o.thickness);
  const GearStructure g = gear.GetStructure();  // validated: negative radii made positive
  const vt::Mesh& mesh = *gear.C_MF()->sharedMesh;
  if (builtMesh != nullptr) *builtMesh = mesh;
  nlohmann::json sharedMesh = {{"vertices", Points(mesh.vertices)}, {"triangles", mesh.triangles}};
  if (!mesh.uv.empty()) sharedMesh["uv"] = Points(mesh.uv);
  if (!mesh.normals.empty()) sharedMesh["normals"] = Points(mesh.normals);
  // A given name wins; otherwise thickness decides, so 0 gives Gear_Solid and -1 gives Gear_Flat.
  const std::string material = !o.material.empty() ? o.material : o.thickness >= 0.0f ? "Gear_Solid" : "Gear_Flat";
  nlohmann::json components = nlohmann::json::array();
  components.push_back({{"Gear",
                         {{"sides", g.sides},
                          {"innerRadius", Short(g.innerRadius)},
                          {"rootRadius", Short(g.rootRadius)},
                          {"rootAngleShiftMultiplier", Short(g.rootAngleShiftMultiplier)},
                          {"outerRadius", Short(g.outerRadius)},
                          {"outerAngleShiftMultiplier", Short(g.outerAngleShiftMultiplier)},
                          {"tipRadius", Short(g.tipRadius)},
                          {"tipAngleShiftMultiplier", Short(g.tipAngleShiftMultiplier)},
                          {"teethSlant", Short(g.teethSlant)}}}});
  if (o.body) components.push_back({{"Rigidbody2D", nlohmann::json::object()}});
  components.push_back({{"PolygonCollider2D", {{"points", Points(gear.C_EC2D_()->points)}}}});
  components.push_back({{"MeshRenderer", {{"material", material}}}});
  components.push_back({{"MeshFilter", {{"sharedMesh", sharedMesh}}}});
  return {{"name", o.name}, {"components", components}};
}

int RunGearCommand(const GearCommandOptions& o) {
  vt::Mesh mesh;
  const nlohmann::json fragment = BuildGearFragment(o, &mesh);
  if (fragment.is_null()) {
    std::fprintf(stderr, "vantrel gear: these parameters make no gear (see the lines above)\n");
    return 1;
  }
  // The OBJ goes first: if it fails, no fragment is output, but if the fragment file fails later,
  // the OBJ stays on disk.
  if (!o.obj.empty() && !ExportObj::ExportToObjFile(mesh, o.name, false, o.obj)) {
    std::fprintf(stderr, "vantrel gear: cannot write %s\n", o.obj.c_str());
    return 1;
  }
  // One component per line, so a designer can see and edit the parameters at a glance.
  std::string text = "{\"name\": " + fragment["name"].dump() + ", \"components\": [\n";
  const nlohmann::json& components = fragment["components"];
  for (size_t i = 0; i < components.size(); ++i) {
    // JSON allows no comma before the closing bracket, so four components get three commas.
    text += "  " + components[i].dump() + (i + 1 < components.size() ? ",\n" : "\n");
  }
  text += "]}\n";
  if (o.out.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  std::ofstream file(o.out, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes the buffered text, so a write that fails only then, on a full disk for
  // instance, is still caught by the test below, as is a failed open.
  file.close();
  if (!file) {
    std::fprintf(stderr, "vantrel gear: cannot write %s\n", o.out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace vantrel
