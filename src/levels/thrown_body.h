// ThrownBody: the routine shared by the 3D bodies thrown after the rope check (ArrowLevel42,
// ItemPanLevel66, WaterBalloonLevel23): wait for the check, wait `delay` seconds, set the body
// free, switch its collider on, push it with `force` (newtons, the default force mode), then
// run `then` when it is set. Started on the script, so it ends with the script's object.
#pragma once

#include <functional>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider;
class Rigidbody;
}  // namespace vt

namespace vantrel {

class ThrownBody {
 public:
  // `delay` 0 throws on the frame that sees the check. Either reference may be empty.
  static vt::Routine Throw(vt::Ref<vt::Rigidbody> body, vt::Ref<vt::Collider> collider, float delay, vt::Vec3 force,
                           std::function<void()> then = {});

  ThrownBody() = delete;
};

}  // namespace vantrel
