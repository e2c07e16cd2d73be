/*
 * Ties the C++ members of the list, button and rating classes to the text names that templates
 * use. Fields registered here can be filled from template data, and the handlers can be bound to
 * events by name. A name is therefore a contract: renaming a string breaks the templates that use
 * it, while renaming only the C++ member does not.
 */
#include "screens/list_types.h"

#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/scroll_list_view.h"
#include "screens/base_button.h"
#include "screens/cross_ads_cell_view.h"
#include "screens/level_cell_view.h"
#include "screens/list_level.h"
#include "screens/rate_controller.h"
#include "screens/rate_popup.h"

namespace vantrel {

void RegisterListTypes(vt::TypeRegistry& registry) {
  // The fields are the template-set ones; showing, _data and the cell templates are left out
  // because ListLevel fills them at run time. numberOfCellsPerRow must equal the number of
  // rowCellViews in the row template: the first sets how many rows exist, the second how many
  // levels each row steps over.
  registry.Register<ListLevel>("ListLevel")
      .Field("container", &ListLevel::container)
      .Field("scroller", &ListLevel::scroller)
      .Field("rowCellTemplate", &ListLevel::rowCellTemplate)
      .Field("footerCellTemplate", &ListLevel::footerCellTemplate)
      .Field("numberOfCellsPerRow", &ListLevel::numberOfCellsPerRow);
  // ID is overwritten by SetData for every cell that shows a level, so a template value lasts only
  // until then.
  registry.Register<LevelCellView>("LevelCellView")
      .Field("ID", &LevelCellView::ID)
      .Field("container", &LevelCellView::container)
      .Field("itemLevelIdText", &LevelCellView::itemLevelIdText)
      .Field("bgImage", &LevelCellView::bgImage)
      .Field("spritePass", &LevelCellView::spritePass)
      .Field("spritePlaying", &LevelCellView::spritePlaying)
      .Field("spriteNotPass", &LevelCellView::spriteNotPass)
      .Field("objQuestion", &LevelCellView::objQuestion)
      .Field("button", &LevelCellView::button);
  registry.Register<LevelRowCellView, vt::ListCellView>("LevelRowCellView")
      .Field("rowCellViews", &LevelRowCellView::rowCellViews);
  registry.Register<CrossAdsCellView, vt::ListCellView>("CrossAdsCellView").Field("crossAds", &CrossAdsCellView::crossAds);
  registry.Register<BaseButton>("BaseButton")
      .Field("completedAnimCallback", &BaseButton::completedAnimCallback)
      .Field("percentScale", &BaseButton::percentScale)
      .Field("isSound", &BaseButton::isSound);
  // KeyboardShortcuts follows these two references, from controller to popup to container, to find
  // out whether the rating popup is open.
  registry.Register<RateController>("RateController").Field("ratePopup", &RateController::ratePopup);
  registry.Register<RatePopup>("RatePopup").Field("container", &RatePopup::container);

  // Handler names are kept per class, so ListLevel and RatePopup can both have an "OnClose".
  // ListLevel::OnOpen takes two flags and is called from code instead.
  auto& handlers = registry.handlers();
  handlers.Add<ListLevel>("OnClose", &ListLevel::OnClose);
  handlers.Add<ListLevel>("OnClickBackToMainMenu", &ListLevel::OnClickBackToMainMenu);
  handlers.Add<ListLevel>("OnBeginDrag", &ListLevel::OnBeginDrag);
  handlers.Add<LevelCellView>("OnLevelButtonClick", &LevelCellView::OnLevelButtonClick);
  handlers.Add<BaseButton>("ButtonClick", &BaseButton::ButtonClick);
  handlers.Add<RateController>("CheckRateStatus", &RateController::CheckRateStatus);
  handlers.Add<RatePopup>("OnOpen", &RatePopup::OnOpen);
  handlers.Add<RatePopup>("Show", &RatePopup::Show);
  handlers.Add<RatePopup>("OnClose", &RatePopup::OnClose);
  handlers.Add<RatePopup>("OnRateButtonClick", &RatePopup::OnRateButtonClick);
}

}  // namespace vantrel
