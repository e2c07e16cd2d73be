// RopePiece: one straight piece of a rope, a child object of the rope in front-to-back order.
// Its band points are where the piece starts (front, towards the rope's front end) and ends
// (back), each with the object it lies on: the collider's object at a wrap point, none at a rope
// end (a free point). The rope keeps them up to date; destroying a piece object resets the rope
// to one straight piece at its next step.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vt {

class GameObject;
class Rope;

struct RopeBandPoint {
  Vec3 position{};         // world space
  Ref<GameObject> object;  // the object the point lies on; empty for a free point (a rope end)
};

class RopePiece : public Component {
 public:
  const RopeBandPoint& frontBandPoint() const { return front_; }
  const RopeBandPoint& backBandPoint() const { return back_; }
  // Length in the x-y plane, world units.
  float length() const { return Vec2::Distance(front_.position.xy(), back_.position.xy()); }
  // The rope this piece belongs to (empty once the rope is gone).
  Rope* rope() const { return rope_.Get(); }

 private:
  friend class Rope;
  RopeBandPoint front_;
  RopeBandPoint back_;
  Ref<Rope> rope_;
};

}  // namespace vt
