/*
 * Feeds the poses of 2D bodies, then 3D bodies, then rope points into one running hash. That order
 * is part of the result, so changing it changes the value for the same scene. The counts are
 * reported beside the hash and do not enter it.
 */
#include "app/state_hash.h"

#include <cstdio>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/rope/rope.h"

namespace vantrel {

namespace {

// FNV-1a, 64 bits, over the exact bits of the floats (so -0 and 0 differ, as a replay must not).
class Fnv {
 public:
  void Add(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    // Shifting takes the low byte first whatever the machine's byte order, so equal bits give
    // equal hashes.
    for (int i = 0; i < 4; ++i) {
      h_ ^= (bits >> (8 * i)) & 0xffu;
      h_ *= 0x100000001b3ull;
    }
  }
  void Add(vt::Vec3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

void AddPose(Fnv& fnv, const vt::Transform& t) {
  fnv.Add(t.position());
  // The four components are hashed as stored, so q and -q differ although they describe the same
  // rotation.
  vt::Quat q = t.rotation();
  fnv.Add(q.x);
  fnv.Add(q.y);
  fnv.Add(q.z);
  fnv.Add(q.w);
}

}  // namespace

std::string StateHash::hex() const {
  char text[24];
  // Zero padding keeps the text at 16 digits even for small values.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

StateHash HashState(const vt::Scene& scene) {
  // Objects come in the scene's order, which a replay reproduces.
  Fnv fnv;
  StateHash out;
  for (const vt::Rigidbody2D* body : scene.FindObjectsOfType<vt::Rigidbody2D>()) {
    AddPose(fnv, body->transform());
    ++out.bodies;
  }
  for (const vt::Rigidbody* body : scene.FindObjectsOfType<vt::Rigidbody>()) {
    AddPose(fnv, body->transform());
    ++out.bodies;
  }
  for (const vt::Rope* rope : scene.FindObjectsOfType<vt::Rope>(true)) {
    for (vt::Vec3 p : rope->Points()) {
      fnv.Add(p);
      ++out.ropePoints;
    }
  }
  out.value = fnv.value();
  return out;
}

}  // namespace vantrel
