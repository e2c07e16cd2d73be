// Small value types for positions, rotations and colours shared by every engine module.
// World units are metres-like; angles in the public API are degrees unless a name says radians.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vt {

// Provides the float vectors, quaternion and colour that are passed around by value, with their
// arithmetic inline. Rotations are built from degrees by AngleAxis or Euler, joined with the
// quaternion product and applied to a Vec3 by multiplication. Degrees become radians only at the
// trigonometric calls. The Lerp functions do not clamp t, and normalizing a value of almost no
// length yields a fixed fallback instead of dividing by it.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Compares components exactly, so results that differ only by rounding are unequal and a NaN
  // component makes a vector unequal even to itself.
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float LengthSquared() const { return x * x + y * y; }
  // (3, 4) has length 5 and gives (0.6, 0.8). At a length of 1e-9 or less the result is the zero
  // vector, so callers cannot count on length 1.
  Vec2 Normalized() const {
    float l = Length();
    return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // z of the 3D cross product: > 0 when b is counter-clockwise of a.
  static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // With t outside 0..1 this extrapolates: from (0, 0) to (10, 0) at t = 1.5 it gives (15, 0).
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands on the plane z =
  // 0.
  constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float LengthSquared() const { return x * x + y * y + z * z; }
  // Same fallback as Vec2: a vector of almost no length gives zero, not a unit vector.
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-9f ? Vec3{x / l, y / l, z / l} : Vec3{};
  }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: x axis by y axis gives (0, 0, 1), and swapping them
  // gives (0, 0, -1).
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// False as soon as one component is NaN or infinite.
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Unit quaternion (x, y, z, w). Identity is (0, 0, 0, 1).
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  // Defaults to 1 so that a default-constructed Quat is the identity; the fallbacks that return {}
  // rely on this.
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {}; }
  // Rotation of `degrees` about a unit axis.
  static Quat AngleAxis(float degrees, Vec3 axis) {
    // Normalized here, so the caller's axis may have another length as long as it is not close to
    // zero.
    Vec3 a = axis.Normalized();
    // A quaternion stores half the angle: 90 degrees about z gives h = 45 degrees and (0, 0,
    // 0.707, 0.707).
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts on a vector first, so this order of factors is what makes z come
    // first and y last.
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }

  // a * b turns by b first and then by a; swapping the operands generally gives another rotation.
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Expanded form of q * v * conjugate(q), which saves two full quaternion products. It needs a
  // unit quaternion; another length distorts the result. For 90 degrees about z and v = (1, 0, 0),
  // t is (0, 1.414, 0), t * w adds (0, 1, 0) and the last cross product adds (-1, 0, 0), giving
  // (0, 1, 0).
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  // Equals the inverse only for a unit quaternion; use Inverse() when the length may have drifted.
  constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
  Quat Inverse() const {
    // The squared length: dividing the conjugate by it also inverts quaternions that are not unit,
    // so w = 2 alone becomes w = 0.5.
    float n = x * x + y * y + z * z + w * w;
    if (n < 1e-12f) return {};
    return {-x / n, -y / n, -z / n, w / n};
  }
  Quat Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    // Falls back to the identity, since a quaternion of almost no length holds no usable
    // direction.
    if (n < 1e-12f) return {};
    return {x / n, y / n, z / n, w / n};
  }
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle between two rotations in degrees, 0..180.
  static float Angle(Quat a, Quat b) {
    // The absolute value treats q and -q as the same rotation, and the cap at 1 keeps rounding
    // from driving acos to NaN.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // The dot product is the cosine of half the angle: for 90 degrees apart d is 0.707, acos gives
    // 45 degrees, doubled to 90.
    return 2.0f * std::acos(d) * kRadToDeg;
  }
  // Spherical interpolation along the shortest way.
  static Quat Slerp(Quat a, Quat b, float t);
  // Euler angles in degrees (each 0..360), inverse of Euler() for the z-x-y order.
  Vec3 EulerAngles() const;
  // Rotation about z in degrees (-180..180] for rotations that only turn in the x-y plane.
  float ZDegrees() const;
  constexpr bool operator==(const Quat&) const = default;
};

// Starts as opaque white. Channels are not clamped, so arithmetic may leave 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // From 0xRRGGBB or 0xRRGGBBAA text such as "#2f7dd1" / "#2f7dd1cc".
  static bool FromHex(const char* text, Color& out);
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  // Black with zero alpha, so a Lerp from White() to this also darkens: halfway is (0.5, 0.5, 0.5,
  // 0.5). To fade alpha alone, use WithAlpha.
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace vt
