// Shared set-up of the level-list and rating tests: the main scene's managers (tests/support),
// with the list screen and the rating popup built from the game's own prefabs in content/.
#pragma once

#include <string>

#include "platform/content/template_library.h"
#include "platform/ui/event_system.h"
#include "platform/ui/scroll_list_view.h"
#include "screens/cross_ads_cell_view.h"
#include "screens/level_cell_view.h"
#include "screens/list_level.h"
#include "screens/rate_controller.h"
#include "screens/rate_popup.h"
#include "support/level_scene.h"

namespace vantrel::test {

inline const std::string kContentDir = std::string(VANTREL_TEST_FIXTURES) + "/../../content";

class ListSceneTest : public LevelSceneTest<> {
 public:
  ListSceneTest() : content(kContentDir, registry) {}

  // Boots the managers and puts the content's list screen and rating popup on the canvas.
  void BootList() {
    QuietLog quiet;  // the start-up level of a progress the test levels do not have
    Boot();
    // Buttons call the methods their templates name, as in the game.
    vt::EventSystem::Of(scene).handlerResolver = [this](vt::Object& target, const std::string& method,
                                                        const std::string& argument) {
      return registry.handlers().Resolve(target, method, argument);
    };
    vt::Transform& canvas = ui->transform();
    // The fixture's bare list is replaced by the real screen.
    vt::GameObject& bare = listLevel->gameObject();
    bare.SetActive(false);
    scene.Destroy(bare);
    vt::GameObject* root = content.Instantiate(scene, "Prefabs/screens/ListLevel", &canvas);
    ASSERT_NE(root, nullptr);
    list = root->GetComponent<ListLevel>();
    ASSERT_NE(list, nullptr);
    list->rowTemplate = FromContent<LevelRowCellView>("row", "Prefabs/screens/LevelRowCell");
    list->footerTemplate = FromContent<CrossAdsCellView>("footer", "Prefabs/screens/CrossAdsCell");
    ui->listLevel = list;
    listLevel = list;

    vt::GameObject* popupRoot = content.Instantiate(scene, "Prefabs/screens/RatePopup", &canvas);
    ASSERT_NE(popupRoot, nullptr);
    popup = popupRoot->GetComponent<RatePopup>();
    rate = &scene.CreateObject("RateController").AddComponent<RateController>();
    rate->ratePopup = popup;
    Run(1);
  }

  // The cells come from content/ (the scene's own template library holds the test levels).
  template <typename T>
  vt::CellTemplate FromContent(const std::string& id, const std::string& path) {
    return {id, [this, path](vt::Transform& parent) -> vt::ListCellView* {
              vt::GameObject* object = content.Instantiate(scene, path, &parent);
              return object != nullptr ? object->GetComponent<T>() : nullptr;
            }};
  }

  vt::ScrollListView& scroller() const { return *list->scroller; }
  // The row cell on show for entry `row`, or null.
  LevelRowCellView* Row(int row) const {
    for (vt::ListCellView* c : list->scroller->ActiveCellViews()) {
      if (c->dataIndex == row) return dynamic_cast<LevelRowCellView*>(c);
    }
    return nullptr;
  }

  vt::TemplateLibrary content;
  ListLevel* list = nullptr;
  RatePopup* popup = nullptr;
  RateController* rate = nullptr;
};

}  // namespace vantrel::test
