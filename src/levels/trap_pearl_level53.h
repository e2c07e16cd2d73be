// TrapPearlLevel53: the trap of level 53 that opens and closes in turn. On the first frame it
// draws a random delay of 0.1 to 2 s from the scene's seeded generator; after that delay it
// flips every 2 s (`open` shown exactly while `isOpen`, `close` exactly while not), so the first
// flip comes 2.1 to 4 s after the level starts. It goes on for as long as the level exists,
// outcome or not.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class GameObject;
}

namespace vantrel {

class TrapPearlLevel53 : public vt::Component {
 public:
  static constexpr float kMinStartDelay = 0.1f;  // seconds
  static constexpr float kMaxStartDelay = 2.0f;
  static constexpr float kFlipSeconds = 2.0f;

  // ---- template fields ----
  vt::Ref<vt::GameObject> open;   // shown while open
  vt::Ref<vt::GameObject> close;  // shown while closed

  // ---- runtime state ----
  bool isOpen = true;

  void Start() override;

 private:
  vt::Routine Flip();
};

}  // namespace vantrel
