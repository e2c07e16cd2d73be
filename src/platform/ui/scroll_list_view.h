// ScrollListView: a vertical scrolling list whose cells are recycled. A data source says how
// many entries there are, how tall each one is and which cell view shows an entry; only the
// entries inside the viewport have a cell, and a cell that scrolls out is put back in a pool and
// handed out again (GetCellView) for an entry that scrolls in. The list is dragged with the
// pointer and glides on with inertia when let go; positions never leave [0, ScrollSize()].
//
// Layout, in the canvas units of the list's own rectangle (the viewport): entries are stacked
// from the top, paddingTop above the first, `spacing` between two, paddingBottom below the last.
// The content (`container`) is a child spanning the viewport's width that moves up by the scroll
// position; cells are stretched across its width. Put a RectMask2D on the viewport to clip them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace vt {

class ScrollListView;

// A cell view: the component at the root of a cell's object tree.
class ListCellView : public Component {
 public:
  // Template field: cells with the same identifier are recycled for one another.
  std::string cellIdentifier;

  // The entry shown (set by the list each time the cell is handed out and placed).
  int dataIndex = -1;
  int cellIndex = -1;

  // Called by ScrollListView::RefreshActiveCellViews on every cell on show.
  virtual void RefreshCellView() {}
};

// How new cells of one kind are made: `create` builds a cell tree under `parent` and returns its
// cell view (or null on failure).
struct CellTemplate {
  std::string identifier;
  std::function<ListCellView*(Transform& parent)> create;
};

class IListViewDataSource {
 public:
  virtual ~IListViewDataSource() = default;
  virtual int GetNumberOfCells(ScrollListView& scroller) = 0;
  // Height of an entry in canvas units (> 0).
  virtual float GetCellViewSize(ScrollListView& scroller, int dataIndex) = 0;
  // The cell that shows an entry, usually scroller.GetCellView(template) filled with its data.
  virtual ListCellView* GetCellView(ScrollListView& scroller, int dataIndex, int cellIndex) = 0;
};

class ScrollListView : public Component,
                       public IInitializePotentialDragHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  // Template fields.
  Ref<RectTransform> container;  // the content; a child "Container" is made when empty
  float spacing = 0.0f;          // canvas units between two entries
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  bool inertia = true;              // glide on after a drag
  float decelerationRate = 0.135f;  // fraction of the glide speed kept after one second (0..1)
  UIEvent onBeginDrag;              // fired when a drag of the list starts

  // The data source (a component is watched: once destroyed, the list shows nothing more).
  void SetDataSource(IListViewDataSource* source);
  IListViewDataSource* dataSource() const;

  // Reads the entries and their sizes again, recycles every cell and scrolls to
  // scrollPositionFactor (0 = start, 1 = end) of ScrollSize().
  void ReloadData(float scrollPositionFactor = 0.0f);
  // RefreshCellView on every cell on show.
  void RefreshActiveCellViews();
  // A recycled cell of the template's kind (activated) or a new one made by it.
  ListCellView* GetCellView(const CellTemplate& cellTemplate);

  // Scrolls at once so that the point cellOffset (0 = top, 1 = bottom) of the entry lies at the
  // point scrollerOffset of the viewport (0 = top, 1 = bottom), within the scroll range. With
  // useSpacing the entry counts half the spacing on each side that has a neighbour.
  void JumpToIndex(int dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f, bool useSpacing = true);

  // Canvas units the content is scrolled up by, 0..ScrollSize().
  float scrollPosition() const { return position_; }
  void SetScrollPosition(float position);
  // The largest scroll position: content height minus viewport height (>= 0).
  float ScrollSize() const;
  // Viewport height, canvas units.
  float ScrollRectSize() const;
  int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
  // Top of an entry measured down from the content's top, and its height.
  float CellStart(int dataIndex) const;
  float CellSize(int dataIndex) const;
  // Glide speed, canvas units per second (positive scrolls towards the end).
  float velocity() const { return velocity_; }
  bool isDragging() const { return dragging_; }

  // Cells on show in entry order, and how many cell objects were ever made.
  std::vector<ListCellView*> ActiveCellViews() const;
  int createdCellCount() const { return created_; }

  void Awake() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

 private:
  RectTransform& Viewport();
  RectTransform& Content();
  void Refresh();
  void Recycle(ListCellView& cell);
  void PlaceContent();

  std::vector<float> sizes_;
  std::vector<float> offsets_;
  float contentSize_ = 0.0f;
  float position_ = 0.0f;
  float previousPosition_ = 0.0f;
  float velocity_ = 0.0f;
  float lastViewport_ = -1.0f;
  bool dragging_ = false;
  Vec2 dragStartPointer_;
  float dragStartPosition_ = 0.0f;
  bool loaded_ = false;
  std::map<int, Ref<ListCellView>> active_;
  std::vector<Ref<ListCellView>> pool_;
  int created_ = 0;
  IListViewDataSource* source_ = nullptr;
  Ref<Object> sourceOwner_;
  bool sourceOwned_ = false;
};

}  // namespace vt
