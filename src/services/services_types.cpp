#include "services/services_types.h"

#include "platform/content/handler_table.h"
#include "platform/content/type_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/bridge.h"
#include "services/show_ads.h"

namespace vantrel {

void RegisterServicesTypes(vt::TypeRegistry& registry) {
  // Its queues are made with it; nothing of it is template data.
  registry.Register<Bridge>("Bridge");
  registry.Register<ShowAds>("ShowAds")
      .Field("houseAdOverlay", &ShowAds::houseAdOverlay)
      .Field("houseAdProgress", &ShowAds::houseAdProgress)
      .Field("houseAdCountdown", &ShowAds::houseAdCountdown);

  // Buttons bound to the outside pages, and the house video's close button.
  vt::HandlerTable& handlers = registry.handlers();
  handlers.Add<Bridge>("OpenRate", &Bridge::OpenRate);
  handlers.Add<Bridge>("OpenInstagram", &Bridge::OpenInstagram);
  handlers.Add<Bridge>("Facebook", &Bridge::Facebook);
  handlers.Add<Bridge>("Youtube", &Bridge::Youtube);
  handlers.Add<Bridge>("Twitter", &Bridge::Twitter);
  handlers.Add<Bridge>("MoreGame", &Bridge::MoreGame);
  handlers.Add<ShowAds>("OnHouseAdCloseClick", &ShowAds::OnHouseAdCloseClick);
}

}  // namespace vantrel
