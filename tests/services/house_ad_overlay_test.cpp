// The house rewarded video's overlay (content/prefabs/screens/HouseAd.json) in the real app:
// shown while the video plays, its close button ends the video without reward, hidden after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_app.h"
#include "platform/core/game_object.h"
#include "platform/services/house_ad_provider.h"
#include "platform/services/service_system.h"
#include "platform/services/social_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "services_scene.h"

namespace vantrel {
namespace {

// Runs the real app headless on a minimal scene written to a temp content folder, beside a copy of
// the shipped overlay prefab. Each test calls Start first, because it builds the app and fills the
// house and overlay pointers that the checks read. Two tests then request a video through Bridge,
// step frames by hand and compare the provider's state with the overlay's active flag. The last
// checks only what start-up wired.
constexpr const char* kScene = R"({
  "name": "Main",
  "children": [
    {"name": "Services", "components": [{"Bridge": {}}]},
    {"name": "Canvas", "components": [{"Canvas": {}}, {"RectTransform": {}}],
     "children": [{"prefab": "Prefabs/screens/HouseAd"}]}
  ]
})";

class HouseAdOverlayTest : public ::testing::Test {
 protected:
  void Start(const std::string& seconds) {
    // The folders come first: copy_file does not create missing parents, and the scene file is
    // written into the same tree.
    std::filesystem::create_directories(content.path() / "prefabs" / "screens");
    std::filesystem::copy_file(std::filesystem::path(VANTREL_CONTENT_DIR) / "prefabs" / "screens" / "HouseAd.json",
                               content.path() / "prefabs" / "screens" / "HouseAd.json");
    std::ofstream(content / "main_scene.json") << kScene;
    AppOptions options;
    options.headless = true;
    options.contentDir = content.path().string();
    options.dataDir = data.path().string();
    options.overrides = {{"services.houseAdSeconds", seconds}};
    app = std::make_unique<GameApp>(options);
    ASSERT_TRUE(app->LoadMainScene());
    app->scene().Frame(1.0f / 60.0f);
    house = app->scene().GetOrAddSystem<vt::ServiceSystem>().houseAd;
    ASSERT_NE(house, nullptr);
    overlay = app->scene().Find("Main/Canvas/HouseAd/Overlay");
    ASSERT_NE(overlay, nullptr);
  }

  void Frame() { app->scene().Frame(1.0f / 60.0f); }

  // Members are destroyed in reverse order, so the app goes before both temp folders. The raw
  // pointers below are borrowed from it.
  vt::test::TempDir content;
  vt::test::TempDir data;
  std::unique_ptr<GameApp> app;
  vt::HouseAdProvider* house = nullptr;
  vt::GameObject* overlay = nullptr;
};

TEST_F(HouseAdOverlayTest, ShowsWhileTheVideoPlaysAndHidesAfterTheReward) {
  Start("0.5");
  EXPECT_FALSE(overlay->activeSelf());
  int runs = 0;
  // Latched inside the wait, since the overlay's state while playing can no longer be read once
  // the reward has run.
  bool shownWhilePlaying = false;
  Bridge::instance->ShowReward([&] { ++runs; });
  ASSERT_TRUE(test::FramesUntil(app->scene(), [&] {
    if (house->State().showing && overlay->activeSelf()) shownWhilePlaying = true;
    return runs == 1;
  }));
  EXPECT_TRUE(shownWhilePlaying);
  Frame();
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(HouseAdOverlayTest, FillFollowsProgressAndCloseButtonGrantsNothing) {
  Start("600");
  int runs = 0;
  Bridge::instance->ShowReward([&] { ++runs; });
  Frame();  // ShowAds asks for the video
  Frame();  // and shows the overlay
  ASSERT_TRUE(overlay->activeSelf());
  auto* fill = app->scene().Find("Main/Canvas/HouseAd/Overlay/Bar/Fill")->GetComponent<vt::RectTransform>();
  EXPECT_GE(fill->anchorMax.x, 0.0f);
  // A tenth of 600 s is 60 s, so a slow machine still stays under this bound.
  EXPECT_LT(fill->anchorMax.x, 0.1f);  // a ten-minute video has barely begun

  auto* close = app->scene().Find("Main/Canvas/HouseAd/Overlay/Close")->GetComponent<vt::Button>();
  close->Press();
  EXPECT_FALSE(house->State().showing);
  // Spare frames let a wrongly queued reward reach the action before runs is checked.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(runs, 0);
}

TEST_F(HouseAdOverlayTest, AppStartsTheSocialSdkAndWiresTheLinks) {
  Start("1");
  auto& services = app->scene().GetOrAddSystem<vt::ServiceSystem>();
  ASSERT_NE(services.socialSdk, nullptr);
  EXPECT_TRUE(services.socialSdk->IsInitialized());
  EXPECT_NE(services.browser, nullptr);
  // Compared with the app's own settings, so changing the address does not break the test.
  EXPECT_EQ(services.privacyPolicyUrl, app->serviceSettings().privacyPolicyUrl);
}

}  // namespace
}  // namespace vantrel
