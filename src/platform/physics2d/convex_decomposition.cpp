#include "platform/physics2d/convex_decomposition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <utility>

namespace vt {

namespace {

// Double precision inside: outlines are small, and exact-looking cases (bridges that walk a
// segment twice, collinear tooth flanks) need more headroom than float gives.
struct P {
  double x = 0.0;
  double y = 0.0;
};

P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
double Cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double Cross3(P a, P b, P c) { return Cross(b - a, c - a); }
double Dist2(P a, P b) {
  double dx = a.x - b.x;
  double dy = a.y - b.y;
  return dx * dx + dy * dy;
}

using Loop = std::vector<P>;

double LoopArea(const Loop& l) {
  double a = 0.0;
  for (size_t i = 0, n = l.size(); i < n; ++i) a += Cross(l[i], l[(i + 1) % n]);
  return 0.5 * a;
}

// Drops points equal (within eps) to their predecessor, including the wrap-around.
Loop DropRepeats(const Loop& in, double eps2) {
  Loop out;
  for (const P& p : in) {
    if (out.empty() || Dist2(out.back(), p) > eps2) out.push_back(p);
  }
  while (out.size() > 1 && Dist2(out.front(), out.back()) <= eps2) out.pop_back();
  return out;
}

// Cuts the path into loops wherever it returns to a point it already visited.
std::vector<Loop> SplitLoops(const Loop& path, double eps2) {
  std::vector<Loop> loops;
  Loop stack;
  auto flush = [&](size_t from) {
    Loop loop(stack.begin() + static_cast<std::ptrdiff_t>(from), stack.end());
    stack.resize(from + 1);
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  };
  for (const P& p : path) {
    size_t hit = stack.size();
    for (size_t k = 0; k < stack.size(); ++k) {
      if (Dist2(stack[k], p) <= eps2) {
        hit = k;
        break;
      }
    }
    if (hit < stack.size()) {
      flush(hit);
    } else {
      stack.push_back(p);
    }
  }
  if (stack.size() >= 3) loops.push_back(std::move(stack));
  return loops;
}

// Even-odd point in polygon.
bool Inside(const Loop& l, P p) {
  bool in = false;
  for (size_t i = 0, j = l.size() - 1; i < l.size(); j = i++) {
    const P& a = l[i];
    const P& b = l[j];
    if ((a.y > p.y) != (b.y > p.y)) {
      double x = (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
      if (p.x < x) in = !in;
    }
  }
  return in;
}

// A point of `l` to test containment with: the centre of its first edge nudged inwards, which
// avoids vertices that other loops may share.
P ProbePoint(const Loop& l) {
  double area = LoopArea(l);
  P a = l[0];
  P b = l[1];
  P mid{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
  P d = b - a;
  double len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 0.0) return mid;
  // Left of the edge is inside for a counter-clockwise loop.
  double s = (area > 0.0 ? 1.0 : -1.0) * len * 1e-4;
  return {mid.x - d.y / len * s, mid.y + d.x / len * s};
}

// Joins a clockwise hole into a counter-clockwise outer loop with a two-way bridge from the
// hole's right-most point to a vertex of the outer loop that it can see.
bool BridgeHole(Loop& outer, const Loop& hole) {
  size_t mi = 0;
  for (size_t i = 1; i < hole.size(); ++i) {
    if (hole[i].x > hole[mi].x) mi = i;
  }
  const P m = hole[mi];
  // Nearest crossing of the ray going right from m with an outer edge.
  double bestX = std::numeric_limits<double>::infinity();
  size_t edge = outer.size();
  for (size_t i = 0; i < outer.size(); ++i) {
    const P& a = outer[i];
    const P& b = outer[(i + 1) % outer.size()];
    if ((a.y > m.y) == (b.y > m.y) && a.y != m.y && b.y != m.y) continue;
    if (a.y == b.y) {
      if (a.y != m.y) continue;
      double x = std::min(a.x, b.x);
      if (x >= m.x && x < bestX) {
        bestX = x;
        edge = i;
      }
      continue;
    }
    double x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x >= m.x && x < bestX) {
      bestX = x;
      edge = i;
    }
  }
  if (edge == outer.size()) return false;
  const P& ea = outer[edge];
  const P& eb = outer[(edge + 1) % outer.size()];
  size_t pi = ea.x >= eb.x ? edge : (edge + 1) % outer.size();
  P hit{bestX, m.y};
  // Reflex outer vertices inside the triangle m, hit, p block the view; take the one closest in
  // angle to the ray instead.
  P pv = outer[pi];
  const P tri[3] = {m, hit, pv};
  double orient = Cross3(tri[0], tri[1], tri[2]);
  if (orient != 0.0) {  // zero: p lies on the ray itself, so nothing nearer can hide it
    double bestCos = -2.0;
    double bestD = std::numeric_limits<double>::infinity();
    size_t chosen = pi;
    for (size_t i = 0; i < outer.size(); ++i) {
      if (i == pi) continue;
      const P& v = outer[i];
      const P& prev = outer[(i + outer.size() - 1) % outer.size()];
      const P& next = outer[(i + 1) % outer.size()];
      if (Cross3(prev, v, next) >= 0.0) continue;  // convex: cannot block
      double s1 = Cross3(tri[0], tri[1], v) * orient;
      double s2 = Cross3(tri[1], tri[2], v) * orient;
      double s3 = Cross3(tri[2], tri[0], v) * orient;
      if (s1 < 0.0 || s2 < 0.0 || s3 < 0.0) continue;
      P d = v - m;
      double len = std::sqrt(d.x * d.x + d.y * d.y);
      if (len <= 0.0) continue;
      double c = d.x / len;
      if (c > bestCos + 1e-12 || (std::fabs(c - bestCos) <= 1e-12 && len < bestD)) {
        bestCos = c;
        bestD = len;
        chosen = i;
      }
    }
    pi = chosen;
  }
  Loop merged;
  merged.reserve(outer.size() + hole.size() + 2);
  for (size_t i = 0; i <= pi; ++i) merged.push_back(outer[i]);
  for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(mi + k) % hole.size()]);
  merged.push_back(outer[pi]);
  for (size_t i = pi + 1; i < outer.size(); ++i) merged.push_back(outer[i]);
  outer = std::move(merged);
  return true;
}

struct Triangulation {
  std::vector<std::vector<int>> triangles;
  bool complete = true;
};

// Ear clipping of a counter-clockwise polygon that may touch itself along bridges (repeated
// positions under different indices).
Triangulation EarClip(const Loop& poly, double eps2, double areaEps) {
  Triangulation out;
  int n = static_cast<int>(poly.size());
  std::vector<int> prev(static_cast<size_t>(n));
  std::vector<int> next(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    prev[static_cast<size_t>(i)] = (i + n - 1) % n;
    next[static_cast<size_t>(i)] = (i + 1) % n;
  }
  auto at = [&](int i) -> const P& { return poly[static_cast<size_t>(i)]; };
  auto nx = [&](int i) { return next[static_cast<size_t>(i)]; };
  auto pv = [&](int i) { return prev[static_cast<size_t>(i)]; };
  auto remove = [&](int i) {
    next[static_cast<size_t>(pv(i))] = nx(i);
    prev[static_cast<size_t>(nx(i))] = pv(i);
  };
  auto same = [&](const P& a, const P& b) { return Dist2(a, b) <= eps2; };
  auto isEar = [&](int i) {
    const P& a = at(pv(i));
    const P& b = at(i);
    const P& c = at(nx(i));
    if (Cross3(a, b, c) <= areaEps) return false;
    for (int k = nx(nx(i)); k != pv(i); k = nx(k)) {
      const P& p = at(k);
      // Inside the triangle (edges included) and not one of its own corners repeated.
      if (Cross3(a, b, p) >= 0.0 && Cross3(b, c, p) >= 0.0 && Cross3(c, a, p) >= 0.0 && !same(p, a) && !same(p, b) &&
          !same(p, c)) {
        return false;
      }
    }
    return true;
  };
  int remaining = n;
  int i = 0;
  while (remaining > 3) {
    bool clipped = false;
    for (int tries = 0; tries < remaining; ++tries, i = nx(i)) {
      if (isEar(i)) {
        out.triangles.push_back({pv(i), i, nx(i)});
        int after = nx(i);
        remove(i);
        --remaining;
        i = after;
        clipped = true;
        break;
      }
    }
    if (clipped) continue;
    // No ear: drop a vertex that adds no area (collinear or a spike), else the outline crosses
    // itself and the most convex vertex is clipped anyway.
    int flat = -1;
    int best = -1;
    double bestCross = -std::numeric_limits<double>::infinity();
    for (int k = 0, v = i; k < remaining; ++k, v = nx(v)) {
      double c = Cross3(at(pv(v)), at(v), at(nx(v)));
      if (std::fabs(c) <= areaEps) {
        flat = v;
        break;
      }
      if (c > bestCross) {
        bestCross = c;
        best = v;
      }
    }
    int victim = flat >= 0 ? flat : best;
    if (flat < 0) {
      out.complete = false;
      if (bestCross > areaEps) out.triangles.push_back({pv(victim), victim, nx(victim)});
    }
    i = nx(victim);
    remove(victim);
    --remaining;
  }
  if (remaining == 3 && Cross3(at(pv(i)), at(i), at(nx(i))) > areaEps) {
    out.triangles.push_back({pv(i), i, nx(i)});
  }
  return out;
}

// Hertel-Mehlhorn: removes diagonals between pieces while the union stays convex and small.
// Each directed edge knows its piece, so a merge only touches the two pieces involved.
std::vector<std::vector<int>> MergeConvex(const Loop& poly, std::vector<std::vector<int>> pieces,
                                          int maxVertices, double areaEps) {
  auto convexAt = [&](const std::vector<int>& ring, size_t k) {
    size_t n = ring.size();
    const P& a = poly[static_cast<size_t>(ring[(k + n - 1) % n])];
    const P& b = poly[static_cast<size_t>(ring[k])];
    const P& c = poly[static_cast<size_t>(ring[(k + 1) % n])];
    return Cross3(a, b, c) >= -areaEps;
  };
  // Directed edge u -> v to the piece it belongs to: each vertex's outgoing edges in a short
  // list (a vertex starts few triangles), searched by their end.
  std::vector<std::vector<std::pair<int, size_t>>> owner(poly.size());
  auto find = [&](int u, int v) -> std::pair<int, size_t>* {
    for (auto& e : owner[static_cast<size_t>(u)]) {
      if (e.first == v) return &e;
    }
    return nullptr;
  };
  auto claim = [&](size_t pi, bool on) {
    const auto& ring = pieces[pi];
    for (size_t k = 0; k < ring.size(); ++k) {
      const int u = ring[k];
      const int v = ring[(k + 1) % ring.size()];
      std::pair<int, size_t>* e = find(u, v);
      if (on) {
        if (e != nullptr) {
          e->second = pi;
        } else {
          owner[static_cast<size_t>(u)].push_back({v, pi});
        }
      } else if (e != nullptr) {
        auto& list = owner[static_cast<size_t>(u)];
        *e = list.back();
        list.pop_back();
      }
    }
  };
  for (size_t pi = 0; pi < pieces.size(); ++pi) claim(pi, true);
  std::vector<bool> alive(pieces.size(), true);
  std::vector<int> ring;  // a merge tried: reused, as most tries fail
  for (size_t xi = 0; xi < pieces.size(); ++xi) {
    bool grown = true;
    while (alive[xi] && grown) {
      grown = false;
      const std::vector<int>& x = pieces[xi];
      for (size_t k = 0; k < x.size(); ++k) {
        int u = x[k];
        int v = x[(k + 1) % x.size()];
        const std::pair<int, size_t>* across = find(v, u);
        if (across == nullptr || across->second == xi) continue;
        size_t yi = across->second;
        const std::vector<int>& y = pieces[yi];
        if (static_cast<int>(x.size() + y.size()) - 2 > maxVertices) continue;
        size_t j = std::find(y.begin(), y.end(), v) - y.begin();  // y[j] = v, y[j+1] = u
        ring.clear();
        for (size_t s = 0; s < x.size(); ++s) ring.push_back(x[(k + 1 + s) % x.size()]);  // v .. u
        for (size_t s = 2; s < y.size(); ++s) ring.push_back(y[(j + s) % y.size()]);      // after u .. before v
        // Only the two junctions (v at 0, u at x.size()-1) can have turned reflex.
        if (!convexAt(ring, 0) || !convexAt(ring, x.size() - 1)) continue;
        claim(xi, false);
        claim(yi, false);
        pieces[xi].swap(ring);
        pieces[yi].clear();
        alive[yi] = false;
        claim(xi, true);
        grown = true;
        break;
      }
    }
  }
  std::vector<std::vector<int>> out;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (alive[i]) out.push_back(std::move(pieces[i]));
  }
  return out;
}

}  // namespace

float SignedArea(const std::vector<Vec2>& polygon) {
  double a = 0.0;
  for (size_t i = 0, n = polygon.size(); i < n; ++i) {
    const Vec2& p = polygon[i];
    const Vec2& q = polygon[(i + 1) % n];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(p.y) * q.x;
  }
  return static_cast<float>(0.5 * a);
}

int CountDistinctPoints(const std::vector<Vec2>& points, float tolerance) {
  std::vector<Vec2> seen;
  float t2 = tolerance * tolerance;
  for (const Vec2& p : points) {
    bool dup = std::any_of(seen.begin(), seen.end(), [&](const Vec2& s) { return (s - p).LengthSquared() <= t2; });
    if (!dup) seen.push_back(p);
  }
  return static_cast<int>(seen.size());
}

ConvexDecomposition DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices) {
  ConvexDecomposition result;
  maxVertices = std::max(maxVertices, 3);
  if (outline.size() < 3) return result;

  // Tolerances follow the outline's size, so the same shape decomposes alike at any scale.
  double minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
  for (const Vec2& v : outline) {
    minX = std::min(minX, static_cast<double>(v.x));
    maxX = std::max(maxX, static_cast<double>(v.x));
    minY = std::min(minY, static_cast<double>(v.y));
    maxY = std::max(maxY, static_cast<double>(v.y));
  }
  double extent = std::max(maxX - minX, maxY - minY);
  if (!(extent > 0.0)) return result;
  const double eps = extent * 1e-7;
  const double eps2 = eps * eps;
  const double areaEps = extent * extent * 1e-12;

  Loop path;
  path.reserve(outline.size());
  for (const Vec2& v : outline) path.push_back({v.x, v.y});
  path = DropRepeats(path, eps2);

  std::vector<Loop> loops;
  for (Loop& l : SplitLoops(path, eps2)) {
    l = DropRepeats(l, eps2);
    if (l.size() >= 3 && std::fabs(LoopArea(l)) > areaEps) loops.push_back(std::move(l));
  }

  // Nesting depth by the even-odd rule: even depth is solid, odd is a hole.
  size_t count = loops.size();
  std::vector<int> depth(count, 0);
  std::vector<int> parent(count, -1);
  std::vector<double> area(count);
  for (size_t i = 0; i < count; ++i) area[i] = std::fabs(LoopArea(loops[i]));
  for (size_t i = 0; i < count; ++i) {
    P probe = ProbePoint(loops[i]);
    for (size_t j = 0; j < count; ++j) {
      if (i == j || area[j] <= area[i] || !Inside(loops[j], probe)) continue;
      ++depth[i];
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (depth[i] % 2 == 0) continue;
    P probe = ProbePoint(loops[i]);
    double best = std::numeric_limits<double>::infinity();
    for (size_t j = 0; j < count; ++j) {
      if (depth[j] == depth[i] - 1 && area[j] > area[i] && area[j] < best && Inside(loops[j], probe)) {
        best = area[j];
        parent[i] = static_cast<int>(j);
      }
    }
  }

  for (size_t o = 0; o < count; ++o) {
    if (depth[o] % 2 != 0) continue;
    Loop poly = loops[o];
    if (LoopArea(poly) < 0.0) std::reverse(poly.begin(), poly.end());
    std::vector<Loop> holes;
    for (size_t h = 0; h < count; ++h) {
      if (parent[h] != static_cast<int>(o)) continue;
      Loop hole = loops[h];
      if (LoopArea(hole) > 0.0) std::reverse(hole.begin(), hole.end());
      holes.push_back(std::move(hole));
    }
    // Right-most holes first, so later bridges may run to earlier holes' vertices.
    auto maxX = [](const Loop& l) {
      double m = -std::numeric_limits<double>::infinity();
      for (const P& p : l) m = std::max(m, p.x);
      return m;
    };
    std::sort(holes.begin(), holes.end(), [&](const Loop& a, const Loop& b) { return maxX(a) > maxX(b); });
    for (const Loop& hole : holes) {
      if (!BridgeHole(poly, hole)) result.complete = false;
    }
    Triangulation tri = EarClip(poly, eps2, areaEps);
    if (!tri.complete) result.complete = false;
    for (const auto& ring : MergeConvex(poly, std::move(tri.triangles), maxVertices, areaEps)) {
      std::vector<Vec2> piece;
      piece.reserve(ring.size());
      for (int idx : ring) {
        const P& p = poly[static_cast<size_t>(idx)];
        piece.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
      }
      result.pieces.push_back(std::move(piece));
    }
  }
  return result;
}

}  // namespace vt
