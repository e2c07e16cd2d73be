// The rope's wrapping, pieces and drawing; its pull on bodies is in rope_tension.cpp.
#include "platform/rope/rope.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/rope/detail/wrap_sweep.h"
#include "platform/rope/rope_system.h"

namespace vt {

namespace {

using detail::DVec2;

DVec2 ToD(Vec2 v) { return {v.x, v.y}; }

// The outline pushed out by `d`: every edge moves out by d, so each corner moves along its
// bisector (by at most 3 d at sharp corners).
std::vector<Vec2> Expand(const std::vector<Vec2>& poly, float d) {
  // A zero or negative distance leaves the outline as it is; it is never shrunk.
  if (d <= 0.0f) return poly;
  size_t n = poly.size();
  std::vector<Vec2> out(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 prev = poly[(i + n - 1) % n], cur = poly[i], next = poly[(i + 1) % n];
    Vec2 e1 = (cur - prev).Normalized(), e2 = (next - cur).Normalized();
    Vec2 n1{e1.y, -e1.x}, n2{e2.y, -e2.x};  // outward normals of a counter-clockwise ring
    Vec2 bisector = (n1 + n2).Normalized();
    // Dividing d by the cosine of half the turn puts both edges exactly d further out: at a
    // square's corner the cosine is about 0.707, so d = 0.1 moves the corner about 0.141. The
    // floor of 1/3 is what limits sharp corners to 3 d.
    float cosHalf = std::max(Vec2::Dot(bisector, n1), 1.0f / 3.0f);
    out[i] = cur + bisector * (d / cosHalf);
  }
  return out;
}

// Holds for a convex counter-clockwise ring: the point must not lie to the right of any edge. A
// point exactly on an edge counts as inside. An empty ring would also return true, so callers pass
// at least three corners.
bool Inside(const std::vector<DVec2>& poly, DVec2 p) {
  for (size_t i = 0; i < poly.size(); ++i) {
    if (detail::Cross(poly[(i + 1) % poly.size()] - poly[i], p - poly[i]) < 0.0) return false;
  }
  return true;
}

Vec3 ToWorld(const Vec3& position, const Quat& rotation, const Vec3& scale, Vec3 local) {
  return position + rotation * Vec3::Scale(scale, local);
}

Vec3 ToLocal(const Vec3& position, const Quat& rotation, const Vec3& scale, Vec3 world) {
  // An axis scaled to almost nothing gets factor 0, so its local coordinate becomes 0 instead of
  // infinite.
  auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
  return Vec3::Scale({inv(scale.x), inv(scale.y), inv(scale.z)}, rotation.Inverse() * (world - position));
}

}  // namespace

Rope::Pose Rope::PoseOf(const Collider& c) {
  const Transform& t = c.transform();
  return {t.position(), t.rotation(), t.lossyScale()};
}

// Starts from the wrap mask and clears the bit of each layer in `crossLayers`; a name the scene
// does not know gives a negative layer and is skipped.
uint32_t Rope::EffectiveWrapMask() const {
  uint32_t mask = wrapLayerMask;
  for (const std::string& name : crossLayers) {
    int layer = scene().NameToLayer(name);
    if (layer >= 0) mask &= ~(1u << layer);
  }
  return mask;
}

// Leaves out pieces that are gone or about to be destroyed, so the result can be shorter than
// `pieces_` and its indices need not match.
std::vector<RopePiece*> Rope::Pieces() const {
  std::vector<RopePiece*> out;
  out.reserve(pieces_.size());
  for (const Ref<GameObject>& r : pieces_) {
    GameObject* go = r.Get();
    if (go == nullptr || go->pendingDestroy()) continue;
    if (auto* p = go->GetComponent<RopePiece>()) out.push_back(p);
  }
  return out;
}

// Built from the points stored in the pieces, so it is as fresh as the last UpdatePieces: the
// front of each piece plus the back of the last, which makes n + 1 points for n pieces.
std::vector<Vec3> Rope::Points() const {
  std::vector<Vec3> out;
  std::vector<RopePiece*> pieces = Pieces();
  for (RopePiece* p : pieces) out.push_back(p->frontBandPoint().position);
  if (!pieces.empty()) out.push_back(pieces.back()->backBandPoint().position);
  return out;
}

// Measured in the XY plane only; differences in z add nothing. Fewer than two points give 0.
float Rope::length() const {
  std::vector<Vec3> pts = Points();
  float l = 0.0f;
  for (size_t i = 1; i < pts.size(); ++i) l += Vec2::Distance(pts[i - 1].xy(), pts[i].xy());
  return l;
}

// Both pointers are written even when the result is false, so either may then be null.
bool Rope::EndsReady(GameObject*& front, GameObject*& back) const {
  front = frontEnd.Get();
  back = backEnd.Get();
  return front != nullptr && back != nullptr;
}

// ---- pieces ----

void Rope::DestroyPieceObject(GameObject& piece) {
  if (scene().IsBusy(piece)) {
    scene().Destroy(piece);  // inside an activation walk: at the end of the frame
  } else {
    scene().DestroyImmediate(piece);
  }
}

// `index` runs from 0 to the current piece count. The new object is also placed among its siblings
// to match, so the order in the hierarchy follows the rope from front to back.
void Rope::InsertPiece(int index) {
  GameObject& go = scene().CreateObject("Piece", &transform());
  go.SetLayer(gameObject().layer());
  RopePiece& piece = go.AddComponent<RopePiece>();
  piece.rope_ = Ref<Rope>(this);
  if (index > 0 && static_cast<size_t>(index) <= pieces_.size()) {
    if (GameObject* before = pieces_[static_cast<size_t>(index) - 1].Get()) {
      go.transform().SetSiblingIndex(before->transform().GetSiblingIndex() + 1);
    }
  } else if (!pieces_.empty()) {
    if (GameObject* after = pieces_.front().Get()) go.transform().SetSiblingIndex(after->transform().GetSiblingIndex());
  }
  pieces_.insert(pieces_.begin() + index, Ref<GameObject>(&go));
}

void Rope::RemovePiece(int index) {
  if (index < 0 || static_cast<size_t>(index) >= pieces_.size()) return;
  // Copied before the erase, which destroys the list's own entry; the object is destroyed only
  // once the list no longer holds it.
  Ref<GameObject> piece = pieces_[static_cast<size_t>(index)];
  pieces_.erase(pieces_.begin() + index);
  if (GameObject* go = piece.Get()) DestroyPieceObject(*go);
}

// Returns to the smallest valid state, no wraps and one piece, which keeps the rule that there is
// one more piece than there are wraps.
void Rope::ResetToStraight() {
  for (Ref<GameObject>& r : pieces_) {
    if (GameObject* go = r.Get(); go != nullptr && !go->pendingDestroy()) DestroyPieceObject(*go);
  }
  pieces_.clear();
  wraps_.clear();
  InsertPiece(0);
  hanging_ = false;
}

// Two wraps need three living pieces, for example. If the count is off or a piece was destroyed
// from elsewhere, all wraps are dropped and the rope starts again as a straight line; the next
// sweep can wrap it anew.
void Rope::EnsurePieces() {
  bool intact = pieces_.size() == wraps_.size() + 1;
  for (const Ref<GameObject>& r : pieces_) {
    GameObject* go = r.Get();
    if (go == nullptr || go->pendingDestroy()) intact = false;
  }
  if (!intact) ResetToStraight();
}

// The wrap is stored in its collider's local space, so it follows the body's movement, rotation
// and scale. Without the collider, the last recorded world position stands in.
Vec3 Rope::WrapWorld(const Wrap& w) const {
  if (Collider* c = w.collider.Get()) {
    Pose p = PoseOf(*c);
    return ToWorld(p.position, p.rotation, p.scale, w.local);
  }
  return w.world;
}

// Unlike Points, this reads the transforms as they are now: front end, wraps in order, back end.
// It falls back to the stored points when an end is missing.
std::vector<Vec3> Rope::CurrentPoints() const {
  std::vector<Vec3> pts;
  GameObject* front = nullptr;
  GameObject* back = nullptr;
  if (!EndsReady(front, back)) return Points();
  pts.reserve(wraps_.size() + 2);
  pts.push_back(front->transform().position());
  for (const Wrap& w : wraps_) pts.push_back(WrapWorld(w));
  pts.push_back(back->transform().position());
  return pts;
}

void Rope::UpdatePieces() {
  std::vector<Vec3> pts = CurrentPoints();
  // Each piece spans two neighbouring points, so any other count cannot be matched up and the
  // pieces keep what they had.
  if (pts.size() != pieces_.size() + 1) return;
  auto objectAt = [&](size_t i) -> Ref<GameObject> {
    // The rope's ends get no object here; point i in between belongs to wrap i - 1, because point
    // 0 is the front end.
    if (i == 0 || i + 1 == pts.size()) return {};
    Collider* c = wraps_[i - 1].collider.Get();
    return c != nullptr ? Ref<GameObject>(&c->gameObject()) : Ref<GameObject>();
  };
  for (size_t k = 0; k < pieces_.size(); ++k) {
    GameObject* go = pieces_[k].Get();
    RopePiece* piece = go != nullptr ? go->GetComponent<RopePiece>() : nullptr;
    if (piece == nullptr) continue;
    piece->front_ = {pts[k], objectAt(k)};
    piece->back_ = {pts[k + 1], objectAt(k + 1)};
  }
}

// ---- step ----

void Rope::Step(float dt) {
  GameObject* front = nullptr;
  GameObject* back = nullptr;
  // Nothing moves without both ends. The warning is given once, and again only after the ends have
  // been complete for a step in between.
  if (!EndsReady(front, back)) {
    if (!warnedEnds_) Log::Warning("Rope '" + gameObject().name() + "': needs a front end and a back end; it stays still");
    warnedEnds_ = true;
    return;
  }
  warnedEnds_ = false;
  // Must come before the sweep: the callback below uses one index for path, wraps and pieces,
  // which only works while there is one more piece than wraps.
  EnsurePieces();
  Vec3 front3 = front->transform().position();
  Vec3 back3 = back->transform().position();
  // With no earlier position, the ends count as not having moved, so this step sweeps nothing on
  // their account.
  if (!haveLast_) {
    lastFront_ = front3.xy();
    lastBack_ = back3.xy();
    haveLast_ = true;
  }

  // The region the rope can sweep this step: around every point where it was and where it is.
  float margin = 3.0f * std::max(0.0f, wrapDistance) + 1e-3f;
  Vec2 regionMin = Vec2{std::min(lastFront_.x, front3.x), std::min(lastFront_.y, front3.y)};
  Vec2 regionMax = Vec2{std::max(lastFront_.x, front3.x), std::max(lastFront_.y, front3.y)};
  auto grow = [&](Vec2 p) {
    regionMin = {std::min(regionMin.x, p.x), std::min(regionMin.y, p.y)};
    regionMax = {std::max(regionMax.x, p.x), std::max(regionMax.y, p.y)};
  };
  grow(lastBack_);
  grow(back3.xy());
  // Including the wrap points, old and new, keeps the colliders already wrapped inside the region.
  // One that was culled would lose its wraps further down.
  for (const Wrap& w : wraps_) {
    grow(w.world.xy());
    grow(WrapWorld(w).xy());
  }

  // What the rope can wrap around, with each corner where it was and where it is.
  struct Info {
    Collider* collider;
    Pose now;
    Pose before;
    std::vector<Vec3> local;
  };
  // `infos` and `obstacles` run in parallel: the same index means the same collider in both, and
  // `local[k]` is the same corner as `c0[k]` and `c1[k]`. The sweep's obstacle and corner numbers
  // rely on this.
  std::vector<Info> infos;
  std::vector<detail::SweepObstacle> obstacles;
  uint32_t mask = EffectiveWrapMask();
  ++stepCount_;
  if (auto* world = scene().GetSystem<Physics3DWorld>()) {
    for (Collider* c : world->colliders()) {
      if (c->isTrigger || !c->isActiveAndEnabled()) continue;
      if (((mask >> (static_cast<uint32_t>(c->gameObject().layer()) & 31u)) & 1u) == 0) continue;
      Pose now = PoseOf(*c);
      Pose before = now;
      auto& seen = lastPoses_[c];
      // The old pose counts only if it was recorded in the step just before and the reference
      // still leads to this collider, as the map's key is a bare pointer. Otherwise `before` stays
      // equal to `now`, and a collider just switched on does not sweep in from an old place.
      if (seen.collider.Get() == c && seen.step + 1 == stepCount_) before = seen.pose;
      // Recorded before the culling, so a body that comes near later already has a previous pose.
      seen = {Ref<Collider>(c), now, stepCount_};
      // Cull by a sphere around the collider where it was and where it is.
      Vec3 centreNow = c->worldBoundsCenter();
      // Carries the present centre back through the body's local space to find where the same
      // point was under the earlier pose.
      Vec3 centreBefore = ToWorld(before.position, before.rotation, before.scale,
                                  ToLocal(now.position, now.rotation, now.scale, centreNow));
      float r = c->worldBoundsRadius() * 1.05f + margin;  // round outlines stand a little outside
      if (std::min(centreNow.x, centreBefore.x) - r > regionMax.x || std::max(centreNow.x, centreBefore.x) + r < regionMin.x ||
          std::min(centreNow.y, centreBefore.y) - r > regionMax.y || std::max(centreNow.y, centreBefore.y) + r < regionMin.y) {
        continue;
      }
      const Transform& t = c->transform();
      // Colliders under either end's object or under the rope itself are left out, so the rope
      // does not wrap around what it is attached to.
      if (t.IsChildOf(front->transform()) || t.IsChildOf(back->transform()) || t.IsChildOf(transform())) continue;
      std::vector<Vec2> outline = c->WorldOutlineXY();
      if (outline.size() < 3) continue;
      std::vector<Vec2> corners = Expand(outline, std::max(0.0f, wrapDistance));
      Info info{c, now, before, {}};
      float z = centreNow.z;
      detail::SweepObstacle o;
      // Starts inverted so the first corner sets both limits.
      o.min = {1e300, 1e300};
      o.max = {-1e300, -1e300};
      for (Vec2 v : corners) {
        // The outline is known only for the present, so each corner goes into local space and out
        // again through the earlier pose. For a body that moved 2 along x without turning, a
        // corner now at x = 5 was at x = 3.
        Vec3 local = ToLocal(info.now.position, info.now.rotation, info.now.scale, {v, z});
        Vec3 was = ToWorld(info.before.position, info.before.rotation, info.before.scale, local);
        info.local.push_back(local);
        o.c0.push_back({was.x, was.y});
        o.c1.push_back(ToD(v));
        for (DVec2 p : {o.c0.back(), o.c1.back()}) {
          o.min = {std::min(o.min.x, p.x), std::min(o.min.y, p.y)};
          o.max = {std::max(o.max.x, p.x), std::max(o.max.y, p.y)};
        }
      }
      // An end inside a collider does not wrap around it (it would wrap at every corner).
      o.skipFirst = Inside(o.c1, ToD(front3.xy())) || Inside(o.c0, ToD(lastFront_));
      o.skipLast = Inside(o.c1, ToD(back3.xy())) || Inside(o.c0, ToD(lastBack_));
      infos.push_back(std::move(info));
      obstacles.push_back(std::move(o));
    }
    // Forget colliders that have left the world.
    if (lastPoses_.size() > 2 * world->colliders().size() + 16) {
      for (auto it = lastPoses_.begin(); it != lastPoses_.end();) {
        // Runs only once the map has outgrown the world, with 10 colliders from 37 entries on.
        // What was not recorded this step goes, including colliders that are disabled or masked
        // out; their poses would be too old to use anyway.
        it = it->second.step == stepCount_ ? std::next(it) : lastPoses_.erase(it);
      }
    }
  }

  // The path as it was and is: ends, then wrap points on colliders still there.
  bool offsetChanged = wrapDistance != lastWrapDistance_;
  lastWrapDistance_ = wrapDistance;
  std::vector<detail::SweepPoint> path;
  path.push_back({ToD(lastFront_), ToD(front3.xy())});
  for (size_t i = 0; i < wraps_.size();) {
    const Wrap& w = wraps_[i];
    Collider* on = w.collider.Get();
    int oi = -1;
    for (size_t k = 0; k < infos.size() && on != nullptr; ++k) {
      if (infos[k].collider == on) oi = static_cast<int>(k);
    }
    if (oi < 0) {
      // Its collider went away (or stopped being wrappable): the pieces either side join.
      wraps_.erase(wraps_.begin() + static_cast<std::ptrdiff_t>(i));
      // Wrap i sits between pieces i and i + 1; the one behind it goes and the one before it will
      // span the gap. `i` stays put because the next wrap has moved into its place.
      RemovePiece(static_cast<int>(i) + 1);
      continue;
    }
    const Info& info = infos[static_cast<size_t>(oi)];
    detail::SweepPoint p;
    Vec3 was = ToWorld(info.before.position, info.before.rotation, info.before.scale, w.local);
    Vec3 now = ToWorld(info.now.position, info.now.rotation, info.now.scale, w.local);
    p.p0 = {was.x, was.y};
    p.p1 = {now.x, now.y};
    p.obstacle = oi;
    p.side = w.side;
    // Its corner among the collider's corners now. After a change of wrap distance every wrap
    // point moves out (or in) to its corner's new place.
    float best = offsetChanged ? 1e30f : 1e-3f * std::max(1.0f, info.now.scale.x);
    // The sweep needs the corner's number so that it does not wrap a segment around the corner it
    // already ends on. Normally the match must be within 0.001 in local units, or more at a larger
    // x scale (0.004 at scale 4). With no match the corner stays -1 and the point still moves with
    // its collider.
    for (size_t k = 0; k < info.local.size(); ++k) {
      float d = Vec3::Distance(info.local[k], w.local);
      if (d < best) {
        best = d;
        p.corner = static_cast<int>(k);
      }
    }
    if (offsetChanged && p.corner >= 0) {
      wraps_[i].local = info.local[static_cast<size_t>(p.corner)];
      Vec3 moved = ToWorld(info.now.position, info.now.rotation, info.now.scale, wraps_[i].local);
      // Start and end are set equal, so the jump to the new offset is not treated as movement
      // during the step.
      p.p0 = p.p1 = {moved.x, moved.y};
    }
    path.push_back(p);
    ++i;
  }
  path.push_back({ToD(lastBack_), ToD(back3.xy())});

  // SweepPath has already changed `path` when it calls this. Path index 0 is the front end, so
  // path point i is wrap i - 1, with piece i behind it: a wrap inserted at path index 2 becomes
  // `wraps_[1]` and adds piece 2. Its world position stays empty until the end of the step.
  auto onChange = [&](const detail::SweepChange& change) {
    if (change.wrap) {
      const detail::SweepPoint& p = path[static_cast<size_t>(change.index)];
      const Info& info = infos[static_cast<size_t>(p.obstacle)];
      Wrap w{Ref<Collider>(info.collider), info.local[static_cast<size_t>(p.corner)], p.side, {}};
      wraps_.insert(wraps_.begin() + (change.index - 1), w);
      InsertPiece(change.index);
    } else {
      wraps_.erase(wraps_.begin() + (change.index - 1));
      RemovePiece(change.index);
    }
  };
  // The limit is two higher than the wrap limit because the path also holds both ends.
  detail::SweepOutcome outcome =
      detail::SweepPath(path, obstacles, onChange, 256, static_cast<size_t>(kMaxWrapPoints) + 2);
  if (outcome.pointsFull && !warnedFull_) {
    Log::Warning("Rope '" + gameObject().name() + "': " + std::to_string(kMaxWrapPoints) +
                 " wrap points; it passes through what it meets until some come off");
    warnedFull_ = true;
  }
  if (outcome.budgetSpent && !warnedBudget_) {
    Log::Warning("Rope '" + gameObject().name() + "': too many wrap changes in one step; the rest waits for the next");
    warnedBudget_ = true;
  }

  // Comes after the sweep so it works with this step's wraps, and before the positions below are
  // stored.
  SolveTension(dt);

  // Read afresh instead of reusing `front3` and `back3`, so whatever the tension did to the ends
  // is not swept again as movement next step.
  lastFront_ = front->transform().position().xy();
  lastBack_ = back->transform().position().xy();
  // Bodies the rope moved are where it left them.
  for (const Info& info : infos) lastPoses_[info.collider].pose = PoseOf(*info.collider);
  // These become the old positions for the next step's region, and the fallback should a collider
  // disappear.
  for (Wrap& w : wraps_) w.world = WrapWorld(w);
  UpdatePieces();
  // length() reads the pieces, so it has to follow UpdatePieces.
  lastLength_ = length();
}

// ---- lifecycle ----

void Rope::OnEnable() {
  RopeSystem::Of(scene()).Add(*this);
  Physics3DWorld::Of(scene());  // so the 3D world steps before the rope
  EnsurePieces();
  // The rope starts from where its ends are at the end of this frame (or at its first step, if
  // that comes first): ends placed while it was off, or in the frame that switches it on, jump
  // there rather than sweep across the scene.
  haveLast_ = false;
  // Without recorded poses, the first step takes every collider as standing still.
  lastPoses_.clear();
  hanging_ = false;
  UpdatePieces();
  for (Wrap& w : wraps_) w.world = WrapWorld(w);
  lastLength_ = length();
}

void Rope::OnDisable() {
  if (auto* system = scene().GetSystem<RopeSystem>()) system->Remove(*this);
  // Wraps and pieces are kept, so a rope switched on again carries on with them if EnsurePieces
  // finds them intact.
  hanging_ = false;
}

void Rope::LateUpdate() {
  GameObject* front = nullptr;
  GameObject* back = nullptr;
  // Reached with `haveLast_` unset when no step has run since enabling; from here on, movement of
  // the ends is swept.
  if (!haveLast_ && EndsReady(front, back)) {
    lastFront_ = front->transform().position().xy();
    lastBack_ = back->transform().position().xy();
    haveLast_ = true;
  }
  // Uses the transforms as they are now, so the drawn rope stays on its ends and bodies even if
  // they moved after the last step.
  mesh_.Build(CurrentPoints(), width);
}

}  // namespace vt
