// BowstringLevel44: the bowstring of level 44: `ShowWin()` plays its clip and swaps its look from
// `before` to `win` when the arrow is shot.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vt {
class GameObject;
}

namespace vantrel {

class BowstringLevel44 : public vt::Component {
 public:
  // ---- template fields ----
  SoundClip audioClip;
  vt::Ref<vt::GameObject> before;  // may be empty
  vt::Ref<vt::GameObject> win;     // may be empty

  void ShowWin();
};

}  // namespace vantrel
