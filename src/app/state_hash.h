// A fingerprint of the simulation: every body's position and rotation and the rope's points,
// hashed bit for bit, so two runs can be compared for determinism with one string.
#pragma once

#include <cstdint>
#include <string>

namespace vt {
class Scene;
}

namespace vantrel {

struct StateHash {
  uint64_t value = 0;
  int bodies = 0;      // 2D and 3D rigid bodies hashed (active ones)
  int ropePoints = 0;  // rope points hashed
  std::string hex() const;  // 16 hex digits
};

StateHash HashState(const vt::Scene& scene);

}  // namespace vantrel
