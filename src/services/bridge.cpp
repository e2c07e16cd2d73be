/*
 * Routes the game's requests to ads, analytics, the browser and the cross-promotion display.
 * Rewards and level events go through two queues that Update drains, while links and the
 * cross-promotion calls act immediately. Awake claims the static instance through which other code
 * reaches the bridge, and OnDestroy releases it. A missing service leads to a log line or to
 * nothing happening.
 */
#include "services/bridge.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/net/web_url.h"
#include "platform/services/analytics.h"
#include "platform/services/browser.h"
#include "platform/services/service_system.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "services/ombrelcrossinstall.h"
#include "services/reward_event.h"
#include "services/show_ads.h"

namespace vantrel {

vt::Ref<Bridge> Bridge::instance;

void Bridge::ShowReward(Callback action) {
  ShowAds* ads = ShowAds::Instance(scene());
  if (ads == nullptr) {
    // Warned once per bridge, however often the player asks for a video.
    if (!reportedNoAds) vt::Log::Warning("Bridge: no ShowAds in the scene; rewarded videos are unavailable");
    reportedNoAds = true;
    return;
  }
  // The event's listener runs on the main thread (in ShowAds' drain) and hands the action to
  // this bridge's queue; it holds the queue weakly in case the bridge goes first.
  std::weak_ptr<MainThreadQueue> queue = ExecuteOnMainThread;
  auto successEvent = std::make_shared<RewardEvent>();
  successEvent->AddListener([queue, action] {
    // Queued instead of called directly, so the action runs in this bridge's Update and not in the
    // middle of the ShowAds drain.
    if (auto q = queue.lock()) q->Enqueue([action] { action(); });
  });
  ads->ShowAd(std::move(successEvent));
}

void Bridge::OpenRate() { OpenLink("store page", scene().GetOrAddSystem<vt::ServiceSystem>().storeUrl); }
void Bridge::OpenInstagram() { OpenLink("photo page", scene().GetOrAddSystem<vt::ServiceSystem>().instagramUrl); }
void Bridge::Facebook() { OpenLink("community page", scene().GetOrAddSystem<vt::ServiceSystem>().facebookUrl); }
void Bridge::Youtube() { OpenLink("video list", scene().GetOrAddSystem<vt::ServiceSystem>().youtubeUrl); }
void Bridge::Twitter() { OpenLink("news page", scene().GetOrAddSystem<vt::ServiceSystem>().twitterUrl); }
void Bridge::MoreGame() { OpenLink("privacy policy", scene().GetOrAddSystem<vt::ServiceSystem>().privacyPolicyUrl); }

// Shared path of the six link handlers: the address is checked before the browser is looked up, so
// a bad address is reported even in a run without a browser.
void Bridge::OpenLink(std::string_view what, const std::string& url) {
  const vt::WebUrlCheck check = vt::CheckWebUrl(url);
  if (!check.ok) {
    vt::Log::Warning("Bridge: " + std::string(what) + " address \"" + vt::PrintableForLog(url) +
                     "\" refused: " + check.reason);
    return;
  }
  vt::Browser* browser = scene().GetOrAddSystem<vt::ServiceSystem>().browser;
  if (browser == nullptr) {
    vt::Log::Warning("Bridge: no browser in this run; cannot open " + url);
    return;
  }
  browser->Open(url);
}

void Bridge::ShowCrossAds(vt::RectTransform* container, float delay) {
  vt::Log::Info("ShowCrossAds");
  // Recorded before the null test, so a call with null also clears the slot remembered from the
  // last show.
  g_container = container;
  if (container == nullptr) return;
  // The slots are laid out for a 720-wide portrait (or 1280-wide landscape) canvas.
  float s = 1.0f;
  if (const vt::CanvasScaler* scaler = container->GetComponentInParent<vt::CanvasScaler>();
      scaler != nullptr && scaler->uiScaleMode == vt::ScaleMode::ScaleWithScreenSize) {
    const vt::Vec2 reference = scaler->referenceResolution;
    // A portrait reference of 1080x1920 gives 1080 / 720 = 1.5, and a landscape one of 1920x1080
    // gives 1920 / 1280 = 1.5. A square one counts as portrait. Without a parent scaler in this
    // mode, or with a zero height, the scale stays 1.
    if (reference.y > 0.0f) s = reference.x / reference.y > 1.0f ? reference.x / 1280.0f : reference.x / 720.0f;
  }
  container->transform().SetLocalScale({s, s, s});
  // The slot's placeholder picture is for the layout only.
  if (vt::Image* placeholder = container->gameObject().GetComponent<vt::Image>()) scene().DestroyImmediate(*placeholder);
  if (Ombrelcrossinstall* cross = Ombrelcrossinstall::instance.Get()) cross->ShowCrossAds(*container, delay);
}

void Bridge::HideCrossAds() {
  if (Ombrelcrossinstall* cross = Ombrelcrossinstall::instance.Get()) cross->HideAds();
}

std::string Bridge::LevelText(int level) {
  // Only 0 to 9 get the leading zero; a negative number is written as it is, so -3 stays "-3" and
  // not "0-3".
  return level >= 0 && level < 10 ? "0" + std::to_string(level) : std::to_string(level);
}

void Bridge::SendEventLoadLevel(int level) {
  const std::string text = LevelText(level);
  vt::Log::Info("Load Level " + text);
  // The text is fixed now, but the analytics service is looked up when the action runs, so a
  // service set in between is still used.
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
  // The first bridge keeps the instance. The flag keeps Update from draining anything on a
  // duplicate if it is called before its object is gone.
  if (instance && instance != this) {
    isDuplicate = true;
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
}

void Bridge::Update() {
  if (isDuplicate) return;
  // This order lets a level event queued by a reward action go out in the same frame, as the
  // analytics queue is drained afterwards.
  ExecuteOnMainThread->Drain();
  QueueAnalyticsLogEvent->Drain();
}

void Bridge::OnDestroy() {
  // The test matters for a duplicate: its destruction must not clear the handle to the bridge in
  // use.
  if (instance == this) instance.Reset();
}

}  // namespace vantrel
