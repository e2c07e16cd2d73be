/*
 * Feeds the scrolling level list and moves the player between it, the game and the main menu.
 * LoadData builds one entry per row plus a footer, attaches this object as the data source and
 * reloads; the list view then calls back for the count, the size and a cell for each index.
 * Opening reloads the cells so they show the latest progress, then jumps to a row chosen from the
 * saved or current level. Opening works before or after Start, since whichever comes first
 * attaches the source.
 */
#include "screens/list_level.h"

#include <string>

#include "game/game_controller.h"
#include "base/section_settings.h"
#include "platform/content/template_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "screens/cross_ads_cell_view.h"
#include "screens/game_play.h"
#include "screens/level_cell_view.h"
#include "screens/ui_controller.h"
#include "sound/sound_manager.h"

namespace vantrel {

vt::Ref<ListLevel> ListLevel::instance;

namespace {

// A cell template that instantiates `path` under the content and returns the cell view T at
// its root; a template without one is removed again with one error line.
template <typename T>
vt::CellTemplate TemplateCell(vt::Scene& scene, const std::string& path) {
  // The path is copied into the lambda but the scene is held by reference, so the scene must
  // outlive the template.
  return {path, [&scene, path](vt::Transform& parent) -> vt::ListCellView* {
            vt::GameObject* object = scene.GetOrAddSystem<vt::TemplateSystem>().Instantiate(path, &parent);
            if (object == nullptr) return nullptr;  // the loader has said why
            T* cell = object->GetComponent<T>();
            if (cell == nullptr) {
              vt::Log::Error("level list: cell template " + path + " has no cell view at its root");
              object->SetActive(false);
              scene.Destroy(*object);
            }
            return cell;
          }};
}

}  // namespace

ListLevel::ListLevel() { instance = this; }

void ListLevel::Start() { LoadData(); }

void ListLevel::OnDestroy() {
  // The list view holds a plain pointer to this object, so it is detached before the object goes.
  // A source set by someone else since then is left in place.
  if (scroller && scroller->dataSource() == this) scroller->SetDataSource(nullptr);
  // A newer list screen may already have taken over the instance, and it must stay registered.
  if (instance == this) instance.Reset();
}

void ListLevel::EnsureTemplates() {
  // A template that already has a create function is kept, which lets code supply its own cells;
  // an empty path leaves the template unset and GetCellView returns null for that kind of entry.
  if (!rowTemplate.create && !rowCellTemplate.empty()) rowTemplate = TemplateCell<LevelRowCellView>(scene(), rowCellTemplate);
  if (!footerTemplate.create && !footerCellTemplate.empty()) {
    footerTemplate = TemplateCell<CrossAdsCellView>(scene(), footerCellTemplate);
  }
}

void ListLevel::AttachSource() {
  // Without a scroller attached_ stays false, so a later call tries again once one is set.
  if (attached_ || !scroller) return;
  EnsureTemplates();
  scroller->SetDataSource(this);
  attached_ = true;
}

void ListLevel::LoadData() {
  if (numberOfCellsPerRow <= 0) {
    vt::Log::Error("level list: numberOfCellsPerRow must be positive, not " + std::to_string(numberOfCellsPerRow));
    numberOfCellsPerRow = 3;
  }
  // Entries hold no progress, so they are built once and a reload is enough to refresh the
  // buttons. Changing numberOfCellsPerRow after this does not regroup them.
  if (_data.empty()) {
    const int total = SectionSettings::TotalLevel;
    // Division rounded up: 100 levels at 3 per row give 33 full rows and one more for level 100,
    // so 34 rows and 35 entries with the footer.
    const int rows = total / numberOfCellsPerRow + (total % numberOfCellsPerRow != 0 ? 1 : 0);
    for (int r = 1; r <= rows; ++r) _data.push_back(std::make_unique<RowData>(r));
    _data.push_back(std::make_unique<FooterData>());
  }
  AttachSource();
  if (scroller) scroller->ReloadData(0.0f);
}

int ListLevel::GetNumberOfCells(vt::ScrollListView& /*scroller*/) { return static_cast<int>(_data.size()); }

float ListLevel::GetCellViewSize(vt::ScrollListView& /*scroller*/, int /*dataIndex*/) { return kCellViewSize; }

vt::ListCellView* ListLevel::GetCellView(vt::ScrollListView& list, int /*dataIndex*/, int cellIndex) {
  if (cellIndex < 0 || cellIndex >= static_cast<int>(_data.size())) return nullptr;
  const int n = numberOfCellsPerRow;
  // The entry's type picks the template: rows get level buttons, and the one other kind of entry
  // is the footer.
  if (dynamic_cast<const RowData*>(_data[cellIndex].get()) != nullptr) {
    if (!rowTemplate.create) return nullptr;
    auto* row = dynamic_cast<LevelRowCellView*>(list.GetCellView(rowTemplate));
    if (row == nullptr) return nullptr;
    // These names count from 0, so row 2 of three buttons is "Cell 6 to 8" while the buttons
    // themselves show 7 to 9.
    row->gameObject().SetName("Cell " + std::to_string(cellIndex * n) + " to " + std::to_string(cellIndex * n + n - 1));
    row->SetData(_data, cellIndex);
    return row;
  }
  if (!footerTemplate.create) return nullptr;
  vt::ListCellView* footer = list.GetCellView(footerTemplate);
  if (footer != nullptr) footer->gameObject().SetName("[Cross Ads]");
  return footer;
}

ListLevel::JumpTarget ListLevel::ChooseJumpTarget(bool scrollToFirst, bool firstOpen) const {
  const int n = numberOfCellsPerRow > 0 ? numberOfCellsPerRow : 3;
  // Levels count from 1 and rows from 0, hence the subtraction: with 100 levels and 3 per row the
  // last row is 99 / 3 = 33.
  const int lastRow = (SectionSettings::TotalLevel - 1) / n;
  JumpTarget target;
  // scrollToFirst counts only when firstOpen is false; a first open goes to the player's progress
  // whatever the other flag says.
  if (!firstOpen && scrollToFirst) return {0, 0.5f};
  if (firstOpen) {
    target.row = (SectionSettings::BiggestPlayLevel() - 1) / n;
  } else {
    const int current = GameController::instance ? GameController::instance->currentLevelID : 1;
    target.row = (current - 1) / n;
  }
  // Near the end the list is aligned to its last level row instead of centring the target. With n
  // = 3 and lastRow = 33, row 30 is centred (2 < 3), but row 31 leaves only 2 rows after it and
  // becomes row 33 with offset 1.
  if (n - 1 < lastRow - target.row) {
    target.offset = 0.5f;
  } else {
    target.row = lastRow;
    target.offset = 1.0f;
  }
  return target;
}

void ListLevel::OnOpen(bool scrollToFirst, bool firstOpen) {
  // The screen is shown before the list is reloaded, so the list measures its real viewport.
  if (container) {
    container->SetActive(true);
    container->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  }
  if (scroller) {
    // OnOpen can run before Start has attached the source; LoadData then builds the entries,
    // attaches and reloads in one go.
    if (!attached_) {
      LoadData();
    } else {
      scroller->ReloadData(0.0f);
    }
  }
  if (GameController::instance) GameController::instance->currentState = GameController::State::Menu;
  if (UIController::instance && UIController::instance->gamePlay) UIController::instance->gamePlay->OnClose();

  // The jump comes after the reload, which puts the list back at its start and would otherwise
  // undo it.
  const JumpTarget target = ChooseJumpTarget(scrollToFirst, firstOpen);
  if (scroller) scroller->JumpToIndex(target.row, target.offset, target.offset, true);
  showing = true;
}

void ListLevel::OnClose() {
  showing = false;
  if (container) container->SetActive(false);
}

void ListLevel::OnClickBackToMainMenu() {
  UIController* ui = UIController::instance.Get();
  // The callback is handed to the fade and may run later, so it holds a Ref and checks it instead
  // of trusting this pointer to be alive.
  vt::Ref<ListLevel> self = this;
  auto back = [self] {
    if (UIController* controller = UIController::instance.Get()) controller->BackToMain();
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayBackgroundSound(sound->listMusicMainMenu);
    if (ListLevel* list = self.Get()) list->OnClose();
  };
  if (ui != nullptr) {
    ui->StartFadeScreen(back);
  } else {
    back();
  }
}

void ListLevel::OnBeginDrag() {
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayNextPageLevel();
}

}  // namespace vantrel
