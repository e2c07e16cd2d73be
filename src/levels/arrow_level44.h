// ArrowLevel44: the arrow of level 44, shot once the rolling item has finished its roll
// (`itemRoll.doneRoll`): its own 2D body turns dynamic, is pushed with `force` (x, y) and the
// bowstring shows its shot look. When it meets "BoxWin" (2D trigger) the cord of that target
// shows its hit look 0.25 s later, and 0.5 s after that the arrow stops, hides and the level is won.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider2D;
class Rigidbody2D;
}  // namespace vt

namespace vantrel {

class BowstringLevel44;
class ItemRoll;

class ArrowLevel44 : public vt::Component {
 public:
  static constexpr float kCordSeconds = 0.25f;  // from the target contact to the cord's look
  static constexpr float kWinSeconds = 0.5f;    // from the cord's look to the win

  // ---- template fields ----
  vt::Ref<ItemRoll> itemRoll;            // the rolling item waited for (required)
  vt::Ref<BowstringLevel44> bowstring;   // may be empty
  vt::Vec3 force;                        // the shot, default force mode; x and y are used

  // ---- runtime state ----
  vt::Ref<vt::Rigidbody2D> rb;  // its own 2D body, taken on the first frame

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine Run();
};

}  // namespace vantrel
