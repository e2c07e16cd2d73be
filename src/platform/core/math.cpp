/*
 * Interpolates quaternions, reads angles back out of them and parses hex colours. The angle
 * readers normalize first, then combine matrix entries through asin or atan2.
 */
#include "platform/core/math.h"

#include <cstdlib>
#include <cstring>

namespace vt {

Quat Quat::Slerp(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one side makes the blend take the shorter arc.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) nears 0 and the division below loses precision, so blend
  // linearly and renormalize.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360, which becomes 0 here.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  // Rotation matrix entries for q = qy * qx * qz.
  Quat q = Normalized();
  float m21 = 2.0f * (q.y * q.z - q.w * q.x);  // -sin(x)
  // Rounding can push the value just past 1, where asin gives NaN.
  float sx = std::clamp(-m21, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.9999f) {
    float m20 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    // Both arguments carry the factor cos(x), positive here, so it cancels out.
    ey = std::atan2(m20, m22);
    ez = std::atan2(m10, m11);
  } else {
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    ey = 0.0f;
    ez = std::atan2(m10, m00);
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

float Quat::ZDegrees() const {
  Quat q = Normalized();
  float siny = 2.0f * (q.w * q.z + q.x * q.y);
  float cosy = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  return std::atan2(siny, cosy) * kRadToDeg;
}

bool Color::FromHex(const char* text, Color& out) {
  if (text == nullptr) return false;
  if (*text == '#') ++text;
  size_t n = std::strlen(text);
  if (n != 6 && n != 8) return false;
  // Checked digit by digit because strtoul alone would accept signs, blanks or a 0x prefix.
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  unsigned long v = std::strtoul(text, nullptr, 16);
  // Six digits get opaque alpha: 2f7dd1 becomes 2f7dd1ff.
  if (n == 6) v = (v << 8) | 0xffu;
  out = {static_cast<float>((v >> 24) & 0xff) / 255.0f, static_cast<float>((v >> 16) & 0xff) / 255.0f,
         static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
  return true;
}

}  // namespace vt
