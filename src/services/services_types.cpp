/*
 * Makes the service components known to the type registry, so that templates can refer to them,
 * set their fields and bind buttons to their methods. Each type gets a string name and pointers to
 * the members a template may set; the handler table maps names to methods in the same way.
 * Run-time state such as ServiceControl's queue is not registered.
 */
#include "services/services_types.h"

#include "platform/content/handler_table.h"
#include "platform/content/type_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/bridge.h"
#include "services/cross_ads_display.h"
#include "services/cross_ads_event.h"
#include "services/ombrelcrossinstall.h"
#include "services/service_control.h"
#include "services/show_ads.h"

namespace vantrel {

void RegisterServicesTypes(vt::TypeRegistry& registry) {
  // Its queues are made with it; nothing of it is template data.
  registry.Register<Bridge>("Bridge");
  // All three overlay references may stay unset: ShowAds tests each one before using it.
  registry.Register<ShowAds>("ShowAds")
      .Field("houseAdOverlay", &ShowAds::houseAdOverlay)
      .Field("houseAdProgress", &ShowAds::houseAdProgress)
      .Field("houseAdCountdown", &ShowAds::houseAdCountdown);

  // If the topic is left empty, ServiceControl uses the app identifier when it starts.
  registry.Register<ServiceControl>("ServiceControl").Field("topic", &ServiceControl::topic);
  registry.Register<Ombrelcrossinstall>("Ombrelcrossinstall")
      .Field("canvasTemplate", &Ombrelcrossinstall::canvasTemplate)
      .Field("displayTemplate", &Ombrelcrossinstall::displayTemplate)
      .Field("renderTexture", &Ombrelcrossinstall::renderTexture);
  registry.Register<CrossAdsDisplay>("CrossAdsDisplay")
      .Field("tv", &CrossAdsDisplay::tv)
      .Field("txtShowName", &CrossAdsDisplay::txtShowName)
      .Field("obcrossinstall", &CrossAdsDisplay::obcrossinstall)
      .Field("curveIn", &CrossAdsDisplay::curveIn);
  registry.Register<CrossAdsEvent>("CrossAdsEvent").Field("container", &CrossAdsEvent::container);

  // Buttons bound to the outside pages, and the house video's close button.
  vt::HandlerTable& handlers = registry.handlers();
  // Bindings go by the string, not the C++ name: a method can be renamed freely as long as its
  // string here stays the same.
  handlers.Add<Bridge>("OpenRate", &Bridge::OpenRate);
  handlers.Add<Bridge>("OpenInstagram", &Bridge::OpenInstagram);
  handlers.Add<Bridge>("Facebook", &Bridge::Facebook);
  handlers.Add<Bridge>("Youtube", &Bridge::Youtube);
  handlers.Add<Bridge>("Twitter", &Bridge::Twitter);
  handlers.Add<Bridge>("MoreGame", &Bridge::MoreGame);
  handlers.Add<ShowAds>("OnHouseAdCloseClick", &ShowAds::OnHouseAdCloseClick);
  handlers.Add<CrossAdsDisplay>("ClickCross", &CrossAdsDisplay::ClickCross);
  handlers.Add<CrossAdsEvent>("ShowCrossAds", &CrossAdsEvent::ShowCrossAds);
  handlers.Add<CrossAdsEvent>("HideCrossAds", &CrossAdsEvent::HideCrossAds);
}

}  // namespace vantrel
