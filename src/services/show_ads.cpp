/*
 * Connects the game to the ad, analytics and social services and draws the house video overlay. A
 * reward request passes through ExecuteOnMainThread twice: ShowAd queues the call to the service,
 * and the service's reward callback queues the success event. Both run when Update drains the
 * queue, so neither moves on unless this component is updated. Impressions take another path,
 * going straight from the service's thread to analytics.
 */
#include "services/show_ads.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/analytics.h"
#include "platform/services/house_ad_provider.h"
#include "platform/services/service_system.h"
#include "platform/services/social_sdk.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vantrel {

vt::Ref<ShowAds> ShowAds::instance_;

// Duplicates are skipped because one may still be found in the scene after Awake has marked it. An
// instance claimed here before its own Awake still passes the test there, while any other ShowAds
// that wakes later gives way to it.
ShowAds* ShowAds::Instance(vt::Scene& scene) {
  if (!instance_) {
    for (ShowAds* found : scene.FindObjectsOfType<ShowAds>(true)) {
      if (!found->isDuplicate_) {
        instance_ = found;
        break;
      }
    }
  }
  return instance_.Get();
}

void ShowAds::ShowAd(std::shared_ptr<RewardEvent> successEvent) {
  ExecuteOnMainThread->Enqueue([this, successEvent = std::move(successEvent)] {
    // Stored before the service is looked up, so the latest request replaces the event even when
    // no video can be shown. With requests A and then B, a reward arriving after B was stored
    // invokes B's event, whichever video granted it.
    onSuccessEvent = successEvent;
    vt::AdMediation* ads = scene().GetOrAddSystem<vt::ServiceSystem>().adMediation;
    if (ads == nullptr) {
      // Each request ends here when there is no service, but the warning is logged only once per
      // component.
      if (!reportedNoAds_) vt::Log::Warning("ShowAds: no ad mediation service in this run; rewarded videos are unavailable");
      reportedNoAds_ = true;
      return;
    }
    // The reward comes on the service's thread, possibly after this component is gone: it holds
    // the queue only weakly, and the queued action runs in this component's own drain.
    std::weak_ptr<MainThreadQueue> queue = ExecuteOnMainThread;
    ShowAds* self = this;
    ads->ShowRewardedVideo(
        std::string(kRewardedPlacement),
        [queue, self](const vt::RewardedVideoReward&) {
          if (auto q = queue.lock()) {
            q->Enqueue([self] {
              if (self->onSuccessEvent) self->onSuccessEvent->Invoke();
            });
          }
        },
        {});  // closed early, failed or unavailable: nothing to do, the caller keeps its state
  });
}

void ShowAds::OnApplicationPause(bool paused) {
  if (vt::AdMediation* ads = scene().GetOrAddSystem<vt::ServiceSystem>().adMediation) ads->OnApplicationPause(paused);
}

void ShowAds::OnHouseAdCloseClick() {
  if (vt::HouseAdProvider* house = scene().GetOrAddSystem<vt::ServiceSystem>().houseAd) house->Close();
}

// The social SDK starts only after the duplicate test, so a second ShowAds does not start it
// again.
void ShowAds::Awake() {
  if (instance_ && instance_ != this) {
    isDuplicate_ = true;
    scene().Destroy(gameObject());
    return;
  }
  instance_ = this;
  StartSocialSdk();
}

void ShowAds::StartSocialSdk() {
  vt::SocialSdk* sdk = scene().GetOrAddSystem<vt::ServiceSystem>().socialSdk;
  if (sdk == nullptr) {
    vt::Log::Info("ShowAds: no social SDK in this run");
    return;
  }
  // An SDK that is already initialized, for example by an earlier ShowAds, only needs to be told
  // that the app is active. The callbacks passed to Init below capture nothing, so they may run
  // after this component is gone.
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  sdk->Init([] {}, [](bool gameShown) {
    vt::Log::Info(std::string("ShowAds: social SDK ") + (gameShown ? "shows the game again" : "hides the game"));
  });
}

void ShowAds::Start() {
  if (isDuplicate_) return;
  auto& services = scene().GetOrAddSystem<vt::ServiceSystem>();
  vt::AdMediation* ads = services.adMediation;
  if (ads == nullptr) return;
  // Runs on the service's thread: it touches nothing of the scene, only the analytics service
  // (which outlives the scene) and the platform name copied now.
  vt::Analytics* analytics = services.analytics;
  std::string platform(ads->PlatformName());
  ads->SetImpressionListener([analytics, platform](const vt::AdImpressionData& impression) {
    // An impression without a revenue figure is not reported, since the event's value would have
    // nothing to hold.
    if (analytics == nullptr || !impression.revenue.has_value()) return;
    analytics->LogEvent("ad_impression", {
                                             {"ad_platform", platform},
                                             {"ad_source", impression.adNetwork},
                                             {"ad_unit_name", impression.adUnit},
                                             {"ad_format", impression.instanceName},
                                             {"value", *impression.revenue},
                                             {"currency", "USD"},
                                         });
  });
  // Tells OnDestroy that there is a listener to remove; it stays false when Start found no ad
  // service.
  listensForImpressions_ = true;
}

void ShowAds::Update() {
  if (isDuplicate_) return;
  ExecuteOnMainThread->Drain();
  UpdateHouseAdOverlay();
}

void ShowAds::UpdateHouseAdOverlay() {
  vt::GameObject* overlay = houseAdOverlay.Get();
  if (overlay == nullptr) return;
  vt::HouseAdProvider* house = scene().GetOrAddSystem<vt::ServiceSystem>().houseAd;
  const vt::HouseAdState state = house != nullptr ? house->State() : vt::HouseAdState{};
  // SetActive is called only when the state changes, not every frame.
  if (overlay->activeSelf() != state.showing) overlay->SetActive(state.showing);
  if (!state.showing) return;
  if (vt::RectTransform* fill = houseAdProgress.Get()) {
    // Maps progress onto the span from the fill's left anchor to the parent's right edge. With
    // anchorMin.x at 0.1 and progress 0.5 the result is 0.1 + 0.9 * 0.5 = 0.55. The clamp keeps
    // the bar inside that span.
    fill->anchorMax.x = fill->anchorMin.x + (1.0f - fill->anchorMin.x) * std::clamp(state.progress, 0.0f, 1.0f);
  }
  if (vt::Text* countdown = houseAdCountdown.Get()) {
    // Rounds up, so 4.2 seconds left reads "5 s" and the text does not reach 0 while time remains.
    countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(state.secondsLeft))) + " s";
  }
}

// A duplicate registered no listener and does not hold the instance, so it leaves both alone.
// Otherwise the empty listener replaces the one set in Start.
void ShowAds::OnDestroy() {
  if (isDuplicate_) return;
  if (listensForImpressions_) {
    if (vt::AdMediation* ads = scene().GetOrAddSystem<vt::ServiceSystem>().adMediation) ads->SetImpressionListener({});
  }
  if (instance_ == this) instance_.Reset();
}

}  // namespace vantrel
