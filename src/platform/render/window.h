// Window: the events and the display mode of a RenderDevice's window, translated into engine
// terms so the app never sees the windowing library. Pointer positions are in the device's
// logical pixels with the origin at the bottom-left, y up. A touch is the pointer too; the
// mouse events the system makes up from touches are dropped, so nothing arrives twice.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace vt {

class RenderDevice;

struct WindowEvent {
  enum class Kind {
    Quit,
    Pointer,        // position and down (left button or the first finger)
    MiddleButton,   // down
    Wheel,          // wheel notches
    Key,            // key and down
    FocusLost,
    FocusGained,
    Minimized,
    Restored,
    Resized,        // size: the window's new size in window units
  };
  Kind kind = Kind::Quit;
  Vec2 position{};
  bool down = false;
  Vec2 wheel{};
  Key key = Key::Unknown;
  bool repeat = false;  // a key held down repeating
  int width = 0;
  int height = 0;
};

class Window {
 public:
  // `device` must be a window device (not headless) and outlive this.
  explicit Window(RenderDevice& device);

  // Everything that happened since the last call, in order.
  std::vector<WindowEvent> Poll();

  void SetFullscreen(bool fullscreen);
  bool fullscreen() const;
  // The window's size in window units (what to remember for the next start).
  void Size(int& width, int& height) const;
  bool minimized() const;

 private:
  RenderDevice& device_;
  bool pointerDown_ = false;
  long long fingerId_ = -1;  // the finger that is the pointer, -1 when none
};

}  // namespace vt
