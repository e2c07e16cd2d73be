// ShowAds: drives the ad-mediation service for the game: shows rewarded videos and turns their
// reward into the success event of the latest request, reports each ad impression as an
// "ad_impression" analytics event, and starts the social SDK. The service's callbacks arrive on
// its own thread and only enqueue on ExecuteOnMainThread, drained every frame. On the desktop it
// also draws the house rewarded video as a full-screen overlay while the video plays.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "services/main_thread_queue.h"
#include "services/reward_event.h"

namespace vt {
class GameObject;
class RectTransform;
class Scene;
class Text;
}  // namespace vt

namespace vantrel {

class ShowAds : public vt::Component {
 public:
  // Placement name the rewarded videos are shown for.
  static constexpr std::string_view kRewardedPlacement = "RewardedVideo";

  // The single instance: the one that woke first, else the first ShowAds found in `scene`
  // (which then becomes the instance); null when the scene has none.
  static ShowAds* Instance(vt::Scene& scene);

  // ---- template fields (the house video overlay; all optional) ----
  vt::Ref<vt::GameObject> houseAdOverlay;    // shown while the house video plays, hidden otherwise
  vt::Ref<vt::RectTransform> houseAdProgress;  // its fill: anchorMax.x follows the progress 0 ... 1
  vt::Ref<vt::Text> houseAdCountdown;        // "Reward in N s"

  // ---- runtime state ----
  // Work for the main thread (reward callbacks of the service); drained every frame.
  std::shared_ptr<MainThreadQueue> ExecuteOnMainThread = std::make_shared<MainThreadQueue>();
  // The success event of the rewarded video requested last; replaced by each request, never
  // cleared. Main thread only.
  std::shared_ptr<RewardEvent> onSuccessEvent;

  // Requests a rewarded video (on the main thread, at the next drain); when a video grants its
  // reward, the latest request's event is invoked on the main thread.
  void ShowAd(std::shared_ptr<RewardEvent> successEvent);

  // The app went to the background (true) or came back (false).
  void OnApplicationPause(bool paused);

  // Close button of the house video overlay: ends the video early, granting nothing.
  void OnHouseAdCloseClick();

  // ---- lifecycle ----
  // Takes the single instance (a second one destroys its own object) and starts the social SDK.
  void Awake() override;
  // Registers the impression listener with the ad-mediation service.
  void Start() override;
  // Drains the queue, then shows, fills or hides the house video overlay.
  void Update() override;
  void OnDestroy() override;

 private:
  static vt::Ref<ShowAds> instance_;

  void StartSocialSdk();
  void UpdateHouseAdOverlay();

  bool isDuplicate_ = false;
  bool listensForImpressions_ = false;
  bool reportedNoAds_ = false;
};

}  // namespace vantrel
