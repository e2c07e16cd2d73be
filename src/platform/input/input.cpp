/*
 * Turns queued input events into state that holds for one frame at a time. The Push calls only
 * append to a queue; OnInput clears the last frame's edges and wheel, then hands events to Apply
 * in order, and the first one refused stays at the front for the next frame. SetEdge makes that
 * decision for buttons and keys, and the getters read the result without changing it. Key names
 * are converted through a table that follows the enum.
 */
#include "platform/input/input.h"

#include <cctype>
#include <string>

namespace vt {

namespace {

// Indexed by the numeric value of Key, so the order must follow the enum. The assert below
// compares the counts only and would not notice two swapped names.
constexpr std::string_view kKeyNames[] = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Escape", "Space", "Return", "Backspace", "Tab", "Delete",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Plus", "Minus",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count), "one name per key");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  if (SameIgnoringCase(name, "Enter")) return Key::Return;
  if (SameIgnoringCase(name, "Esc")) return Key::Escape;
  // A bare digit means the number row: "7" gives Num0 + 7, which is Num7 as long as the enum keeps
  // the ten in sequence.
  if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) {
    return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
  }
  for (size_t i = 1; i < std::size(kKeyNames); ++i) {
    if (SameIgnoringCase(name, kKeyNames[i])) return static_cast<Key>(i);
  }
  return Key::Unknown;
}

std::string_view KeyName(Key key) {
  auto i = static_cast<size_t>(key);
  return i < std::size(kKeyNames) ? kKeyNames[i] : kKeyNames[0];
}

Input::Input(Scene& /*scene*/) {}

void Input::PushPointer(Vec2 position, bool down) { queue_.push_back({EventKind::Pointer, position, 0, down}); }

void Input::PushButton(MouseButton button, bool down) {
  queue_.push_back({EventKind::Button, {}, static_cast<int>(button), down});
}

void Input::PushWheel(Vec2 delta) { queue_.push_back({EventKind::Wheel, delta, 0, false}); }

void Input::PushKey(Key key, bool down) {
  // Apply indexes keys_ with the code unchecked, and Count is one past its last entry.
  if (key == Key::Unknown || key == Key::Count) return;
  queue_.push_back({EventKind::Key, {}, static_cast<int>(key), down});
}

void Input::PushReleaseAll() { queue_.push_back({EventKind::ReleaseAll, {}, 0, false}); }

// Returns false when the change must wait for the next frame. Down and up are thus never both set:
// a press followed by a release in one frame leaves held and down set, and the release stays
// queued until OnInput has cleared down. A repeat of the current state counts as done.
bool Input::SetEdge(Edge& edge, bool down) {
  if (down == edge.held) return true;
  if (down) {
    if (edge.up) return false;  // released in this frame already: press again next frame
    edge.held = true;
    edge.down = true;
  } else {
    if (edge.down) return false;  // pressed in this frame: let it be held for one frame first
    edge.held = false;
    edge.up = true;
  }
  return true;
}

bool Input::Apply(const Event& e) {
  switch (e.kind) {
    case EventKind::Pointer:
      // The button goes first: if its edge has to wait, the position must not move either, as the
      // whole event is applied again next frame.
      if (!SetEdge(buttons_[0], e.down)) return false;
      pointer_ = e.position;
      return true;
    case EventKind::Button:
      // Reported as done, since a refused event would stay at the front and block the queue.
      if (e.code < 0 || e.code >= static_cast<int>(buttons_.size())) return true;
      return SetEdge(buttons_[static_cast<size_t>(e.code)], e.down);
    case EventKind::Wheel:
      wheel_ += e.position;
      return true;
    case EventKind::Key:
      return SetEdge(keys_[static_cast<size_t>(e.code)], e.down);
    case EventKind::ReleaseAll: {
      // Checked before anything is released, so the event takes effect for everything or for
      // nothing.
      for (const Edge& b : buttons_) {
        if (b.held && b.down) return false;
      }
      for (const Edge& k : keys_) {
        if (k.held && k.down) return false;
      }
      for (Edge& b : buttons_) SetEdge(b, false);
      for (Edge& k : keys_) SetEdge(k, false);
      return true;
    }
  }
  return true;
}

void Input::OnInput() {
  for (Edge& b : buttons_) b.down = b.up = false;
  for (Edge& k : keys_) k.down = k.up = false;
  wheel_ = {};
  // Taken before the events run, so the delta covers all movement applied in this frame.
  previousPointer_ = pointer_;
  // In order, up to the first event that must wait for the next frame.
  while (!queue_.empty() && Apply(queue_.front())) queue_.pop_front();
}

bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < 3 && buttons_[static_cast<size_t>(button)].down;
}
bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < 3 && buttons_[static_cast<size_t>(button)].held;
}
bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < 3 && buttons_[static_cast<size_t>(button)].up;
}
const Input::Edge* Input::KeyEdge(Key key) const {
  auto i = static_cast<size_t>(key);
  return key == Key::Unknown || i >= keys_.size() ? nullptr : &keys_[i];
}
bool Input::GetKeyDown(Key key) const {
  const Edge* e = KeyEdge(key);
  return e != nullptr && e->down;
}
bool Input::GetKey(Key key) const {
  const Edge* e = KeyEdge(key);
  return e != nullptr && e->held;
}
bool Input::GetKeyUp(Key key) const {
  const Edge* e = KeyEdge(key);
  return e != nullptr && e->up;
}

bool Input::anyKeyDown() const {
  for (const Edge& b : buttons_) {
    if (b.down) return true;
  }
  for (const Edge& k : keys_) {
    if (k.down) return true;
  }
  return false;
}

// The release frame counts too, otherwise GetTouch could not report Ended.
int Input::touchCount() const { return buttons_[0].held || buttons_[0].up ? 1 : 0; }

Touch Input::GetTouch(int index) const {
  Touch t;
  if (index != 0 || touchCount() == 0) return t;
  t.position = pointer_;
  t.deltaPosition = pointer_ - previousPointer_;
  if (buttons_[0].down) {
    t.phase = TouchPhase::Began;
  } else if (buttons_[0].up) {
    t.phase = TouchPhase::Ended;
  } else {
    t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
  }
  return t;
}

}  // namespace vt
