// FrameLoop: the headless game's frames, one at a time, at the fixed 1/60 s frame time — the
// script's actions due before each frame, then the frame, kept to real time while the script
// waits in real time. The headless runner, the verifier and the level tools all run this loop.
#pragma once

#include "app/script_player.h"

namespace vt {
class Scene;
}

namespace vantrel {

class FrameLoop {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;  // seconds of game time per frame (at time scale 1)

  FrameLoop(vt::Scene& scene, ScriptPlayer& player) : scene_(scene), player_(player) {}

  // Game time the next frame will reach.
  double NextFrameTime() const;
  // Plays the actions due by the next frame and runs it.
  void Step();
  // Game seconds so far.
  double time() const;

 private:
  vt::Scene& scene_;
  ScriptPlayer& player_;
};

}  // namespace vantrel
