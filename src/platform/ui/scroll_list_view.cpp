/*
 * Shows a long vertical list using cells only for the entries around the viewport. ReloadData asks
 * the source for the heights and builds offsets_ and sizes_, parallel arrays that the other
 * methods index. position_ is the distance scrolled from the top; after it changes, PlaceContent
 * moves the container and then Refresh recycles cells that left and requests those that entered.
 * Cells sit in active_ by entry index or wait deactivated in pool_. Dragging sets the position
 * from the pointer, while LateUpdate measures the speed and glides on after release.
 */
#include "platform/ui/scroll_list_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace vt {

namespace {
// Glides slower than this (canvas units per second) stop.
constexpr float kStopSpeed = 1.0f;
}  // namespace

void ScrollListView::Awake() {
  if (GetComponent<RectTransform>() == nullptr) gameObject().AddComponent<RectTransform>();
}

RectTransform& ScrollListView::Viewport() {
  RectTransform* rt = GetComponent<RectTransform>();
  return rt != nullptr ? *rt : gameObject().AddComponent<RectTransform>();
}

RectTransform& ScrollListView::Content() {
  if (RectTransform* c = container.Get()) return *c;
  RectTransform& c = RectTransform::Create(scene(), "Container", &transform());
  container = Ref<RectTransform>(c);
  return c;
}

void ScrollListView::SetDataSource(IListViewDataSource* source) {
  source_ = source;
  // A source that is also an Object is tracked by reference, so dataSource() returns null once it
  // is gone. Any other source must outlive the list or be replaced before it is destroyed.
  Object* owner = dynamic_cast<Object*>(source);
  sourceOwner_.Reset(owner);
  sourceOwned_ = owner != nullptr;
}

IListViewDataSource* ScrollListView::dataSource() const {
  if (sourceOwned_ && !sourceOwner_.IsValid()) return nullptr;
  return source_;
}

float ScrollListView::ScrollRectSize() const {
  const RectTransform* rt = GetComponent<RectTransform>();
  return rt != nullptr ? std::max(rt->rect().height, 0.0f) : 0.0f;
}

float ScrollListView::ScrollSize() const { return std::max(contentSize_ - ScrollRectSize(), 0.0f); }

float ScrollListView::CellStart(int i) const {
  return i >= 0 && i < NumberOfCells() ? offsets_[static_cast<size_t>(i)] : 0.0f;
}

float ScrollListView::CellSize(int i) const {
  return i >= 0 && i < NumberOfCells() ? sizes_[static_cast<size_t>(i)] : 0.0f;
}

void ScrollListView::ReloadData(float scrollPositionFactor) {
  // The cells go to the pool before active_ is cleared, so that Refresh can reuse them for the new
  // data.
  for (auto& [index, ref] : active_) {
    if (ListCellView* c = ref.Get()) Recycle(*c);
  }
  active_.clear();
  sizes_.clear();
  offsets_.clear();
  IListViewDataSource* source = dataSource();
  const int n = source != nullptr ? std::max(source->GetNumberOfCells(*this), 0) : 0;
  float y = paddingTop;
  for (int i = 0; i < n; ++i) {
    float s = source->GetCellViewSize(*this, i);
    // Written as a negated test so that NaN is replaced too, along with zero and negative heights.
    if (!(s > 0.0f)) {
      Log::Warning("List '" + gameObject().name() + "': entry " + std::to_string(i) + " has no height; using 1");
      s = 1.0f;
    }
    // With 10 of padding at both ends, spacing 5 and two entries of 100, the offsets are 10 and
    // 115 and the content size is 225.
    if (i > 0) y += spacing;
    offsets_.push_back(y);
    sizes_.push_back(s);
    y += s;
  }
  contentSize_ = n > 0 ? y + paddingBottom : 0.0f;
  loaded_ = true;
  velocity_ = 0.0f;
  // ScrollSize() depends on contentSize_, so this must follow the loop. A factor of 0 is the top
  // and 1 the bottom.
  position_ = Clamp01(scrollPositionFactor) * ScrollSize();
  previousPosition_ = position_;
  lastViewport_ = ScrollRectSize();
  PlaceContent();
  Refresh();
}

void ScrollListView::SetScrollPosition(float position) {
  const float p = std::clamp(position, 0.0f, ScrollSize());
  if (p == position_ && loaded_) {
    return;
  }
  position_ = p;
  PlaceContent();
  Refresh();
}

void ScrollListView::JumpToIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing) {
  const int n = NumberOfCells();
  if (n == 0) return;
  const int i = std::clamp(dataIndex, 0, n - 1);
  float start = offsets_[static_cast<size_t>(i)];
  float size = sizes_[static_cast<size_t>(i)];
  if (useSpacing) {
    // Each gap is shared half and half by its two neighbours; the first entry has none above and
    // the last none below.
    if (i > 0) {
      start -= spacing * 0.5f;
      size += spacing * 0.5f;
    }
    if (i < n - 1) size += spacing * 0.5f;
  }
  velocity_ = 0.0f;
  // An entry at 1000 with height 100 in a viewport of 500, with both offsets 0.5, gives 1000 + 50
  // - 250 = 800, which centres it.
  SetScrollPosition(start + cellOffset * size - scrollerOffset * ScrollRectSize());
  // Keeps LateUpdate from measuring the jump as drag speed.
  previousPosition_ = position_;
}

ListCellView* ScrollListView::GetCellView(const CellTemplate& cellTemplate) {
  for (auto it = pool_.begin(); it != pool_.end();) {
    ListCellView* c = it->Get();
    if (c == nullptr) {
      // Pooled cells that were destroyed elsewhere are dropped as the search meets them.
      it = pool_.erase(it);
      continue;
    }
    if (c->cellIdentifier == cellTemplate.identifier) {
      pool_.erase(it);
      c->gameObject().SetActive(true);
      return c;
    }
    ++it;
  }
  if (!cellTemplate.create) {
    Log::Warning("List '" + gameObject().name() + "': cell template '" + cellTemplate.identifier +
                 "' cannot make cells");
    return nullptr;
  }
  ListCellView* c = cellTemplate.create(Content().transform());
  if (c == nullptr) return nullptr;
  c->cellIdentifier = cellTemplate.identifier;
  ++created_;
  return c;
}

void ScrollListView::Recycle(ListCellView& cell) {
  cell.gameObject().SetActive(false);
  cell.dataIndex = -1;
  cell.cellIndex = -1;
  pool_.emplace_back(cell);
}

void ScrollListView::PlaceContent() {
  RectTransform& c = Content();
  c.anchorMin = {0.0f, 1.0f};
  c.anchorMax = {1.0f, 1.0f};
  c.pivot = {0.5f, 1.0f};
  c.sizeDelta = {0.0f, contentSize_};
  // The container hangs from the viewport's top edge, so a positive y lifts it and brings later
  // entries into view.
  c.SetAnchoredPosition({0.0f, position_});
}

void ScrollListView::Refresh() {
  const int n = NumberOfCells();
  IListViewDataSource* source = dataSource();
  // Entries overlapping [position, position + viewport].
  int first = 0, last = -1;
  if (n > 0 && source != nullptr) {
    const float top = position_, bottom = position_ + ScrollRectSize();
    // Finds the last entry starting at or before the top edge, then steps on if it has already
    // ended. With offsets 0, 105, 210, heights of 100, position 102 and a viewport of 100, entry 0
    // ends at 100, so first becomes 1; the bottom edge at 202 makes last 1 as well.
    auto firstIt = std::upper_bound(offsets_.begin(), offsets_.end(), top);
    first = std::max(static_cast<int>(firstIt - offsets_.begin()) - 1, 0);
    if (offsets_[static_cast<size_t>(first)] + sizes_[static_cast<size_t>(first)] <= top && first + 1 < n) ++first;
    auto lastIt = std::lower_bound(offsets_.begin(), offsets_.end(), bottom);
    last = std::min(static_cast<int>(lastIt - offsets_.begin()) - 1, n - 1);
    // Keeps one entry shown even when the viewport has no height. Without entries or a source the
    // range stays 0 to -1 and all cells are recycled.
    last = std::max(last, first);
  }
  // Recycle first, so that entering entries reuse the cells leaving ones free.
  for (auto it = active_.begin(); it != active_.end();) {
    ListCellView* c = it->second.Get();
    if (c == nullptr || it->first < first || it->first > last) {
      if (c != nullptr) Recycle(*c);
      it = active_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = first; i <= last; ++i) {
    // Entries that stay in view keep their cell and are not requested again;
    // RefreshActiveCellViews is the way to update their contents.
    if (active_.count(i) != 0) continue;
    ListCellView* c = source->GetCellView(*this, i, i);
    if (c == nullptr) {
      Log::Warning("List '" + gameObject().name() + "': no cell view for entry " + std::to_string(i));
      continue;
    }
    c->dataIndex = i;
    c->cellIndex = i;
    RectTransform* rt = c->GetComponent<RectTransform>();
    if (rt == nullptr) rt = &c->gameObject().AddComponent<RectTransform>();
    // The parent must be set before SetAnchoredPosition below, which works out the position from
    // the parent's rectangle.
    if (c->transform().parent() != &Content().transform()) c->transform().SetParent(&Content().transform(), false);
    rt->anchorMin = {0.0f, 1.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    rt->sizeDelta = {0.0f, sizes_[static_cast<size_t>(i)]};
    rt->SetAnchoredPosition({0.0f, -offsets_[static_cast<size_t>(i)]});
    active_[i] = Ref<ListCellView>(c);
  }
}

void ScrollListView::RefreshActiveCellViews() {
  // Walks a separate list, so active_ may change while the cells refresh.
  for (ListCellView* c : ActiveCellViews()) c->RefreshCellView();
}

std::vector<ListCellView*> ScrollListView::ActiveCellViews() const {
  std::vector<ListCellView*> out;
  for (const auto& [index, ref] : active_) {
    if (ListCellView* c = ref.Get()) out.push_back(c);
  }
  return out;
}

void ScrollListView::LateUpdate() {
  if (!loaded_) return;
  const float viewport = ScrollRectSize();
  if (viewport != lastViewport_) {
    // The screen or the layout changed the viewport: show what fits now.
    lastViewport_ = viewport;
    position_ = std::clamp(position_, 0.0f, ScrollSize());
    PlaceContent();
    Refresh();
  }
  // Unscaled time keeps the glide independent of the game's time scale.
  const float dt = scene().time().unscaledDeltaTime;
  if (dt <= 0.0f) return;
  if (dragging_) {
    const float measured = (position_ - previousPosition_) / dt;
    // Smooths the speed so that one uneven frame does not decide the glide: a dt of 0.02 moves it
    // 20% towards the measured value, and from 0.1 up the measured value is taken whole.
    velocity_ = Lerp(velocity_, measured, std::min(1.0f, dt * 10.0f));
  } else if (velocity_ != 0.0f) {
    // decelerationRate is the share of speed left after one second, whatever the frame rate: at
    // 0.25, half the speed is left after half a second.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (std::fabs(velocity_) < kStopSpeed) {
      velocity_ = 0.0f;
    } else {
      const float want = position_ + velocity_ * dt;
      SetScrollPosition(want);
      if (position_ != want) velocity_ = 0.0f;  // reached an end
    }
  }
  previousPosition_ = position_;
}

// Pressing the list stops a running glide, even if no drag follows.
void ScrollListView::OnInitializePotentialDrag(PointerEventData& /*data*/) { velocity_ = 0.0f; }

void ScrollListView::OnBeginDrag(PointerEventData& data) {
  dragging_ = true;
  velocity_ = 0.0f;
  previousPosition_ = position_;
  // The content follows the pointer from here on, so the threshold's movement does not jump it.
  dragStartPointer_ = data.position;
  dragStartPosition_ = position_;
  onBeginDrag.Invoke();
}

void ScrollListView::OnDrag(PointerEventData& data) {
  if (!dragging_) return;
  // The pointer's movement along the list's up axis, in the list's canvas units.
  const Transform& t = transform();
  const Vec3 o = t.TransformPoint({0.0f, 0.0f, 0.0f});
  const Vec3 up = t.TransformPoint({0.0f, 1.0f, 0.0f}) - o;
  const float unit = up.Length();
  if (unit < 1e-6f) return;
  // The first division makes the direction a unit vector, the second turns pixels into canvas
  // units: 30 pixels up at a scale of 2 scroll by 15.
  const float along = Vec2::Dot(data.position - dragStartPointer_, up.xy() / unit) / unit;
  // Counted from the start of the drag, so a pointer that went past an end must come back the same
  // way before the list moves again.
  SetScrollPosition(dragStartPosition_ + along);
}

void ScrollListView::OnEndDrag(PointerEventData& /*data*/) {
  dragging_ = false;
  // With inertia on, the speed LateUpdate measured during the drag carries on as the glide.
  if (!inertia) velocity_ = 0.0f;
}

}  // namespace vt
