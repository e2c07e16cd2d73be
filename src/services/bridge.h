// Bridge: the game's one door to the outside services: rewarded videos (through ShowAds),
// analytics events for the level flow and the web pages the game links to. Service callbacks that arrive on other threads only enqueue work on the
// bridge's main-thread queues, which it drains every frame; every action it runs for the game
// runs on the main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/callback.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "services/main_thread_queue.h"

namespace vt {
class RectTransform;
}

namespace vantrel {

class Bridge : public vt::Component {
 public:
  // The single bridge; empty before it is created and after it is destroyed.
  static vt::Ref<Bridge> instance;

  // ---- runtime state ----
  // Work for the main thread (rewarded-video success callbacks); drained first every frame.
  std::shared_ptr<MainThreadQueue> ExecuteOnMainThread = std::make_shared<MainThreadQueue>();
  // Analytics events to send from the main thread; drained second.
  std::shared_ptr<MainThreadQueue> QueueAnalyticsLogEvent = std::make_shared<MainThreadQueue>();
  // The cross-promotion slot shown last.
  vt::Ref<vt::RectTransform> g_container;

  // Shows a rewarded video. When it grants its reward, the action of the latest request runs on
  // the main thread; a video closed early, failing or unavailable runs nothing.
  void ShowReward(Callback action);

  // Open one page of the service settings in the system browser (button handlers). Only
  // http/https addresses are opened; anything else is refused with one warning line.
  void OpenRate();       // the game's store page
  void OpenInstagram();  // the maker's photo page
  void Facebook();       // the maker's community page
  void Youtube();        // the maker's video list
  void Twitter();        // the maker's news page
  void MoreGame();       // the maker's privacy policy

  // "LevelLoaded_" + the two-digit level number to analytics, with debug lines around it.
  void SendEventLoadLevel(int level);
  // Debug log lines only: "Complete 05", "Fail 05", "Watch Hint 05".
  void SendEventCompleteLevel(int level);
  void SendEventFailLevel(int level);
  void SendEventWatchHintLevel(int level);

  // Moves the cross-promotion display into the slot `container`, scaled to its canvas, and pops
  // a cached promotion video in after `delay` seconds (Ombrelcrossinstall). A null container does
  // nothing.
  void ShowCrossAds(vt::RectTransform* container, float delay);
  void HideCrossAds();

  // The level number as the events write it: two digits at least (5 -> "05", 100 -> "100").
  static std::string LevelText(int level);

  // ---- lifecycle ----
  // Takes the single instance; a second bridge destroys its own object.
  void Awake() override;
  // Drains both queues.
  void Update() override;
  void OnDestroy() override;

 private:
  void OpenLink(std::string_view what, const std::string& url);

  bool reportedNoAds = false;  // "no ShowAds" said once
  bool reportedNoAnalytics = false;
  bool isDuplicate = false;
};

}  // namespace vantrel
