/*
 * Converts JSON values into floats, vectors, rotations, scales and colours, accepting several
 * notations for most of them. The public readers try one notation after another through ReadArray
 * and ReadMembers, which pass each number to ReadFloat. Apart from ReadFloat, which returns a
 * bool, they return an empty string on success and otherwise a message describing what was
 * expected. Numbers are gathered in a local array first, whose initial values serve as defaults
 * for optional components.
 */
#include "platform/content/detail/value_readers.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace vt::detail {

namespace {

using nlohmann::json;

// Reads the listed numeric members of an object; members beyond `required` may be absent.
// Any other key makes it fail, so a typo such as {"x": 1, "yy": 2} is caught.
bool ReadMembers(const json& j, std::initializer_list<const char*> names, size_t required, float* out) {
  if (!j.is_object()) return false;
  size_t known = 0;
  size_t i = 0;
  for (const char* name : names) {
    auto it = j.find(name);
    if (it == j.end()) {
      // Required names must come first in the list, since the test is on position. With x, y, z
      // and 2 required, only z may be missing, and its slot in out is left untouched.
      if (i < required) return false;
    } else {
      if (!ReadFloat(*it, out[i])) return false;
      ++known;
    }
    ++i;
  }
  // Each known name was counted once, so a larger object holds a foreign key: {"x": 1, "y": 2,
  // "zz": 3} gives 2 against 3.
  return known == j.size();
}

bool ReadArray(const json& j, size_t minSize, size_t maxSize, float* out) {
  if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!ReadFloat(j[i], out[i])) return false;
  }
  return true;
}

}  // namespace

bool ReadFloat(const json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // The range is checked while the value is still a double, because converting one beyond the
  // float range is undefined. For example, 1e39 is refused.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

std::string ReadVec2(const json& j, Vec2& out) {
  float v[2] = {0.0f, 0.0f};
  if (!ReadArray(j, 2, 2, v) && !ReadMembers(j, {"x", "y"}, 2, v)) {
    return "expected [x, y] or {\"x\": …, \"y\": …} with finite numbers";
  }
  out = {v[0], v[1]};
  return {};
}

std::string ReadVec3(const json& j, Vec3& out) {
  float v[3] = {0.0f, 0.0f, 0.0f};
  if (!ReadArray(j, 2, 3, v) && !ReadMembers(j, {"x", "y", "z"}, 2, v)) {
    return "expected [x, y], [x, y, z] or {\"x\": …, \"y\": …, \"z\": …} with finite numbers";
  }
  out = {v[0], v[1], v[2]};
  return {};
}

std::string ReadQuat(const json& j, Quat& out) {
  float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // A lone number goes straight into the z slot, so 90 becomes Euler(0, 0, 90). On failure the
  // slot is not written.
  if (ReadFloat(j, v[2])) {
    out = Quat::Euler(0.0f, 0.0f, v[2]);
    return {};
  }
  if (ReadArray(j, 3, 3, v)) {
    out = Quat::Euler(v[0], v[1], v[2]);
    return {};
  }
  if (ReadMembers(j, {"x", "y", "z", "w"}, 4, v)) {
    Quat q{v[0], v[1], v[2], v[3]};
    // The dot product is the squared length, so the limit corresponds to a length of 1e-6.
    // Anything shorter has no usable direction to normalise.
    if (Quat::Dot(q, q) < 1e-12f) return "a quaternion of length 0 is not a rotation";
    out = q.Normalized();
    return {};
  }
  return "expected degrees about z, euler degrees [x, y, z] or a quaternion {\"x\", \"y\", \"z\", \"w\"}";
}

std::string ReadScale(const json& j, Vec3& out) {
  // Starting from 1 leaves z unscaled when two numbers are given: [2, 3] becomes (2, 3, 1), while
  // a lone 2 becomes (2, 2, 2).
  float v[3] = {1.0f, 1.0f, 1.0f};
  if (ReadFloat(j, v[0])) {
    out = {v[0], v[0], v[0]};
    return {};
  }
  if (ReadArray(j, 2, 3, v)) {
    out = {v[0], v[1], v[2]};
    return {};
  }
  return "expected a number, [x, y] or [x, y, z] with finite numbers";
}

std::string ReadColor(const json& j, Color& out) {
  const char* expected = "expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] with components 0..1";
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.empty() || s[0] != '#' || !Color::FromHex(s.c_str(), out)) return expected;
    return {};
  }
  float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  if (!ReadArray(j, 3, 4, v) && !ReadMembers(j, {"r", "g", "b", "a"}, 3, v)) return expected;
  // Checks alpha as well; when omitted it is the default 1, which passes.
  for (float c : v) {
    if (c < 0.0f || c > 1.0f) return expected;
  }
  out = {v[0], v[1], v[2], v[3]};
  return {};
}

}  // namespace vt::detail
