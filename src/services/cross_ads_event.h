// CrossAdsEvent: a cross-promotion slot on a screen (main menu, win and lose popups, the level
// list's footer). Showing it moves the single cross-promotion display into `container`.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class RectTransform;
}

namespace vantrel {

class CrossAdsEvent : public vt::Component {
 public:
  // Seconds between showing the slot and the TV popping in (when a video is cached).
  static constexpr float kShowDelaySeconds = 0.5f;

  // ---- template fields ----
  vt::Ref<vt::RectTransform> container;  // receives the display

  // Through the bridge; nothing when there is no bridge.
  void ShowCrossAds();
  void HideCrossAds();
};

}  // namespace vantrel
