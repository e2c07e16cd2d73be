// The rope's continuous wrap sweep: a path of points moving in straight lines over one step
// (t from 0 to 1) against obstacle corners moving the same way. Events happen in time order: a
// corner crossing a segment becomes a new path point (a wrap), an inner point whose bend flips
// side leaves the path (an unwrap). Doubles throughout, so sides are decided consistently.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace vt::detail {

struct DVec2 {
  double x = 0.0;
  double y = 0.0;
  DVec2 operator+(DVec2 o) const { return {x + o.x, y + o.y}; }
  DVec2 operator-(DVec2 o) const { return {x - o.x, y - o.y}; }
  DVec2 operator*(double s) const { return {x * s, y * s}; }
  double Length() const { return std::sqrt(x * x + y * y); }
};
inline double Cross(DVec2 a, DVec2 b) { return a.x * b.y - a.y * b.x; }
inline double Dot(DVec2 a, DVec2 b) { return a.x * b.x + a.y * b.y; }
inline DVec2 Lerp(DVec2 a, DVec2 b, double t) { return a + (b - a) * t; }

// One point of the path: an end (obstacle -1) or a wrap on an obstacle's corner.
struct SweepPoint {
  DVec2 p0;  // at the start of the step
  DVec2 p1;  // at its end
  int obstacle = -1;
  int corner = -1;
  int side = 0;  // wraps: +1 the path turns left there, -1 right
  DVec2 At(double t) const { return Lerp(p0, p1, t); }
};

struct SweepObstacle {
  std::vector<DVec2> c0;  // corners at the start of the step
  std::vector<DVec2> c1;  // the same corners at its end
  DVec2 min, max;         // box around both
  bool skipFirst = false; // not met by the first segment (it contains the front end)
  bool skipLast = false;  // not met by the last segment (it contains the back end)
};

struct SweepChange {
  bool wrap = true;  // true: a point was inserted at `index`; false: the point at `index` left
  int index = 0;
};

struct SweepOutcome {
  int events = 0;
  bool budgetSpent = false;  // stopped early (the path is still consistent)
  bool pointsFull = false;   // wraps were left out because the path held `maxPoints` points
};

// Moves `path` through the step, calling `onChange` after each change (indices as in `path`
// right after the change). The first and last points are never removed. Once the path holds
// `maxPoints` points no corner wraps it any more (the rope then passes through what it meets)
// until unwraps make room: a body turning without end inside a bend cannot wind it up forever.
SweepOutcome SweepPath(std::vector<SweepPoint>& path, const std::vector<SweepObstacle>& obstacles,
                       const std::function<void(const SweepChange&)>& onChange, int maxEvents = 256,
                       size_t maxPoints = 130);

}  // namespace vt::detail
