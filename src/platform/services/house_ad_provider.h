// The desktop's ad mediation: a house rewarded video that "plays" for a set number of seconds and
// then grants its reward from a worker thread, as network SDKs do. A UI overlay draws it from
// State() and offers Close().
#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include "platform/services/ad_mediation.h"
#include "platform/services/service_worker.h"

namespace vt {

struct HouseAdDef {
  double seconds = 3.0;   // how long the house video plays, wall-clock seconds, >= 0
  bool available = true;  // false: no video is ever available (IsRewardedVideoAvailable is false)
  std::string rewardName = "reward";
  int rewardAmount = 1;
  double revenue = 0.0;   // reported with each impression, US dollars (our own ad earns nothing)
};

// What the overlay needs to draw the video that is playing.
struct HouseAdState {
  bool showing = false;
  bool paused = false;       // the app is in the background; the countdown is frozen
  std::string placement;
  double seconds = 0.0;      // full length of this video, seconds
  double secondsLeft = 0.0;  // until the reward, seconds, 0 ... seconds
  float progress = 0.0f;     // 0 at the start ... 1 at the end
};

class HouseAdProvider final : public AdMediation {
 public:
  static constexpr std::string_view kPlatformName = "vantrel_house";
  static constexpr std::string_view kAdNetwork = "house";
  static constexpr std::string_view kAdUnit = "rewarded_video";
  static constexpr std::string_view kInstanceName = "house_rewarded";

  explicit HouseAdProvider(HouseAdDef def = {});
  // A video still playing ends without reward and without callbacks.
  ~HouseAdProvider() override;

  std::string_view PlatformName() const override { return kPlatformName; }
  bool IsRewardedVideoAvailable() const override;  // available and nothing showing
  void ShowRewardedVideo(std::string placement, RewardCallback onReward, ClosedCallback onClosed) override;
  void SetImpressionListener(ImpressionCallback listener) override;
  void OnApplicationPause(bool paused) override;

  // Any thread.
  HouseAdState State() const;
  // Closes the video before its end: nothing is granted; onClosed(ClosedEarly) follows on the
  // worker thread. Does nothing when no video is showing.
  void Close();
  void SetAvailable(bool available);

 private:
  using Clock = std::chrono::steady_clock;

  void ScheduleFinishLocked(double seconds);
  void Finish(uint64_t generation);
  double SecondsLeftLocked() const;

  mutable std::mutex mutex_;
  HouseAdDef def_;
  ImpressionCallback impressionListener_;

  bool showing_ = false;
  bool paused_ = false;
  std::string placement_;
  RewardCallback onReward_;
  ClosedCallback onClosed_;
  Clock::time_point endsAt_{};  // while playing
  double pausedLeft_ = 0.0;     // while paused, seconds
  uint64_t generation_ = 0;     // bumped by each show, close, pause and resume: stale timers do nothing
  ServiceWorker::TaskId finishTask_ = 0;

  ServiceWorker worker_{"vt-house-ad"};  // last: stopped first, before the state it touches goes
};

}  // namespace vt
