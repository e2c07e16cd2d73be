// Rewarded videos from the bridge through ShowAds and the house video provider: which request's
// action runs, on which thread and when; impressions to analytics; the social SDK start.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "services_scene.h"

namespace vantrel {
namespace {

vt::HouseAdDef QuickVideo() {
  vt::HouseAdDef def;
  def.seconds = 0.0;  // grants its reward as soon as the worker gets to it
  return def;
}

TEST(RewardFlowTest, RewardFromTheWorkerRunsTheActionOnTheMainThreadAtTheNextDrain) {
  test::ServicesScene s(QuickVideo());
  const std::thread::id mainThread = std::this_thread::get_id();
  int runs = 0;
  std::thread::id ranOn;
  s.bridge->ShowReward([&] {
    ++runs;
    ranOn = std::this_thread::get_id();
  });
  s.scene.Frame(1.0f / 60.0f);  // ShowAds asks for the video
  // Wait, without frames, until the worker has granted the reward and handed it to ShowAds (or,
  // when it came while ShowAds was still draining, ShowAds has already passed it to the bridge,
  // which drains before ShowAds in this scene).
  auto arrived = [&] { return s.showAds->ExecuteOnMainThread->Size() + s.bridge->ExecuteOnMainThread->Size() > 0; };
  for (int i = 0; i < 30000 && !arrived(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(arrived());
  EXPECT_EQ(runs, 0);  // nothing runs off the main thread
  // ShowAds and Bridge drain in either order: the action runs in this frame or the next.
  s.scene.Frame(1.0f / 60.0f);
  s.scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, mainThread);
}

TEST(RewardFlowTest, TwoRequestsBeforeTheRewardRunOnlyTheSecondAction) {
  test::ServicesScene s(QuickVideo());
  int first = 0;
  int second = 0;
  // Both requests reach ShowAds' queue before any reward can: whichever video grants the reward
  // (the first, or the second if the first already ended), the latest request's action runs.
  s.bridge->ShowReward([&] { ++first; });
  s.bridge->ShowReward([&] { ++second; });
  ASSERT_TRUE(test::FramesUntil(s.scene, [&] { return first + second > 0; }));
  for (int i = 0; i < 3; ++i) s.scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(first, 0);
  EXPECT_GE(second, 1);
}

TEST(RewardFlowTest, EachRewardRunsItsOwnRequestOnce) {
  test::ServicesScene s(QuickVideo());
  int first = 0;
  int second = 0;
  s.bridge->ShowReward([&] { ++first; });
  ASSERT_TRUE(test::FramesUntil(s.scene, [&] { return first == 1; }));
  s.bridge->ShowReward([&] { ++second; });
  ASSERT_TRUE(test::FramesUntil(s.scene, [&] { return second == 1; }));
  for (int i = 0; i < 3; ++i) s.scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(RewardFlowTest, UnavailableVideoRunsNothing) {
  vt::HouseAdDef def = QuickVideo();
  def.available = false;
  test::ServicesScene s(def);
  int runs = 0;
  s.bridge->ShowReward([&] { ++runs; });
  for (int i = 0; i < 5; ++i) s.scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(s.showAds->ExecuteOnMainThread->Size(), 0u);
  EXPECT_FALSE(s.ads.State().showing);
}

TEST(RewardFlowTest, ClosingEarlyGrantsNothing) {
  vt::HouseAdDef def;
  def.seconds = 600.0;
  test::ServicesScene s(def);
  int runs = 0;
  s.bridge->ShowReward([&] { ++runs; });
  s.scene.Frame(1.0f / 60.0f);
  ASSERT_TRUE(s.ads.State().showing);
  s.showAds->OnHouseAdCloseClick();
  EXPECT_FALSE(s.ads.State().showing);
  for (int i = 0; i < 5; ++i) s.scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(runs, 0);
}

TEST(RewardFlowTest, PauseReachesTheAdService) {
  vt::HouseAdDef def;
  def.seconds = 600.0;
  test::ServicesScene s(def);
  s.bridge->ShowReward([] {});
  s.scene.Frame(1.0f / 60.0f);
  s.showAds->OnApplicationPause(true);
  EXPECT_TRUE(s.ads.State().paused);
  s.showAds->OnApplicationPause(false);
  EXPECT_FALSE(s.ads.State().paused);
}

TEST(RewardFlowTest, ImpressionIsLoggedAsAdImpressionWithItsSixParameters) {
  vt::HouseAdDef def = QuickVideo();
  def.revenue = 0.25;
  test::ServicesScene s(def);
  s.bridge->ShowReward([] {});
  ASSERT_TRUE(test::FramesUntil(s.scene, [&] { return !test::ReadAnalytics(s.data.path()).empty(); }));
  const auto lines = test::ReadAnalytics(s.data.path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("event"), "ad_impression");
  const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"({
    "ad_platform": "vantrel_house", "ad_source": "house", "ad_unit_name": "rewarded_video",
    "ad_format": "house_rewarded", "value": 0.25, "currency": "USD"})");
  EXPECT_EQ(lines[0].at("params").dump(), expected.dump());  // names, values and order
}

TEST(RewardFlowTest, NoImpressionEventsOnceShowAdsIsGone) {
  test::ServicesScene s(QuickVideo());
  s.scene.Destroy(s.showAds->gameObject());
  s.scene.Frame(1.0f / 60.0f);
  std::atomic<int> runs{0};  // written on the provider's worker
  s.ads.ShowRewardedVideo("RewardedVideo", [&](const vt::RewardedVideoReward&) { ++runs; }, {});
  // The reward callback runs after the impression report on the same worker.
  for (int i = 0; i < 30000 && runs == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(runs, 1);
  EXPECT_TRUE(test::EventNames(s.data.path()).empty());
}

TEST(ShowAdsStartTest, InitialisesTheSocialSdkOrReportsActivation) {
  {
    test::ServicesScene s;
    EXPECT_TRUE(s.sdk.IsInitialized());
    EXPECT_EQ(s.sdk.activations(), 0);
  }
  {
    vt::LocalSocialSdk sdk;
    sdk.Init({}, {});
    vt::Scene scene;
    scene.GetOrAddSystem<vt::ServiceSystem>().socialSdk = &sdk;
    scene.CreateObject("Ads").AddComponent<ShowAds>();
    EXPECT_EQ(sdk.activations(), 1);
  }
}

TEST(ShowAdsStartTest, SecondInstanceDestroysItsObjectAndKeepsTheFirst) {
  test::ServicesScene s;
  vt::GameObject& extra = s.scene.CreateObject("MoreAds");
  extra.AddComponent<ShowAds>();
  extra.AddComponent<Bridge>();
  s.scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(s.scene.Find("MoreAds"), nullptr);
  EXPECT_EQ(ShowAds::Instance(s.scene), s.showAds);
  EXPECT_EQ(Bridge::instance.Get(), s.bridge);
  EXPECT_EQ(s.sdk.activations(), 0);  // the duplicate starts nothing
}

}  // namespace
}  // namespace vantrel
