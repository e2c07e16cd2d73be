// Reading, interpolating and writing the value of one tween.
#include "platform/tween/detail/tween_state.h"

#include <cmath>

#include "platform/tween/color_target.h"

namespace vt::detail {

namespace {

// Returns a reference so Write can replace one component of a vector in place; anything but X or Y
// selects z.
float& At(Vec3& v, Axis axis) { return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z; }

Vec3 ToVec3(const TweenValue& v) { return {v[0], v[1], v[2]}; }
TweenValue FromVec3(Vec3 v) { return {v.x, v.y, v.z, 0.0f}; }
Quat ToQuat(const TweenValue& v) { return Quat{v[0], v[1], v[2], v[3]}.Normalized(); }
TweenValue FromQuat(Quat q) { return {q.x, q.y, q.z, q.w}; }

bool IsRotation(TweenKind k) { return k == TweenKind::Rotation || k == TweenKind::LocalRotation; }
bool IsPath(TweenKind k) { return k == TweenKind::Path || k == TweenKind::LocalPath; }

// Rounds the numbers that snapping applies to (not colours, not quaternions).
bool Snaps(TweenKind k, RotateMode mode) {
  // Colour channels and quaternion components are mostly fractions, which rounding would flatten
  // to whole numbers, while Euler angles in degrees survive it.
  if (k == TweenKind::Color || k == TweenKind::Alpha) return false;
  if (IsRotation(k)) return mode == RotateMode::Euler;
  return true;
}

}  // namespace

bool TweenState::OwnersAlive() const {
  // The flags tell an owner that was never given from one that has died: without them a tween with
  // no link would count as dead from the start.
  return (!hasTarget || target.IsValid()) && (!hasLink || def.link.IsValid());
}

// Reads the present value in the layout Write takes back, so start and end can be blended number
// by number. Single values sit in [0] with zeros behind. The transform or colour target must still
// be alive.
TweenValue TweenState::Read() const {
  Transform* t = transform.Get();
  switch (kind) {
    case TweenKind::Position:
    case TweenKind::Path: return FromVec3(t->position());
    case TweenKind::LocalPosition:
    case TweenKind::LocalPath: return FromVec3(t->localPosition());
    case TweenKind::PositionAxis: {
      Vec3 p = t->position();
      return {At(p, axis), 0, 0, 0};
    }
    case TweenKind::LocalPositionAxis: {
      Vec3 p = t->localPosition();
      return {At(p, axis), 0, 0, 0};
    }
    case TweenKind::Rotation:
      return def.rotateMode == RotateMode::Euler ? FromVec3(t->eulerAngles()) : FromQuat(t->rotation());
    case TweenKind::LocalRotation:
      return def.rotateMode == RotateMode::Euler ? FromVec3(t->localEulerAngles()) : FromQuat(t->localRotation());
    case TweenKind::Scale: return FromVec3(t->localScale());
    case TweenKind::ScaleAxis: {
      Vec3 s = t->localScale();
      return {At(s, axis), 0, 0, 0};
    }
    case TweenKind::Color: {
      Color c = color->GetTweenColor();
      return {c.r, c.g, c.b, c.a};
    }
    case TweenKind::Alpha: return {color->GetTweenColor().a, 0, 0, 0};
    case TweenKind::Float: return {getter(), 0, 0, 0};
  }
  return {};
}

// Runs once, when the delay is over, so the tween starts from wherever the target is by then.
// Restart reuses what is captured here.
void TweenState::CaptureStart() {
  start = Read();
  if (IsPath(kind)) {
    Vec3 from = ToVec3(start);
    std::vector<Vec3> points;
    points.reserve(pathInput.size() + 1);
    points.push_back(from);
    // Relative points are offsets from the start, not from the point before: from x = 5, inputs 1
    // and 3 give a path through 5, 6 and 8.
    for (Vec3 p : pathInput) points.push_back(def.relative ? from + p : p);
    path = TweenPath(std::move(points), def.pathType);
    return;
  }
  if (IsRotation(kind) && def.rotateMode == RotateMode::Shortest) {
    Quat from = ToQuat(start);
    Vec3 euler = ToVec3(endInput);
    Quat to = def.relative ? Quat::Euler(from.EulerAngles() + euler) : Quat::Euler(euler);
    end = FromQuat(to);
    // The turn of one loop as an angle about an axis, so loop k can turn k times as far.
    Quat d = (to * from.Inverse()).Normalized();
    // A quaternion and its negation are the same orientation. Taking w >= 0 picks the shorter
    // turn: for 270 degrees w is about -0.71, and flipping it gives 90 degrees the other way.
    if (d.w < 0.0f) d = {-d.x, -d.y, -d.z, -d.w};
    float half = std::acos(std::clamp(d.w, -1.0f, 1.0f));
    float s = std::sin(half);
    loopAngle = 2.0f * half * kRadToDeg;
    // With almost no turn the sine is near zero and dividing by it would blow up; the axis hardly
    // matters then, so z stands in.
    loopAxis = s > 1e-6f ? Vec3{d.x / s, d.y / s, d.z / s} : Vec3{0, 0, 1};
    return;
  }
  for (size_t i = 0; i < end.size(); ++i) end[i] = def.relative ? start[i] + endInput[i] : endInput[i];
}

float TweenState::Eased(int loop, float fraction) const {
  // Odd yoyo loops mirror the time before easing, so they retrace the forward curve: fraction 0.25
  // is eased as 0.75.
  bool backwards = def.loopType == LoopType::Yoyo && loop % 2 == 1;
  float f = backwards ? 1.0f - fraction : fraction;
  // ApplyEase clamps its own input; a custom curve is clamped here so that it sees only 0..1.
  if (def.easeCurve) return def.easeCurve(Clamp01(f));
  return ApplyEase(def.ease, f);
}

void TweenState::WriteAt(int loop, float eased) {
  bool incremental = def.loopType == LoopType::Incremental;
  float k = incremental ? static_cast<float>(loop) : 0.0f;
  if (IsPath(kind)) {
    const auto& pts = path.points();
    // Each incremental loop starts where the previous one ended, so the whole path moves by its
    // first-to-last distance k times.
    Vec3 shift = pts.empty() ? Vec3{} : (pts.back() - pts.front()) * k;
    Vec3 direction{};
    if (def.orientToPath) {
      direction = path.Direction(eased);
      // A backwards loop travels against the path's direction, so the facing is turned round to
      // match the movement.
      if (def.loopType == LoopType::Yoyo && loop % 2 == 1) direction = -direction;
    }
    Write(FromVec3(path.Evaluate(eased) + shift), direction);
    return;
  }
  if (IsRotation(kind) && def.rotateMode == RotateMode::Shortest) {
    Quat from = ToQuat(start);
    Quat to = ToQuat(end);
    if (incremental) {
      // Both ends are built from the captured start, not from the previous loop's result, so
      // rounding does not pile up over many loops.
      from = Quat::AngleAxis(loopAngle * k, loopAxis) * ToQuat(start);
      to = Quat::AngleAxis(loopAngle * (k + 1.0f), loopAxis) * ToQuat(start);
    }
    Write(FromQuat(Quat::Slerp(from, to, eased)), {});
    return;
  }
  TweenValue v{};
  for (size_t i = 0; i < v.size(); ++i) {
    float change = end[i] - start[i];
    // With start 0, end 10 and incremental loop 2 at eased 0.5 this gives 0 + 20 + 5 = 25. For the
    // other loop types k is 0.
    v[i] = start[i] + change * k + change * eased;
  }
  Write(v, {});
}

void TweenState::WriteFinal() {
  // Loops count from 0, so three loops end in loop 2. A yoyo of two loops ends at its start value,
  // because Eased runs loop 1 backwards.
  int loop = Infinite() ? completedLoops : LoopCount() - 1;
  WriteAt(loop, Eased(loop, 1.0f));
}

void TweenState::Write(const TweenValue& value, Vec3 pathDirection) {
  TweenValue v = value;
  if (def.snapping && Snaps(kind, def.rotateMode)) {
    for (float& f : v) f = std::round(f);
  }
  Transform* t = transform.Get();
  switch (kind) {
    case TweenKind::Position: t->SetPosition(ToVec3(v)); break;
    case TweenKind::LocalPosition: t->SetLocalPosition(ToVec3(v)); break;
    case TweenKind::PositionAxis: {
      // The position is read afresh on each write, so changes made to the other two axes meanwhile
      // are kept.
      Vec3 p = t->position();
      At(p, axis) = v[0];
      t->SetPosition(p);
      break;
    }
    case TweenKind::LocalPositionAxis: {
      Vec3 p = t->localPosition();
      At(p, axis) = v[0];
      t->SetLocalPosition(p);
      break;
    }
    case TweenKind::Rotation:
      t->SetRotation(def.rotateMode == RotateMode::Euler ? Quat::Euler(ToVec3(v)) : ToQuat(v));
      break;
    case TweenKind::LocalRotation:
      t->SetLocalRotation(def.rotateMode == RotateMode::Euler ? Quat::Euler(ToVec3(v)) : ToQuat(v));
      break;
    case TweenKind::Scale: t->SetLocalScale(ToVec3(v)); break;
    case TweenKind::ScaleAxis: {
      Vec3 s = t->localScale();
      At(s, axis) = v[0];
      t->SetLocalScale(s);
      break;
    }
    case TweenKind::Color: color->SetTweenColor({v[0], v[1], v[2], v[3]}); break;
    // Takes the current red, green and blue, so a fade can run beside something else that changes
    // them.
    case TweenKind::Alpha: color->SetTweenColor(color->GetTweenColor().WithAlpha(v[0])); break;
    case TweenKind::Float: setter(v[0]); break;
    case TweenKind::Path:
    case TweenKind::LocalPath: {
      bool local = kind == TweenKind::LocalPath;
      if (local) {
        t->SetLocalPosition(ToVec3(v));
      } else {
        t->SetPosition(ToVec3(v));
      }
      // A zero direction, which is also what is passed when orientToPath is off, has no angle, so
      // the rotation is left alone.
      if (pathDirection.xy().LengthSquared() > 1e-12f) {
        // The angle is measured from the x axis: direction (0, 1) gives 90 degrees about z.
        Quat facing = Quat::AngleAxis(std::atan2(pathDirection.y, pathDirection.x) * kRadToDeg, {0, 0, 1});
        if (local) {
          t->SetLocalRotation(facing);
        } else {
          t->SetRotation(facing);
        }
      }
      break;
    }
  }
}

}  // namespace vt::detail
