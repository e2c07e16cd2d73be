// The house rewarded video: the reward comes from a worker thread once the video has played,
// closing early grants nothing, and the availability setting and busy state refuse a show.
#include "platform/services/house_ad_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "service_test_support.h"

namespace vt {
namespace {

// Plays house videos lasting fractions of a second and checks which callbacks arrive, in what
// order and on which thread. Def builds the settings, and a Watch collects one show's rewards and
// closes in mailboxes that the provider's worker fills and the test waits on. Tests wait for the
// close first and only then count rewards, which works because a reward is delivered before its
// close.
HouseAdDef Def(double seconds, bool available = true) {
  HouseAdDef def;
  def.seconds = seconds;
  def.available = available;
  def.rewardName = "skip";
  def.rewardAmount = 2;
  return def;
}

// The callbacks capture this Watch by pointer, so it has to stay alive until its close has arrived
// or the provider is gone. Using one Watch per show keeps the results of overlapping or successive
// shows apart.
struct Watch {
  test::Mailbox<RewardedVideoReward> rewards;
  test::Mailbox<RewardedVideoOutcome> closes;

  void Show(HouseAdProvider& ads, const std::string& placement) {
    ads.ShowRewardedVideo(
        placement, [this](const RewardedVideoReward& r) { rewards.Put(r); },
        [this](RewardedVideoOutcome o) { closes.Put(o); });
  }
};

TEST(HouseAdProviderTest, RewardArrivesFromAnotherThreadAfterTheVideo) {
  HouseAdProvider ads(Def(0.2));
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  EXPECT_EQ(ads.PlatformName(), "vantrel_house");
  Watch watch;
  watch.Show(ads, "SkipLevel");

  const HouseAdState playing = ads.State();
  EXPECT_TRUE(playing.showing);
  EXPECT_EQ(playing.placement, "SkipLevel");
  EXPECT_DOUBLE_EQ(playing.seconds, 0.2);
  // The countdown is already running, so the time left and the progress can only be checked as
  // ranges.
  EXPECT_GE(playing.secondsLeft, 0.0);
  EXPECT_LE(playing.secondsLeft, 0.2);
  EXPECT_GE(playing.progress, 0.0f);
  EXPECT_LE(playing.progress, 1.0f);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());  // one video at a time

  ASSERT_TRUE(watch.closes.WaitFor(1));
  ASSERT_EQ(watch.rewards.Size(), 1u);  // the reward comes before the close
  EXPECT_EQ(watch.closes.At(0), RewardedVideoOutcome::Rewarded);
  EXPECT_NE(watch.rewards.ThreadOf(0), std::this_thread::get_id());
  EXPECT_EQ(watch.rewards.At(0).placement, "SkipLevel");
  EXPECT_EQ(watch.rewards.At(0).rewardName, "skip");
  EXPECT_EQ(watch.rewards.At(0).rewardAmount, 2);
  // Read straight after the close arrives, with no further wait, so the provider must have left
  // the showing state before it calls back.
  EXPECT_FALSE(ads.State().showing);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST(HouseAdProviderTest, ClosingEarlyGrantsNothing) {
  HouseAdProvider ads(Def(0.15));
  Watch first;
  first.Show(ads, "Hint");
  ads.Close();
  ASSERT_TRUE(first.closes.WaitFor(1));
  EXPECT_EQ(first.closes.At(0), RewardedVideoOutcome::ClosedEarly);
  // Even a close asked for on this thread is reported from another one.
  EXPECT_NE(first.closes.ThreadOf(0), std::this_thread::get_id());
  EXPECT_FALSE(ads.State().showing);

  // A second video of the same length ends after the first one would have: by its reward, a
  // stray reward for the first would have arrived too.
  Watch second;
  second.Show(ads, "Hint");
  ASSERT_TRUE(second.closes.WaitFor(1));
  EXPECT_EQ(second.rewards.Size(), 1u);
  EXPECT_EQ(first.rewards.Size(), 0u);
  EXPECT_EQ(first.closes.Size(), 1u);
  ads.Close();  // nothing showing: nothing happens
}

TEST(HouseAdProviderTest, UnavailableSettingRefusesEveryShow) {
  test::QuietLog quiet;
  HouseAdProvider ads(Def(0.0, false));
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  Watch watch;
  watch.Show(ads, "SkipLevel");
  ASSERT_TRUE(watch.closes.WaitFor(1));
  EXPECT_EQ(watch.closes.At(0), RewardedVideoOutcome::ShowFailed);
  EXPECT_EQ(watch.rewards.Size(), 0u);
  EXPECT_FALSE(ads.State().showing);

  ads.SetAvailable(true);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  // A fresh Watch is needed: the first already holds a close, so WaitFor(1) on it would return at
  // once with the old ShowFailed.
  Watch again;
  again.Show(ads, "SkipLevel");
  ASSERT_TRUE(again.closes.WaitFor(1));
  EXPECT_EQ(again.closes.At(0), RewardedVideoOutcome::Rewarded);
}

TEST(HouseAdProviderTest, ShowWhileShowingFailsAndTheFirstStillRewards) {
  test::QuietLog quiet;
  HouseAdProvider ads(Def(0.1));
  Watch first;
  Watch second;
  first.Show(ads, "SkipLevel");
  second.Show(ads, "Hint");
  // The refusal is awaited first because it does not depend on the first video's 0.1 seconds
  // running out.
  ASSERT_TRUE(second.closes.WaitFor(1));
  EXPECT_EQ(second.closes.At(0), RewardedVideoOutcome::ShowFailed);
  ASSERT_TRUE(first.closes.WaitFor(1));
  EXPECT_EQ(first.closes.At(0), RewardedVideoOutcome::Rewarded);
  EXPECT_EQ(first.rewards.Size(), 1u);
  EXPECT_EQ(second.rewards.Size(), 0u);
}

TEST(HouseAdProviderTest, ImpressionIsReportedFromTheWorkerWhenTheVideoShows) {
  HouseAdDef def = Def(0.0);
  def.revenue = 0.25;
  HouseAdProvider ads(def);
  test::Mailbox<AdImpressionData> impressions;
  ads.SetImpressionListener([&](const AdImpressionData& d) { impressions.Put(d); });
  Watch watch;
  watch.Show(ads, "SkipLevel");
  // The impression gets its own wait, since the test assumes no order between it and the close.
  ASSERT_TRUE(impressions.WaitFor(1));
  const AdImpressionData d = impressions.At(0);
  EXPECT_EQ(d.adNetwork, HouseAdProvider::kAdNetwork);
  EXPECT_EQ(d.adUnit, HouseAdProvider::kAdUnit);
  EXPECT_EQ(d.instanceName, HouseAdProvider::kInstanceName);
  EXPECT_EQ(d.placement, "SkipLevel");
  ASSERT_TRUE(d.revenue.has_value());
  EXPECT_DOUBLE_EQ(*d.revenue, 0.25);
  EXPECT_NE(impressions.ThreadOf(0), std::this_thread::get_id());
  ASSERT_TRUE(watch.closes.WaitFor(1));
  // The listener refers to the local mailbox, which is destroyed before the provider because it
  // was declared later, so it is detached first.
  ads.SetImpressionListener(nullptr);
}

TEST(HouseAdProviderTest, PauseFreezesTheCountdownAndResumeFinishesIt) {
  HouseAdProvider ads(Def(0.2));
  Watch watch;
  watch.Show(ads, "SkipLevel");
  ads.OnApplicationPause(true);
  const HouseAdState paused = ads.State();
  EXPECT_TRUE(paused.showing);
  EXPECT_TRUE(paused.paused);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Exact equality is possible only because the stored time stands still; a running countdown
  // would have lost about 0.03 seconds during the sleep.
  EXPECT_DOUBLE_EQ(ads.State().secondsLeft, paused.secondsLeft);  // frozen, not counting down
  ads.OnApplicationPause(false);
  EXPECT_FALSE(ads.State().paused);
  ASSERT_TRUE(watch.closes.WaitFor(1));
  EXPECT_EQ(watch.closes.At(0), RewardedVideoOutcome::Rewarded);
}

TEST(HouseAdProviderTest, DestroyedWhileShowingCallsNothingBack) {
  // Declared outside the block so that the mailboxes outlive the provider and can still record a
  // callback made during its destruction. The 30-second video cannot finish by itself before the
  // block ends.
  Watch watch;
  {
    HouseAdProvider ads(Def(30.0));
    watch.Show(ads, "SkipLevel");
  }
  EXPECT_EQ(watch.rewards.Size(), 0u);
  EXPECT_EQ(watch.closes.Size(), 0u);
}

}  // namespace
}  // namespace vt
