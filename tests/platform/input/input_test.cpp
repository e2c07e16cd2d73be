// Input: fed events reach game code at the start of the next frame, and every "this frame"
// flag lasts exactly one frame, as seen from a component's Update.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What a component saw in each frame's Update: pressed, held, released.
struct Seen {
  bool down;
  bool held;
  bool up;
  // Lets whole sequences of frames be compared with one EXPECT_EQ.
  bool operator==(const Seen&) const = default;
};

// Makes a failed comparison readable: a pressed frame prints as DH- and a released one as --U.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << (s.down ? "D" : "-") << (s.held ? "H" : "-") << (s.up ? "U" : "-");
}

class Watcher : public Component {
 public:
  // Set by each test to choose which control is watched. While it is empty, Update records
  // nothing, so the frame run by the fixture's constructor adds no entry.
  std::function<Seen(const Input&)> read;
  std::vector<Seen> frames;
  std::vector<Vec2> positions;
  void Update() override {
    if (!read) return;
    const Input& input = scene().GetOrAddSystem<Input>();
    frames.push_back(read(input));
    // Recorded together with the flags, so the same index in both lists means the same frame.
    positions.push_back(input.mousePosition());
  }
};

// The scene comes first because the input system and the watcher are references obtained from it
// during initialization.
struct Fixture {
  Scene scene;
  Input& input = scene.GetOrAddSystem<Input>();
  Watcher& watcher = scene.CreateObject("Watcher").AddComponent<Watcher>();
  Fixture() { scene.Frame(kFrame); }  // the watcher's Start; frames are recorded from here on
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
  }
};

constexpr Seen kIdle{false, false, false};
// The frame of a press already counts as held, whereas the frame of a release no longer does.
constexpr Seen kPressed{true, true, false};
constexpr Seen kHeld{false, true, false};
constexpr Seen kReleased{false, false, true};

// One button-like input: how to press or release it, and how to read it.
struct ControlCase {
  const char* name;
  // The second argument is true for a press and false for a release.
  std::function<void(Input&, bool)> push;
  std::function<Seen(const Input&)> read;
};

class InputEdgeTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(InputEdgeTest, PressAndReleaseFlagsLastExactlyOneFrame) {
  const ControlCase& c = GetParam();
  Fixture f;
  f.watcher.read = c.read;
  c.push(f.input, true);
  // Pushing only queues the event; the readable state changes when the next frame begins.
  EXPECT_EQ(c.read(f.input), kIdle);  // not before the next frame
  f.Run(3);
  c.push(f.input, false);
  f.Run(2);
  // The first three entries are from the run after the press, the last two from the run after the
  // release.
  EXPECT_EQ(f.watcher.frames, (std::vector<Seen>{kPressed, kHeld, kHeld, kReleased, kIdle}));
}

TEST_P(InputEdgeTest, AClickWithinOneFrameIsSeenAsPressThenRelease) {
  const ControlCase& c = GetParam();
  Fixture f;
  f.watcher.read = c.read;
  c.push(f.input, true);
  c.push(f.input, false);
  c.push(f.input, true);  // a double click between two frames
  c.push(f.input, false);
  f.Run(5);
  // Only one change of a button is applied per frame, so the four queued events spread over four
  // frames and none is lost. The fifth frame is idle.
  EXPECT_EQ(f.watcher.frames, (std::vector<Seen>{kPressed, kReleased, kPressed, kReleased, kIdle}));
}

// Both edge tests run for each control, so the pointer, a plain button and a key must follow the
// same timing. The last argument names the test instances after the control.
INSTANTIATE_TEST_SUITE_P(
    Controls, InputEdgeTest,
    ::testing::Values(
        ControlCase{"Pointer", [](Input& in, bool down) { in.PushPointer({10.0f, 20.0f}, down); },
                    [](const Input& in) {
                      // Pointer events drive button 0.
                      return Seen{in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0)};
                    }},
        ControlCase{"MiddleButton", [](Input& in, bool down) { in.PushButton(MouseButton::Middle, down); },
                    [](const Input& in) {
                      // Index 2 is the number under which the middle button is read.
                      return Seen{in.GetMouseButtonDown(2), in.GetMouseButton(2), in.GetMouseButtonUp(2)};
                    }},
        ControlCase{"Key", [](Input& in, bool down) { in.PushKey(Key::Escape, down); },
                    [](const Input& in) {
                      return Seen{in.GetKeyDown(Key::Escape), in.GetKey(Key::Escape), in.GetKeyUp(Key::Escape)};
                    }}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

TEST(InputTest, PointerPositionFollowsTheLatestEventOfTheFrame) {
  Fixture f;
  f.watcher.read = [](const Input& in) { return Seen{in.GetMouseButtonDown(0), in.GetMouseButton(0), false}; };
  f.input.PushPointer({1.0f, 1.0f}, false);
  f.input.PushPointer({5.0f, 6.0f}, true);
  f.Run(1);
  f.input.PushPointer({7.0f, 6.0f}, true);
  // The button stays down in both events, so they are plain moves that share one frame, and the
  // later position wins.
  f.input.PushPointer({9.0f, 2.0f}, true);
  f.Run(1);
  EXPECT_EQ(f.watcher.positions, (std::vector<Vec2>{{5.0f, 6.0f}, {9.0f, 2.0f}}));
  // Measured from the position of the previous frame, not of the previous event: (9 - 5, 2 - 6)
  // gives (4, -4).
  EXPECT_EQ(f.input.mousePositionDelta(), Vec2(4.0f, -4.0f));
  // Events that wait for a later frame bring their positions with them.
  f.input.PushPointer({20.0f, 20.0f}, false);
  // The button was still held, so these three events are a release, a press and a release. Each
  // needs its own frame, and the position of a waiting event must not show early.
  f.input.PushPointer({30.0f, 30.0f}, true);
  f.input.PushPointer({40.0f, 40.0f}, false);
  f.Run(3);
  EXPECT_EQ(f.watcher.positions,
            (std::vector<Vec2>{{5.0f, 6.0f}, {9.0f, 2.0f}, {20.0f, 20.0f}, {30.0f, 30.0f}, {40.0f, 40.0f}}));
}

TEST(InputTest, WheelMovementCountsForOneFrame) {
  Fixture f;
  f.watcher.read = [](const Input&) { return kIdle; };
  f.input.PushWheel({0.0f, 1.0f});
  f.input.PushWheel({0.0f, 2.0f});
  f.Run(1);
  // Wheel events within one frame add up, 1 + 2 = 3, and the axis reads a tenth of that, 0.3.
  EXPECT_EQ(f.input.mouseScrollDelta(), Vec2(0.0f, 3.0f));
  EXPECT_NEAR(f.input.scrollWheelAxis(), 0.3f, 1e-6f);
  f.Run(1);
  // A frame without wheel events goes back to zero rather than keeping the last movement.
  EXPECT_EQ(f.input.mouseScrollDelta(), Vec2());
}

TEST(InputTest, TheSinglePointerIsTheOnlyTouch) {
  Fixture f;
  f.watcher.read = [](const Input&) { return kIdle; };
  f.input.multiTouchEnabled = true;  // the desktop has one pointer whatever the game asks for
  // The pointer alone is no touch; one exists only from a press on.
  EXPECT_EQ(f.input.touchCount(), 0);
  f.input.PushPointer({3.0f, 4.0f}, true);
  f.Run(1);
  ASSERT_EQ(f.input.touchCount(), 1);
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(f.input.GetTouch(0).position, Vec2(3.0f, 4.0f));
  f.Run(1);
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Stationary);
  // This event moves and releases at once; the phase must be Ended, not a movement.
  f.input.PushPointer({8.0f, 4.0f}, false);
  f.Run(1);
  // The touch is still listed in the frame of its release, so game code can see the Ended phase.
  // It is gone one frame later.
  ASSERT_EQ(f.input.touchCount(), 1);
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Ended);
  f.Run(1);
  EXPECT_EQ(f.input.touchCount(), 0);
}

TEST(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
  Fixture f;
  f.watcher.read = [](const Input&) { return kIdle; };
  f.input.PushPointer({0.0f, 0.0f}, true);
  f.input.PushKey(Key::Space, true);
  // The second frame gets past the press itself, so the release is tested on controls that are
  // simply held.
  f.Run(2);
  f.input.PushReleaseAll();  // the window lost focus
  f.Run(1);
  // The forced release must look like an ordinary one, with the up flags set for pointer and key
  // alike, so code waiting for a release is not left hanging.
  EXPECT_TRUE(f.input.GetMouseButtonUp(0));
  EXPECT_TRUE(f.input.GetKeyUp(Key::Space));
  EXPECT_FALSE(f.input.GetKey(Key::Space));
}

TEST(InputTest, KeyNamesReadBack) {
  // Runs up to Key::Count, so a key added before it is checked too; each name must lead back to
  // its own key. The value 0 is left out.
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    Key key = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  // Names are also accepted in lower case, by an alias such as Enter for Return, and as a bare
  // digit; a name that matches nothing gives Unknown.
  EXPECT_EQ(KeyFromName("escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("Enter"), Key::Return);
  EXPECT_EQ(KeyFromName("7"), Key::Num7);
  EXPECT_EQ(KeyFromName("Hyper"), Key::Unknown);
}

TEST(InputTest, WindowCoordinatesAreFlippedToScreenCoordinates) {
  // Window y grows downward and screen y upward, so y becomes the height minus y: 0 turns into
  // 1280 and 1280 into 0, while x stays as it is.
  EXPECT_EQ(Input::ScreenFromWindow({10.0f, 0.0f}, 1280.0f), Vec2(10.0f, 1280.0f));
  EXPECT_EQ(Input::ScreenFromWindow({10.0f, 1280.0f}, 1280.0f), Vec2(10.0f, 0.0f));
}

}  // namespace
}  // namespace vt
