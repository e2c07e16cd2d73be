// A UI button pressed by a play script through the headless game invokes its handler once.
#include <gtest/gtest.h>

#include <fstream>

#include "app/game_app.h"
#include "app/play_script.h"
#include "app/pointer_feed.h"
#include "app/script_player.h"
#include "platform/render/render_system.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

// Plays a script against a small scene in a headless game and counts how often the pointer reaches
// a button's handler. The scene text binds the button to a counting component by type and method
// name, and both names are registered before the scene loads. The parsed script goes to a player
// that works through a pointer feed, and player and scene advance together frame by frame. The
// count left on the component is what the tests compare.
class ClickCounter : public vt::Component {
 public:
  int clicks = 0;
  void OnCount() { ++clicks; }
};

// Cover is anchored to the whole canvas and listed after Play, but starts inactive, so the button
// is exposed unless a test activates it.
constexpr const char* kScene = R"({
  "name": "Main",
  "children": [
    {"name": "Camera", "tag": "MainCamera", "components": [{"Camera": {"orthographicSize": 6.4}}]},
    {"name": "Counter", "id": "counter", "components": [{"ClickCounter": {}}]},
    {"name": "Canvas", "components": [{"Canvas": {}}, {"CanvasScaler": {"matchWidthOrHeight": 0.5}},
                                      {"RectTransform": {}}],
     "children": [
       {"name": "Play", "components": [
         {"RectTransform": {"sizeDelta": [200, 100]}},
         {"Image": {"color": "#2ec4a0"}},
         {"Button": {"onClick": [{"target": "#counter", "component": "ClickCounter", "methodName": "OnCount"}]}}
       ]},
       {"name": "Cover", "active": false,
        "components": [{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}, {"Image": {}}]}
     ]}
  ]
})";

struct Run {
  // Stays -1 when the scene does not load or the script is refused, so a failed setup matches
  // neither an expected 1 nor an expected 0.
  int clicks = -1;
};

Run PlayClickScript(const std::string& scriptText, bool coverButton) {
  vt::test::TempDir content;
  vt::test::TempDir data;
  {
    // The temporary stream closes at the end of this statement, so the scene is fully written
    // before the app reads it.
    std::ofstream(content / "main_scene.json") << kScene;
  }
  AppOptions options;
  options.headless = true;
  options.contentDir = content.path().string();
  options.dataDir = data.path().string();
  GameApp app(options);
  app.registry().Register<ClickCounter>("ClickCounter");
  app.registry().handlers().Add<ClickCounter>("OnCount", &ClickCounter::OnCount);
  if (!app.LoadMainScene()) return {};
  if (coverButton) app.scene().Find("Main/Canvas/Cover")->SetActive(true);
  auto script = ParsePlayScript(scriptText, "test script");
  if (!script) return {};
  PointerFeed feed(app.scene());
  ScriptPlayer player(app.scene(), feed, std::move(*script));
  // 120 frames of 1/60 s give two game seconds, well past the latest scripted action at 0.5 s.
  for (int i = 0; i < 120; ++i) {
    // The player gets the time the coming frame leads to, so input due by then is handled before
    // the scene steps.
    player.BeforeFrame(app.scene().time().time + 1.0 / 60.0);
    app.scene().Frame(1.0f / 60.0f);
  }
  Run run;
  run.clicks = app.scene().Find("Main/Counter")->GetComponent<ClickCounter>()->clicks;
  return run;
}

TEST(HeadlessClickTest, ScriptedClickInvokesTheBoundHandlerOnce) {
  EXPECT_EQ(PlayClickScript(R"([{"t": 0.5, "action": "click", "path": "Main/Canvas/Play"}])", false).clicks, 1);
}

TEST(HeadlessClickTest, PressAndReleaseOnTheButtonInScreenPixelsClicksToo) {
  // The button sits at the centre of a 720 x 1280 screen.
  EXPECT_EQ(PlayClickScript(R"([{"t": 0.2, "action": "press", "x": 360, "y": 640, "space": "screen"},
                                {"t": 0.4, "action": "release"}])",
                            false)
                .clicks,
            1);
}

TEST(HeadlessClickTest, AnElementCoveringTheButtonTakesTheClick) {
  EXPECT_EQ(PlayClickScript(R"([{"t": 0.5, "action": "click", "path": "Main/Canvas/Play"}])", true).clicks, 0);
}

}  // namespace
}  // namespace vantrel
