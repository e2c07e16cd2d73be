// Pointer delivery through the event system: clicks on buttons, named handler bindings, presses
// cancelled by drags, and what keeps a button from responding.
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace vt {
namespace {

// Drives a button on a small canvas with fake pointer samples and checks what comes out the other
// side. The fixture builds the scene, and its Sample helper feeds one pointer state to the event
// system and then runs one frame, so a press and its release normally sit in separate frames. The
// event system finds what lies under the pointer and passes the event to a handler there or above,
// and the button then runs its named bindings and its listeners. Both paths append to the
// fixture's clicks list, which therefore shows how often the button fired and in which order.
constexpr float kFrame = 1.0f / 60.0f;

// A screen component whose methods templates bind by name.
class Menu : public Component {
 public:
  std::vector<std::string> calls;
  void OnPlayButtonClick() { calls.push_back("play"); }
};

// Record the pointer events they receive.
class PressRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
 public:
  std::vector<std::string> events;
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
};

class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  std::vector<std::string> events;
  // Sum of the deltas from the drag calls, so a test can tell which part of the movement was
  // delivered.
  Vec2 dragged;
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData& d) override { dragged += d.delta; }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = &RectTransform::Create(scene, "Canvas");
    canvas->gameObject().AddComponent<Canvas>();
    RectTransform& rt = RectTransform::Create(scene, "Play", &canvas->transform());
    rt.sizeDelta = {200.0f, 100.0f};
    // The image gives ray casts something to hit; the button sits on the same object and receives
    // the event from there.
    rt.gameObject().AddComponent<Image>();
    button = &rt.gameObject().AddComponent<Button>();
    button->onClick.AddListener([this] { clicks.push_back("listener"); });
  }
  // One pointer sample per frame, as the app feeds them.
  void Sample(Vec2 p, bool pressed, bool held, bool released) {
    // Feed takes released before held, while Sample takes held before released, so the last two
    // values swap places here.
    EventSystem::Of(scene).Feed({p, pressed, released, held});
    scene.Frame(kFrame);
  }
  void Tap(Vec2 p) {
    // The press sample also counts as held; the release sample in the next frame has both flags
    // off.
    Sample(p, true, true, false);
    Sample(p, false, false, true);
  }

  Scene scene;
  RectTransform* canvas = nullptr;
  Button* button = nullptr;
  std::vector<std::string> clicks;
  // Centre of the 720 x 1280 screen. The 200 x 100 button is centred there and covers x 260 to 460
  // and y 590 to 690, so {5, 5} in the tests below is well outside it.
  const Vec2 kOn{360.0f, 640.0f};
};

TEST_F(ButtonTest, ATapRunsBoundHandlersThenListeners) {
  Menu& menu = scene.CreateObject("UIController").AddComponent<Menu>();
  button->onClick.bindings.push_back({Ref<Object>(menu), "OnPlayButtonClick", "", {}, false});
  // Turns a binding's target and method name into something callable. An empty function means that
  // the name can't be resolved for that target.
  EventSystem::Of(scene).handlerResolver = [&](Object& target, const std::string& method,
                                               const std::string&) -> std::function<void()> {
    auto* m = dynamic_cast<Menu*>(&target);
    if (m == nullptr || method != "OnPlayButtonClick") return {};
    return [m, this] {
      m->OnPlayButtonClick();
      clicks.push_back("bound");
    };
  };
  Tap(kOn);
  EXPECT_EQ(clicks, (std::vector<std::string>{"bound", "listener"}));
  EXPECT_EQ(menu.calls.size(), 1u);
  // The target is gone: its binding is skipped, the listener still runs.
  scene.DestroyImmediate(menu.gameObject());
  // The menu reference dangles from here on, so only the clicks list may be checked after the
  // second tap.
  clicks.clear();
  Tap(kOn);
  EXPECT_EQ(clicks, (std::vector<std::string>{"listener"}));
}

TEST_F(ButtonTest, UnresolvedBindingIsReportedOnce) {
  Menu& menu = scene.CreateObject("UIController").AddComponent<Menu>();
  button->onClick.bindings.push_back({Ref<Object>(menu), "OnMissing", "", {}, false});
  // Has to exist before the first tap, because the single report is expected to cover both taps.
  LogCapture log;
  Tap(kOn);
  Tap(kOn);
  EXPECT_EQ(log.Count("'OnMissing'"), 1);
  // The failed binding doesn't stop the listener, which runs on both taps.
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ButtonTest, ReleasingElsewhereOrDraggingAwayIsNoClick) {
  Sample(kOn, true, true, false);
  Sample({5.0f, 5.0f}, false, false, true);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(button->isPressed());
  // A press and release within one sample still clicks.
  Sample(kOn, true, false, true);
  // The count is one because the press released at {5, 5} added nothing to the list.
  EXPECT_EQ(clicks.size(), 1u);
}

struct Blocker {
  const char* what;
  // A plain function pointer, so the lambdas in the table can't capture; they get what they change
  // as arguments.
  void (*apply)(Button& b, CanvasGroup& g);
  bool refusesCode;  // Press() from code is refused as well (not only the pointer)
};

class BlockedButton : public ButtonTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(BlockedButton, DoesNotRespond) {
  // The group sits on the canvas object, above the button, so the group rows show that its
  // settings reach down to descendants.
  CanvasGroup& group = canvas->gameObject().AddComponent<CanvasGroup>();
  GetParam().apply(*button, group);
  Tap(kOn);
  EXPECT_TRUE(clicks.empty()) << GetParam().what;
  button->Press();
  // Press() skips the pointer, so turning off ray casts alone doesn't stop it: in that row the
  // listener runs, clicks is no longer empty and refusesCode is false.
  EXPECT_EQ(clicks.empty(), GetParam().refusesCode) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, BlockedButton,
    ::testing::Values(
        Blocker{"not interactable", [](Button& b, CanvasGroup&) { b.interactable = false; }, true},
        Blocker{"group not interactable", [](Button&, CanvasGroup& g) { g.interactable = false; }, true},
        Blocker{"faded-out group not interactable",
                [](Button&, CanvasGroup& g) {
                  g.alpha = 0.0f;
                  g.interactable = false;
                },
                true},
        Blocker{"group blocks no ray casts", [](Button&, CanvasGroup& g) { g.blocksRaycasts = false; }, false},
        Blocker{"object inactive", [](Button& b, CanvasGroup&) { b.gameObject().SetActive(false); }, true},
        Blocker{"canvas inactive", [](Button&, CanvasGroup& g) { g.gameObject().SetActive(false); }, true}),
    [](const ::testing::TestParamInfo<Blocker>& i) {
      std::string name = i.param.what;
      for (char& c : name) {
        // Test names may hold only letters, digits and underscores, so "faded-out group not
        // interactable" becomes "faded_out_group_not_interactable".
        if (c == ' ' || c == '-') c = '_';
      }
      return name;
    });

TEST_F(ButtonTest, ColourTintFollowsTheState) {
  Image& image = *button->GetComponent<Image>();
  // The tint is read after a frame has run, here and after the change to interactable below, which
  // comes from code and not from a pointer sample.
  scene.Frame(kFrame);
  EXPECT_EQ(image.tint(), button->colors.normalColor);
  Sample(kOn, true, true, false);
  EXPECT_EQ(image.tint(), button->colors.pressedColor);
  Sample(kOn, false, false, true);
  EXPECT_EQ(image.tint(), button->colors.normalColor);
  button->interactable = false;
  scene.Frame(kFrame);
  EXPECT_EQ(image.tint(), button->colors.disabledColor);
}

TEST_F(ButtonTest, DragPastTheThresholdCancelsTheButtonPressForTheDragHandler) {
  DragRecorder& list = canvas->gameObject().AddComponent<DragRecorder>();  // drag handler above the button
  PressRecorder& onButton = button->gameObject().AddComponent<PressRecorder>();
  Sample(kOn, true, true, false);
  Sample(kOn + Vec2{0.0f, 6.0f}, false, true, false);  // under the threshold: nothing yet
  EXPECT_TRUE(list.events.empty());
  Sample(kOn + Vec2{0.0f, 30.0f}, false, true, false);  // a drag starts
  Sample(kOn + Vec2{0.0f, 50.0f}, false, true, false);
  Sample(kOn + Vec2{0.0f, 50.0f}, false, false, true);
  EXPECT_EQ(onButton.events, (std::vector<std::string>{"down", "up"}));  // no click
  EXPECT_EQ(list.events, (std::vector<std::string>{"begin", "end"}));
  // The sample that starts the drag already delivers its own delta: 30 - 6 = 24, then 50 - 30 =
  // 20, together 44. The first 6 units are lost to the threshold, and the release adds nothing
  // because the pointer hasn't moved.
  EXPECT_NEAR(list.dragged.y, 44.0f, 1e-4f);  // the movement after the start of the drag
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonTest, EventsReachTheNearestHandlerAboveTheHit) {
  // The image on a child without handlers passes the events up to the button's object.
  RectTransform& icon = RectTransform::Create(scene, "Icon", &button->transform());
  icon.sizeDelta = {50.0f, 50.0f};
  icon.gameObject().AddComponent<Image>();
  // The icon is the top-most hit, so the click counted below must have climbed from it to its
  // parent.
  EXPECT_EQ(EventSystem::Of(scene).RaycastAll(kOn).front().gameObject, &icon.gameObject());
  Tap(kOn);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(EventSystem::Of(scene).IsPointerOverGameObject());
  // A move without a press is enough to update what the pointer is over.
  Sample({5.0f, 5.0f}, false, false, false);
  EXPECT_FALSE(EventSystem::Of(scene).IsPointerOverGameObject());
}

}  // namespace
}  // namespace vt
