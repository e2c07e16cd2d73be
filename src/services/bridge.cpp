#include "services/bridge.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/analytics.h"
#include "platform/services/service_system.h"

namespace vantrel {

vt::Ref<Bridge> Bridge::instance;

void Bridge::ShowReward(Callback action) {
  vt::AdMediation* ads = scene().GetOrAddSystem<vt::ServiceSystem>().adMediation;
  if (ads == nullptr) {
    if (!reportedNoAds) vt::Log::Warning("Bridge: no ad mediation service in this run; rewarded videos are unavailable");
    reportedNoAds = true;
    return;
  }
  onSuccessAction = std::move(action);
  // The reward comes on the service's thread, possibly after this bridge is gone: it holds the
  // queue only weakly and the queued action runs in this bridge's own drain.
  std::weak_ptr<MainThreadQueue> queue = ExecuteOnMainThread;
  Bridge* self = this;
  ads->ShowRewardedVideo(
      std::string(kRewardedPlacement),
      [queue, self](const vt::RewardedVideoReward&) {
        if (auto q = queue.lock()) q->Enqueue([self] { self->onSuccessAction(); });
      },
      {});
}

std::string Bridge::LevelText(int level) {
  return level >= 0 && level < 10 ? "0" + std::to_string(level) : std::to_string(level);
}

void Bridge::SendEventLoadLevel(int level) {
  const std::string text = LevelText(level);
  vt::Log::Info("Load Level " + text);
  QueueAnalyticsLogEvent->Enqueue([this, text] {
    vt::Analytics* analytics = scene().GetOrAddSystem<vt::ServiceSystem>().analytics;
    if (analytics == nullptr) {
      if (!reportedNoAnalytics) vt::Log::Warning("Bridge: no analytics service in this run; level events are not sent");
      reportedNoAnalytics = true;
      return;
    }
    analytics->LogEvent("LevelLoaded_" + text);
    vt::Log::Info("Done SendEventLoadLevel " + text);
  });
}

void Bridge::SendEventCompleteLevel(int level) { vt::Log::Info("Complete " + LevelText(level)); }

void Bridge::SendEventFailLevel(int level) { vt::Log::Info("Fail " + LevelText(level)); }

void Bridge::SendEventWatchHintLevel(int level) { vt::Log::Info("Watch Hint " + LevelText(level)); }

void Bridge::Awake() {
  if (instance && instance != this) {
    isDuplicate = true;
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
}

void Bridge::Update() {
  if (isDuplicate) return;
  ExecuteOnMainThread->Drain();
  QueueAnalyticsLogEvent->Drain();
}

void Bridge::OnDestroy() {
  if (instance == this) instance.Reset();
}

}  // namespace vantrel
