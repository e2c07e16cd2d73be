/*
 * Drains SDL's event queue into the engine's own event list, and passes display-mode requests and
 * queries on to the SDL window behind the render device. Mouse and finger input meet in one lambda
 * inside Poll, which flips y and records whether the pointer is down; keys go through KeyFromSdl
 * first. Two things carry over from one Poll to the next: the pointer's down state, which plain
 * mouse motion repeats, and the id of the finger acting as the pointer.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include "platform/render/detail/device_impl.h"
#include "platform/render/render_device.h"

namespace vt {

namespace {

// The three range tests count on Key listing its letters, digits and function keys in unbroken
// runs in SDL's order: SDLK_c is two past SDLK_a, so it becomes Key::A + 2.
Key KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
    // SDL's keycode ignores Shift, so on layouts with + above = the key arrives as SDLK_EQUALS and
    // has to count as Plus too.
    case SDLK_EQUALS: return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::Minus;
    default: return Key::Unknown;
  }
}

}  // namespace

Window::Window(RenderDevice& device) : device_(device) {}

std::vector<WindowEvent> Window::Poll() {
  std::vector<WindowEvent> out;
  const float h = static_cast<float>(device_.height());
  const float w = static_cast<float>(device_.width());
  // SDL counts y down from the top, so y is flipped against the logical height: with h = 720, a y
  // of 20 becomes 700.
  auto pointer = [&](float x, float y, bool down) {
    WindowEvent e;
    e.kind = WindowEvent::Kind::Pointer;
    e.position = {x, h - y};
    e.down = down;
    pointerDown_ = down;
    out.push_back(e);
  };
  SDL_Event ev;
  while (SDL_PollEvent(&ev) != 0) {
    switch (ev.type) {
      case SDL_QUIT: out.push_back({WindowEvent::Kind::Quit}); break;
      case SDL_WINDOWEVENT: {
        WindowEvent e;
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST: e.kind = WindowEvent::Kind::FocusLost; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: e.kind = WindowEvent::Kind::FocusGained; break;
          case SDL_WINDOWEVENT_MINIMIZED: e.kind = WindowEvent::Kind::Minimized; break;
          case SDL_WINDOWEVENT_RESTORED: e.kind = WindowEvent::Kind::Restored; break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            e.kind = WindowEvent::Kind::Resized;
            e.width = ev.window.data1;
            e.height = ev.window.data2;
            break;
          // Moves on to the next SDL event. A break here would only leave the inner switch and
          // push `e` with its default kind, which is Quit.
          default: continue;
        }
        out.push_back(e);
        break;
      }
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        // Motion does not change the button, so the last recorded state is repeated; a drag
        // therefore stays down.
        pointer(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), pointerDown_);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        if (ev.button.button == SDL_BUTTON_LEFT) {
          pointer(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), down);
        } else if (ev.button.button == SDL_BUTTON_MIDDLE) {
          WindowEvent e;
          e.kind = WindowEvent::Kind::MiddleButton;
          e.down = down;
          out.push_back(e);
        }
        break;
      }
      case SDL_MOUSEWHEEL: {
        WindowEvent e;
        e.kind = WindowEvent::Kind::Wheel;
        // With a flipped (natural) scroll direction SDL reports both axes negated; the sign turns
        // them back.
        float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        e.wheel = {static_cast<float>(ev.wheel.x) * sign, static_cast<float>(ev.wheel.y) * sign};
        out.push_back(e);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The first finger down is the pointer until it lifts; other fingers are ignored.
        if (ev.type == SDL_FINGERDOWN && fingerId_ < 0) fingerId_ = static_cast<long long>(ev.tfinger.fingerId);
        // Drops other fingers' events, and also the motion or lift of a finger that was already
        // down when the pointer finger lifted, since only a FINGERDOWN can claim the role.
        if (static_cast<long long>(ev.tfinger.fingerId) != fingerId_) break;
        bool down = ev.type != SDL_FINGERUP;
        // The renderer reports finger positions as fractions of its logical size.
        pointer(ev.tfinger.x * w, ev.tfinger.y * (h), down);
        // Cleared after the up event is queued, so the release is still reported and the next
        // finger down can take over.
        if (!down) fingerId_ = -1;
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        WindowEvent e;
        e.kind = WindowEvent::Kind::Key;
        e.key = KeyFromSdl(ev.key.keysym.sym);
        e.down = ev.type == SDL_KEYDOWN;
        e.repeat = ev.key.repeat != 0;
        if (e.key != Key::Unknown) out.push_back(e);
        break;
      }
      default: break;
    }
  }
  return out;
}

void Window::SetFullscreen(bool fullscreen) {
  // The desktop variant covers the screen at its current resolution instead of switching the video
  // mode; 0 goes back to a window.
  SDL_SetWindowFullscreen(device_.impl().window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
  // SDL's desktop flag contains the plain fullscreen bit, so a non-zero result covers either kind
  // of fullscreen.
  return (SDL_GetWindowFlags(device_.impl().window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::Size(int& width, int& height) const { SDL_GetWindowSize(device_.impl().window, &width, &height); }

bool Window::minimized() const { return (SDL_GetWindowFlags(device_.impl().window) & SDL_WINDOW_MINIMIZED) != 0; }

}  // namespace vt
