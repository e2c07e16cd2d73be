// GearStructure: the nine numbers a gear is generated from, as one value (and GearStructure3D,
// the same with the solid's thickness). Radii are in the gear object's local units; the three
// angle-shift multipliers are fractions of one angular step (pi / sides).
#pragma once

#include <cstdint>

namespace vantrel {

struct GearStructure {
  float innerRadius = 0.0f;               // radius of the central hole (0: no hole)
  float rootRadius = 0.0f;                // outer edge of the solid ring, != 0
  float rootAngleShiftMultiplier = 0.0f;  // shift of the root points, in steps
  float outerRadius = 0.0f;               // middle points of the tooth flanks, != 0
  float outerAngleShiftMultiplier = 0.0f; // shift of the outer points, in steps
  float tipRadius = 0.0f;                 // tooth tips, != 0
  float tipAngleShiftMultiplier = 0.0f;   // shift of the tip points, in steps
  int32_t sides = 0;                      // number of teeth, >= 2
  float teethSlant = 0.0f;                // extra turn of the outer points (radians); tips get twice it
};

struct GearStructure3D {
  float innerRadius = 0.0f;
  float rootRadius = 0.0f;
  float rootAngleShiftMultiplier = 0.0f;
  float outerRadius = 0.0f;
  float outerAngleShiftMultiplier = 0.0f;
  float tipRadius = 0.0f;
  float tipAngleShiftMultiplier = 0.0f;
  int32_t sides = 0;
  float teethSlant = 0.0f;
  float thickness = 0.0f;  // distance between the front and the back face, local units
};

}  // namespace vantrel
