/*
 * Turns pointer samples into press, hold and release events by comparing each with the one before,
 * and passes wheel, button and key input on to the scene's Input.
 */
#include "app/pointer_feed.h"

#include "platform/core/scene.h"
#include "platform/ui/event_system.h"

namespace vantrel {

void PointerFeed::Pointer(vt::Vec2 screen, bool down) {
  vt::PointerEvent e;
  e.position = screen;
  // Edges need the previous state, so they are worked out before `down_` is overwritten.
  e.pressed = down && !down_;
  e.released = !down && down_;
  e.held = down;
  bool moved = !(screen == position_);
  position_ = screen;
  bool changed = down != down_;
  down_ = down;
  if (!changed && !moved) return;
  scene_.GetOrAddSystem<vt::Input>().PushPointer(screen, down);
  vt::EventSystem::Of(scene_).Feed(e);
}

void PointerFeed::Wheel(vt::Vec2 notches) { scene_.GetOrAddSystem<vt::Input>().PushWheel(notches); }

void PointerFeed::MiddleButton(bool down) {
  scene_.GetOrAddSystem<vt::Input>().PushButton(vt::MouseButton::Middle, down);
}

void PointerFeed::Key(vt::Key key, bool down) { scene_.GetOrAddSystem<vt::Input>().PushKey(key, down); }

void PointerFeed::ReleaseAll() {
  // Goes through Pointer so that the UI also sees the release, at the last position.
  if (down_) Pointer(position_, false);
  scene_.GetOrAddSystem<vt::Input>().PushReleaseAll();
}

}  // namespace vantrel
