// `vantrel gear`: the level designer's gear builder. Builds a gear from its nine parameters (and
// optionally makes it a solid of a given thickness) with the game's own toolkit and prints the
// template fragment to paste into a level or prefab — the Gear with its parameters, the built
// mesh, the material and the collider points — or writes it to a file; optionally also writes
// the mesh as a Wavefront OBJ file.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace CLI {
class App;
}

namespace vt {
class Mesh;
}

namespace vantrel {

struct GearCommandOptions {
  int sides = 12;
  float innerRadius = 0.75f;
  float rootRadius = 1.0f;
  float rootShift = -0.05f;
  float outerRadius = 1.2f;
  float outerShift = 0.01f;
  float tipRadius = 1.5f;
  float tipShift = 0.3f;
  float teethSlant = 0.0f;
  float thickness = -1.0f;   // < 0: a flat gear
  std::string name = "Gear";
  std::string material;      // empty: "Gear_Flat", or "Gear_Solid" for a solid gear
  bool body = false;         // add a dynamic Rigidbody2D
  std::string out;           // file for the fragment; empty: standard output
  std::string obj;           // file for the OBJ mesh; empty: none
};

// Adds the subcommand and its flags to `cli`; returns it.
CLI::App* AddGearCommand(CLI::App& cli, GearCommandOptions& options);
// The fragment, or null (after the toolkit's log lines on stderr) when the parameters are invalid;
// the built mesh is copied to `builtMesh` when given.
nlohmann::json BuildGearFragment(const GearCommandOptions& options, vt::Mesh* builtMesh = nullptr);
// Exit code: 0 done, 1 invalid parameters or a file that could not be written.
int RunGearCommand(const GearCommandOptions& options);

}  // namespace vantrel
