/*
 * Forwards a press to whichever click action is currently set, and ignores it while none is.
 */
#include "services/cross_ads_display.h"

namespace vantrel {

void CrossAdsDisplay::ClickCross() {
  if (OnClickCross) OnClickCross();
}

}  // namespace vantrel
