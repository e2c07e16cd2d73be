// Pose: one picture of a level (before, won, lost) with the sound that goes with it. Showing or
// hiding a pose switches its scene object on or off.
#pragma once

#include "platform/core/component.h"
#include "sound/sound_clip.h"

namespace vantrel {

class Pose : public vt::Component {
 public:
  // ---- template fields ----
  SoundClip sound;  // played when the level ends on this pose; may be empty

  void Show();
  void Hide();
};

}  // namespace vantrel
