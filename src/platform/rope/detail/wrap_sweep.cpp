#include "platform/rope/detail/wrap_sweep.h"

#include <algorithm>
#include <limits>

namespace vt::detail {

namespace {

// Events this close in step time are one event (both corners of a flat face at once).
constexpr double kSameTime = 1e-9;
// A corner closer than this to a segment's line (world units) has no side yet.
constexpr double kOnLine = 1e-9;
// Sine of the bend below which a wrap point counts as straight.
constexpr double kStraight = 1e-9;

// q(t) = a t^2 + b t + c for the cross product of two linearly moving vectors.
struct Quadratic {
  double a = 0.0, b = 0.0, c = 0.0;
  double At(double t) const { return (a * t + b) * t + c; }
  double Slope(double t) const { return 2.0 * a * t + b; }
};

Quadratic CrossOf(DVec2 u0, DVec2 du, DVec2 v0, DVec2 dv) {
  return {Cross(du, dv), Cross(u0, dv) + Cross(du, v0), Cross(u0, v0)};
}

// Roots in (lo, hi], ascending.
int RootsIn(const Quadratic& q, double lo, double hi, double out[2]) {
  int n = 0;
  double r[2];
  double scale = std::fabs(q.b) + std::fabs(q.c);
  if (std::fabs(q.a) <= 1e-12 * scale || q.a == 0.0) {
    if (q.b == 0.0) return 0;
    r[n++] = -q.c / q.b;
  } else {
    double disc = q.b * q.b - 4.0 * q.a * q.c;
    if (disc < 0.0) return 0;
    double s = std::sqrt(disc);
    double k = -0.5 * (q.b + (q.b >= 0.0 ? s : -s));
    r[n++] = k / q.a;
    if (k != 0.0) r[n++] = q.c / k;
    if (n == 2 && r[0] > r[1]) std::swap(r[0], r[1]);
  }
  int m = 0;
  for (int i = 0; i < n; ++i) {
    if (r[i] > lo && r[i] <= hi) out[m++] = r[i];
  }
  return m;
}

int Sign(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

struct Event {
  double t = 0.0;
  bool wrap = true;
  int index = 0;     // wrap: segment (from point index to index + 1); unwrap: point index
  int obstacle = -1;
  int corner = -1;
  double along = 0.0;  // wrap: where on the segment, 0..1
  int side = 0;
};

// The earliest crossing of corner (o, k) over segment j after `tau`, if any.
bool WrapEvent(const std::vector<SweepPoint>& path, int j, const SweepObstacle& o, int oi, int k, double tau,
               Event& out) {
  const SweepPoint& a = path[static_cast<size_t>(j)];
  const SweepPoint& b = path[static_cast<size_t>(j) + 1];
  if ((a.obstacle == oi && a.corner == k) || (b.obstacle == oi && b.corner == k)) return false;
  DVec2 c0 = o.c0[static_cast<size_t>(k)];
  DVec2 c1 = o.c1[static_cast<size_t>(k)];
  DVec2 d0 = b.p0 - a.p0;
  DVec2 dd = (b.p1 - b.p0) - (a.p1 - a.p0);
  DVec2 e0 = c0 - a.p0;
  DVec2 de = (c1 - c0) - (a.p1 - a.p0);
  Quadratic f = CrossOf(d0, dd, e0, de);
  DVec2 dTau = d0 + dd * tau;
  double len = dTau.Length();
  if (len < 1e-9) return false;
  double fTau = f.At(tau);
  if (std::fabs(fTau) <= kOnLine * len) return false;  // on the line: no side to cross from
  double roots[2];
  int n = RootsIn(f, tau, 1.0, roots);
  int before = Sign(fTau);
  for (int i = 0; i < n; ++i) {
    double r = roots[i];
    if (std::fabs(f.Slope(r)) < 1e-15) continue;  // touches the line without crossing
    DVec2 dr = d0 + dd * r;
    DVec2 er = e0 + de * r;
    double l2 = Dot(dr, dr);
    if (l2 > 1e-18) {
      double s = Dot(er, dr) / l2;
      double gap = 1e-9 / std::sqrt(l2);
      if (s > gap && s < 1.0 - gap) {
        out = {r, true, j, oi, k, s, before};
        return true;
      }
    }
    before = -before;  // crossed the line beyond the segment: now on the other side
  }
  return false;
}

// When the bend at inner point i flips to the other side after `tau`, if it does.
bool UnwrapEvent(const std::vector<SweepPoint>& path, int i, double tau, Event& out) {
  const SweepPoint& p = path[static_cast<size_t>(i) - 1];
  const SweepPoint& w = path[static_cast<size_t>(i)];
  const SweepPoint& n = path[static_cast<size_t>(i) + 1];
  DVec2 u0 = w.p0 - p.p0;
  DVec2 du = (w.p1 - w.p0) - (p.p1 - p.p0);
  DVec2 v0 = n.p0 - w.p0;
  DVec2 dv = (n.p1 - n.p0) - (w.p1 - w.p0);
  Quadratic g = CrossOf(u0, du, v0, dv);
  double scale = (u0 + du * tau).Length() * (v0 + dv * tau).Length();
  if (scale < 1e-18) return false;  // a neighbour sits on the point: no bend to judge
  double gTau = g.At(tau);
  int side = w.side;
  if (gTau * side < -kStraight * scale || (std::fabs(gTau) <= kStraight * scale && g.Slope(tau) * side < 0.0)) {
    out = {tau, false, i, -1, -1, 0.0, side};
    return true;
  }
  double roots[2];
  int m = RootsIn(g, tau, 1.0, roots);
  for (int k = 0; k < m; ++k) {
    if (roots[k] <= tau + 1e-12) continue;
    if (g.Slope(roots[k]) * side < 0.0) {
      out = {roots[k], false, i, -1, -1, 0.0, side};
      return true;
    }
  }
  return false;
}

bool BoxesMeet(DVec2 amin, DVec2 amax, DVec2 bmin, DVec2 bmax) {
  return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y;
}

}  // namespace

SweepOutcome SweepPath(std::vector<SweepPoint>& path, const std::vector<SweepObstacle>& obstacles,
                       const std::function<void(const SweepChange&)>& onChange, int maxEvents,
                       size_t maxPoints) {
  SweepOutcome outcome;
  if (path.size() < 2) return outcome;
  double tau = 0.0;
  std::vector<Event> found;
  for (;;) {
    found.clear();
    double earliest = std::numeric_limits<double>::infinity();
    int segments = static_cast<int>(path.size()) - 1;
    const bool full = path.size() >= maxPoints;
    if (full) outcome.pointsFull = true;
    for (int j = 0; j < segments && !full; ++j) {
      const SweepPoint& a = path[static_cast<size_t>(j)];
      const SweepPoint& b = path[static_cast<size_t>(j) + 1];
      DVec2 at = a.At(tau), bt = b.At(tau);
      DVec2 smin{std::min({at.x, bt.x, a.p1.x, b.p1.x}), std::min({at.y, bt.y, a.p1.y, b.p1.y})};
      DVec2 smax{std::max({at.x, bt.x, a.p1.x, b.p1.x}), std::max({at.y, bt.y, a.p1.y, b.p1.y})};
      for (size_t oi = 0; oi < obstacles.size(); ++oi) {
        const SweepObstacle& o = obstacles[oi];
        if ((j == 0 && o.skipFirst) || (j == segments - 1 && o.skipLast)) continue;
        if (!BoxesMeet(smin, smax, o.min, o.max)) continue;
        for (size_t k = 0; k < o.c0.size(); ++k) {
          Event e;
          if (WrapEvent(path, j, o, static_cast<int>(oi), static_cast<int>(k), tau, e) && e.t <= earliest + kSameTime) {
            earliest = std::min(earliest, e.t);
            found.push_back(e);
          }
        }
      }
    }
    for (int i = 1; i + 1 < static_cast<int>(path.size()); ++i) {
      Event e;
      if (UnwrapEvent(path, i, tau, e) && e.t <= earliest + kSameTime) {
        earliest = std::min(earliest, e.t);
        found.push_back(e);
      }
    }
    if (found.empty()) break;
    if (outcome.events >= maxEvents) {
      outcome.budgetSpent = true;
      break;
    }
    std::vector<Event> now;
    bool anyWrap = false;
    for (const Event& e : found) {
      if (e.t <= earliest + kSameTime) {
        now.push_back(e);
        anyWrap = anyWrap || e.wrap;
      }
    }
    tau = earliest;
    if (anyWrap) {
      // Wraps first (unwraps due at the same moment are found again against the new path).
      std::vector<Event> wraps;
      for (const Event& e : now) {
        if (!e.wrap) continue;
        bool dup = std::any_of(wraps.begin(), wraps.end(),
                               [&](const Event& w) { return w.obstacle == e.obstacle && w.corner == e.corner; });
        if (!dup) wraps.push_back(e);
      }
      std::sort(wraps.begin(), wraps.end(), [](const Event& x, const Event& y) {
        return x.index != y.index ? x.index > y.index : x.along < y.along;
      });
      size_t g = 0;
      while (g < wraps.size()) {
        int seg = wraps[g].index;
        int inserted = 0;
        for (; g < wraps.size() && wraps[g].index == seg; ++g) {
          if (path.size() >= maxPoints) {
            outcome.pointsFull = true;
            continue;  // the rest of these corners pass through, as when the path is full
          }
          const Event& e = wraps[g];
          const SweepObstacle& o = obstacles[static_cast<size_t>(e.obstacle)];
          SweepPoint p;
          p.p0 = o.c0[static_cast<size_t>(e.corner)];
          p.p1 = o.c1[static_cast<size_t>(e.corner)];
          p.obstacle = e.obstacle;
          p.corner = e.corner;
          p.side = e.side;
          int at = seg + 1 + inserted;
          path.insert(path.begin() + at, p);
          ++inserted;
          ++outcome.events;
          onChange({true, at});
        }
      }
    } else {
      std::vector<int> gone;
      for (const Event& e : now) gone.push_back(e.index);
      std::sort(gone.begin(), gone.end(), std::greater<int>());
      gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
      for (int i : gone) {
        path.erase(path.begin() + i);
        ++outcome.events;
        onChange({false, i});
      }
    }
  }
  return outcome;
}

}  // namespace vt::detail
