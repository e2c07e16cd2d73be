// The ad-mediation service as the game sees it: rewarded videos, impression data for analytics
// and the app's pause notification. Callbacks come from the service's own thread, never the
// caller's: game code only enqueues from them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct RewardedVideoReward {
  std::string placement;   // the placement the video was shown for
  std::string rewardName;  // what the placement grants ("reward")
  int rewardAmount = 1;
};

// How a rewarded video ended, reported once per ShowRewardedVideo call.
enum class RewardedVideoOutcome {
  Rewarded,     // watched to the end; the reward callback ran first
  ClosedEarly,  // closed before the end; nothing granted
  ShowFailed,   // no video was available, or another one was already showing
};

// One shown ad, for the "ad_impression" analytics event. Its parameters come from here and
// from the service: "ad_platform" = AdMediation::PlatformName(), "ad_source" = adNetwork,
// "ad_unit_name" = adUnit, "ad_format" = instanceName, "value" = revenue, "currency" = "USD".
struct AdImpressionData {
  std::string adNetwork;           // the network that filled the ad
  std::string adUnit;              // the ad unit ("rewarded_video")
  std::string instanceName;        // the network's instance that served it
  std::string placement;           // the placement it was shown for
  std::optional<double> revenue;   // in US dollars; absent when the network does not tell
};

class AdMediation {
 public:
  using RewardCallback = std::function<void(const RewardedVideoReward&)>;
  using ClosedCallback = std::function<void(RewardedVideoOutcome)>;
  using ImpressionCallback = std::function<void(const AdImpressionData&)>;

  virtual ~AdMediation() = default;

  // The mediation service's name, a constant (sent as "ad_platform").
  virtual std::string_view PlatformName() const = 0;

  virtual bool IsRewardedVideoAvailable() const = 0;

  // Shows a rewarded video for `placement`. `onReward` (only when the reward is granted) and
  // then `onClosed` (always, exactly once) run on the service's worker thread. Either may be empty.
  virtual void ShowRewardedVideo(std::string placement, RewardCallback onReward, ClosedCallback onClosed) = 0;

  // One listener for impression data (replaces the previous one; empty removes it). Called on
  // the service's worker thread when an ad is displayed.
  virtual void SetImpressionListener(ImpressionCallback listener) = 0;

  // The app went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace vt
