// CordageLevel44: the cord of level 44's target: `ShowWin()` swaps its look from `before` to
// `win` when the arrow arrives, then plays its clip when it has one.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vt {
class GameObject;
}

namespace vantrel {

class CordageLevel44 : public vt::Component {
 public:
  // ---- template fields ----
  SoundClip audioClip;
  vt::Ref<vt::GameObject> before;  // may be empty
  vt::Ref<vt::GameObject> win;     // may be empty

  void ShowWin();
};

}  // namespace vantrel
