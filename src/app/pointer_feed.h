// PointerFeed: the one place where the app's pointer, wheel and keys enter a scene. Every
// pointer sample goes both to the game's Input and to the UI's EventSystem, so the two never
// disagree about where the pointer is or whether it is down.
#pragma once

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace vt {
class Scene;
}

namespace vantrel {

class PointerFeed {
 public:
  explicit PointerFeed(vt::Scene& scene) : scene_(scene) {}

  // The pointer is at `screen` (pixels, origin bottom-left, y up) with the button `down`.
  void Pointer(vt::Vec2 screen, bool down);
  void Wheel(vt::Vec2 notches);
  void MiddleButton(bool down);
  void Key(vt::Key key, bool down);
  // Focus lost: everything held is let go.
  void ReleaseAll();

  bool down() const { return down_; }
  vt::Vec2 position() const { return position_; }

 private:
  vt::Scene& scene_;
  bool down_ = false;
  vt::Vec2 position_{};
};

}  // namespace vantrel
