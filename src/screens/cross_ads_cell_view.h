// CrossAdsCellView: the footer cell of the level list, the place of the cross-promotion slot. Each
// created footer view asks for the promotion once, on its first frame (not on every recycle).
#pragma once

#include "platform/core/ref.h"
#include "platform/ui/scroll_list_view.h"
#include "services/cross_ads_event.h"

namespace vantrel {

class CrossAdsCellView : public vt::ListCellView {
 public:
  // ---- template fields ----
  vt::Ref<CrossAdsEvent> crossAds;

  void Start() override {
    if (crossAds) crossAds->ShowCrossAds();
  }
};

}  // namespace vantrel
