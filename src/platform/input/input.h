// Input: the scene's pointer and keyboard state, fed by the app from window events (or by
// scripts in headless runs) and read by game code every frame.
//
// Feeding: Push* calls queue events; they are applied at the start of the next frame, so a
// "this frame" flag (pressed, released) is seen by everything in exactly one frame. When one
// frame's events would press and release the same button (a click faster than a frame), the
// release waits for the next frame, so no click is ever lost or seen as both at once.
//
// Screen positions are pixels with the origin at the bottom-left corner of the screen and y
// growing upwards (the app flips window coordinates with ScreenFromWindow).
//
// There is one pointer: the left mouse button or a single touch. multiTouchEnabled is kept
// for the game's set-up, but a second touch is never reported either way.
#pragma once

#include <array>
#include <deque>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/scene_system.h"

namespace vt {

class Scene;

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

enum class Key {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Escape, Space, Return, Backspace, Tab, Delete,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Plus, Minus,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count,
};

// "A", "Num1", "Escape", "F5", ... (case-insensitive; "Enter" and "Esc" are accepted too);
// Key::Unknown for anything else.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;     // screen pixels
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input : public SceneSystem {
 public:
  explicit Input(Scene& scene);

  // ---- feeding (app, scripts) ----
  // The pointer moved to `position` (screen pixels) with the left button / touch `down`.
  void PushPointer(Vec2 position, bool down);
  // Another mouse button (Right, Middle) went down or up at the current pointer position.
  void PushButton(MouseButton button, bool down);
  // Wheel movement in notches (y > 0: away from the user).
  void PushWheel(Vec2 delta);
  void PushKey(Key key, bool down);
  // Releases everything held (focus lost): queued like any event.
  void PushReleaseAll();
  // Window coordinates (origin top-left, y down) of a window `height` pixels high to screen
  // coordinates.
  static Vec2 ScreenFromWindow(Vec2 window, float height) { return {window.x, height - window.y}; }

  // ---- reading (game code) ----
  bool GetMouseButtonDown(int button) const;  // pressed in this frame
  bool GetMouseButton(int button) const;      // held (the press frame included)
  bool GetMouseButtonUp(int button) const;    // released in this frame
  bool GetKeyDown(Key key) const;
  bool GetKey(Key key) const;
  bool GetKeyUp(Key key) const;
  bool anyKeyDown() const;                    // a key or button was pressed in this frame

  Vec2 mousePosition() const { return pointer_; }
  Vec2 mousePositionDelta() const { return pointer_ - previousPointer_; }
  // Wheel notches of this frame (x sideways, y away from the user).
  Vec2 mouseScrollDelta() const { return wheel_; }
  // The wheel as a smooth axis: 0.1 per notch, the scale game code expects of a scroll axis.
  float scrollWheelAxis() const { return wheel_.y * 0.1f; }

  // The single pointer as a touch: 1 while it is down (its release frame included), else 0.
  int touchCount() const;
  Touch GetTouch(int index) const;
  bool multiTouchEnabled = false;

  void OnInput() override;

 private:
  enum class EventKind { Pointer, Button, Wheel, Key, ReleaseAll };
  struct Event {
    EventKind kind;
    Vec2 position;
    int code = 0;  // button or key
    bool down = false;
  };
  struct Edge {
    bool held = false;
    bool down = false;  // this frame
    bool up = false;    // this frame
  };
  // Applies e unless it would undo an edge of this frame; false leaves it for the next frame.
  bool Apply(const Event& e);
  static bool SetEdge(Edge& edge, bool down);
  const Edge* KeyEdge(Key key) const;  // null for Unknown

  std::deque<Event> queue_;
  std::array<Edge, 3> buttons_{};
  std::array<Edge, static_cast<size_t>(Key::Count)> keys_{};
  Vec2 pointer_;
  Vec2 previousPointer_;
  Vec2 wheel_;
};

}  // namespace vt
