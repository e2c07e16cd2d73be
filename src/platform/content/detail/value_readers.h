// Readers for the small value kinds shared by object keys (position, rotation, scale) and
// component fields. Each returns an empty string on success, else what was expected.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace vt::detail {

// A finite number that fits a float.
bool ReadFloat(const nlohmann::json& j, float& out);
// [x, y] or {"x": …, "y": …}.
std::string ReadVec2(const nlohmann::json& j, Vec2& out);
// [x, y] (z = 0), [x, y, z] or {"x": …, "y": …, "z": …} (z optional).
std::string ReadVec3(const nlohmann::json& j, Vec3& out);
// A number (degrees about z), euler degrees [x, y, z] (applied z, x, y), or a quaternion
// {"x": …, "y": …, "z": …, "w": …} (normalised; length 0 refused).
std::string ReadQuat(const nlohmann::json& j, Quat& out);
// A number (uniform), [x, y] (z = 1) or [x, y, z].
std::string ReadScale(const nlohmann::json& j, Vec3& out);
// "#rrggbb", "#rrggbbaa", or [r, g, b] / [r, g, b, a] / {"r": …, …} with components 0..1.
std::string ReadColor(const nlohmann::json& j, Color& out);

}  // namespace vt::detail
