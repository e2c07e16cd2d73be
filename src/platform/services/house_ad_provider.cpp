/*
 * Plays a rewarded video as a plain timer: a show stores the callbacks and schedules Finish on the
 * worker, which grants the reward unless Close or a pause got there first. mutex_ guards the
 * playback state, and callbacks run on the worker with the mutex released. Each schedule, pause
 * and close bumps generation_, so a timer that could not be cancelled in time recognises that it
 * is out of date.
 */
#include "platform/services/house_ad_provider.h"

#include <algorithm>

#include "platform/core/log.h"

namespace vt {

HouseAdProvider::HouseAdProvider(HouseAdDef def) : def_(std::move(def)) {
  // SecondsLeftLocked clamps to 0 ... seconds, and std::clamp needs an upper bound that is not
  // below the lower one.
  def_.seconds = std::max(0.0, def_.seconds);
}

HouseAdProvider::~HouseAdProvider() {
  std::lock_guard lock(mutex_);
  ++generation_;  // a finish task that is about to run finds itself stale
  showing_ = false;
}

bool HouseAdProvider::IsRewardedVideoAvailable() const {
  std::lock_guard lock(mutex_);
  return def_.available && !showing_;
}

void HouseAdProvider::ShowRewardedVideo(std::string placement, RewardCallback onReward, ClosedCallback onClosed) {
  std::unique_lock lock(mutex_);
  if (!def_.available || showing_) {
    const bool busy = showing_;
    lock.unlock();
    Log::Warning(busy ? "house ad: a rewarded video is already showing; request for '" + placement + "' refused"
                      : "house ad: no rewarded video available for '" + placement + "'");
    // A refusal is posted too, so the caller does not get onClosed from inside its own call.
    if (onClosed) worker_.Post([onClosed = std::move(onClosed)] { onClosed(RewardedVideoOutcome::ShowFailed); });
    return;
  }
  showing_ = true;
  paused_ = false;
  placement_ = placement;
  onReward_ = std::move(onReward);
  onClosed_ = std::move(onClosed);
  ScheduleFinishLocked(def_.seconds);

  AdImpressionData impression;
  impression.adNetwork = kAdNetwork;
  impression.adUnit = kAdUnit;
  impression.instanceName = kInstanceName;
  impression.placement = placement;
  impression.revenue = def_.revenue;
  lock.unlock();

  Log::Info("house ad: showing rewarded video for '" + placement + "'");
  // Impression data is reported when the ad is displayed, from the service's thread.
  worker_.Post([this, impression = std::move(impression)] {
    ImpressionCallback listener;
    {
      // Copied under the lock and called outside it: mutex_ is not recursive, so a listener
      // calling back into this object would otherwise deadlock.
      std::lock_guard guard(mutex_);
      listener = impressionListener_;
    }
    if (listener) listener(impression);
  });
}

void HouseAdProvider::SetImpressionListener(ImpressionCallback listener) {
  std::lock_guard lock(mutex_);
  impressionListener_ = std::move(listener);
}

void HouseAdProvider::OnApplicationPause(bool paused) {
  std::lock_guard lock(mutex_);
  if (!showing_ || paused == paused_) {
    paused_ = showing_ && paused;
    return;
  }
  if (paused) {
    // Read before paused_ is set, because SecondsLeftLocked returns the old pausedLeft_ once it
    // is. A 3 s video paused after 1 s stores 2 and resumes with a new 2 s timer.
    pausedLeft_ = SecondsLeftLocked();
    paused_ = true;
    ++generation_;
    worker_.Cancel(finishTask_);
    finishTask_ = 0;
  } else {
    paused_ = false;
    ScheduleFinishLocked(pausedLeft_);
  }
}

HouseAdState HouseAdProvider::State() const {
  std::lock_guard lock(mutex_);
  HouseAdState state;
  state.showing = showing_;
  if (!showing_) return state;
  state.paused = paused_;
  state.placement = placement_;
  state.seconds = def_.seconds;
  state.secondsLeft = SecondsLeftLocked();
  // With 0.75 s left of 3 s this gives 0.75; a zero-length video counts as finished instead of
  // dividing by zero.
  state.progress = def_.seconds > 0.0 ? static_cast<float>(1.0 - state.secondsLeft / def_.seconds) : 1.0f;
  return state;
}

void HouseAdProvider::Close() {
  ClosedCallback onClosed;
  {
    std::lock_guard lock(mutex_);
    if (!showing_) return;
    // Whichever of Close and Finish clears showing_ first takes the callbacks, so the other finds
    // nothing to deliver.
    showing_ = false;
    paused_ = false;
    ++generation_;
    worker_.Cancel(finishTask_);
    finishTask_ = 0;
    onReward_ = nullptr;
    onClosed = std::move(onClosed_);
    onClosed_ = nullptr;
  }
  Log::Info("house ad: rewarded video closed early; no reward");
  if (onClosed) worker_.Post([onClosed = std::move(onClosed)] { onClosed(RewardedVideoOutcome::ClosedEarly); });
}

void HouseAdProvider::SetAvailable(bool available) {
  std::lock_guard lock(mutex_);
  // Affects later shows only; a video already playing runs on.
  def_.available = available;
}

void HouseAdProvider::ScheduleFinishLocked(double seconds) {
  const uint64_t generation = ++generation_;
  endsAt_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  finishTask_ = worker_.PostAfter(seconds, [this, generation] { Finish(generation); });
}

void HouseAdProvider::Finish(uint64_t generation) {
  RewardCallback onReward;
  ClosedCallback onClosed;
  RewardedVideoReward reward;
  {
    std::lock_guard lock(mutex_);
    // Closed, paused or replaced since this timer was set: not ours to finish.
    if (!showing_ || paused_ || generation != generation_) return;
    showing_ = false;
    finishTask_ = 0;
    reward.placement = placement_;
    reward.rewardName = def_.rewardName;
    reward.rewardAmount = def_.rewardAmount;
    onReward = std::move(onReward_);
    onClosed = std::move(onClosed_);
    onReward_ = nullptr;
    onClosed_ = nullptr;
  }
  Log::Info("house ad: rewarded video for '" + reward.placement + "' watched to the end; reward granted");
  // showing_ is already false and the lock is released, so either callback may start the next
  // video. The reward comes before the close.
  if (onReward) onReward(reward);
  if (onClosed) onClosed(RewardedVideoOutcome::Rewarded);
}

double HouseAdProvider::SecondsLeftLocked() const {
  if (paused_) return pausedLeft_;
  const double left = std::chrono::duration<double>(endsAt_ - Clock::now()).count();
  // A timer that runs late leaves endsAt_ in the past; the clamp shows that as 0.
  return std::clamp(left, 0.0, def_.seconds);
}

}  // namespace vt
