// ListLevel: the level list screen, from which the player picks a level. Every level is a
// numbered button, numberOfCellsPerRow to a row, in a recycled scrolling list ending with one
// cross-promotion cell. While it is open the game is in the menu state and the in-game bar is
// closed. ListLevel is also the list view's data source.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/scroll_list_view.h"

namespace vt {
class GameObject;
}

namespace vantrel {

// A list entry; the list owns its entries, which never change once built.
class Data {
 public:
  virtual ~Data() = default;
};

// One row of level buttons; idRow counts rows from 1.
class RowData : public Data {
 public:
  explicit RowData(int idRow) : idRow(idRow) {}
  int idRow = 0;
};

// The last entry: the cross-promotion cell.
class FooterData : public Data {};

using ListEntries = std::vector<std::unique_ptr<Data>>;

class ListLevel : public vt::Component, public vt::IListViewDataSource {
 public:
  // Length of every entry in the list's scroll direction, canvas units.
  static constexpr float kCellViewSize = 275.0f;

  // The single list screen; set when the component is created.
  static vt::Ref<ListLevel> instance;

  // ---- template fields ----
  vt::Ref<vt::GameObject> container;       // the whole list screen; active while the list is open
  vt::Ref<vt::ScrollListView> scroller;    // the list view; may be empty (nothing is listed then)
  std::string rowCellTemplate;             // resource path of the row cell (a LevelRowCellView)
  std::string footerCellTemplate;          // resource path of the footer cell (a CrossAdsCellView)
  int numberOfCellsPerRow = 3;             // level buttons per row (> 0)

  // How cells are made; built from the two resource paths on first use unless code set them.
  vt::CellTemplate rowTemplate;
  vt::CellTemplate footerTemplate;

  // ---- runtime state ----
  bool showing = false;  // the list is open
  ListEntries _data;     // the rows, then the footer

  ListLevel();

  // Shows the list and jumps to a row: `scrollToFirst` asks for the first row, `firstOpen`
  // (from the main menu) for the row of the highest unlocked level, neither for the row of the
  // current level. State Menu, the in-game bar closed.
  void OnOpen(bool scrollToFirst, bool firstOpen);
  void OnClose();
  // Back button: through the fade to the main menu.
  void OnClickBackToMainMenu();
  // The scroller's drag start: the page sound.
  void OnBeginDrag();

  // Builds the entries (once) and reloads the list view at its start.
  void LoadData();
  // The row OnOpen jumps to and the offset it uses (0.5 centres the row, 1 aligns its end).
  struct JumpTarget {
    int row = 0;
    float offset = 0.5f;
  };
  JumpTarget ChooseJumpTarget(bool scrollToFirst, bool firstOpen) const;

  // ---- data source ----
  int GetNumberOfCells(vt::ScrollListView& scroller) override;
  float GetCellViewSize(vt::ScrollListView& scroller, int dataIndex) override;
  vt::ListCellView* GetCellView(vt::ScrollListView& scroller, int dataIndex, int cellIndex) override;

  // ---- lifecycle ----
  void Start() override;
  void OnDestroy() override;

 private:
  void EnsureTemplates();
  void AttachSource();
  bool attached_ = false;
};

}  // namespace vantrel
