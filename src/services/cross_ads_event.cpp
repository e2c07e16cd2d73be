/*
 * Passes show and hide requests from one slot to the bridge. An unset container still reaches it
 * as null, which shows nothing.
 */
#include "services/cross_ads_event.h"

#include "platform/ui/rect_transform.h"
#include "services/bridge.h"

namespace vantrel {

void CrossAdsEvent::ShowCrossAds() {
  if (Bridge* bridge = Bridge::instance.Get()) bridge->ShowCrossAds(container.Get(), kShowDelaySeconds);
}

void CrossAdsEvent::HideCrossAds() {
  if (Bridge* bridge = Bridge::instance.Get()) bridge->HideCrossAds();
}

}  // namespace vantrel
