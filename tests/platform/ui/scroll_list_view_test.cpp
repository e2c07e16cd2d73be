// The recycling list view: cells made only for what fits, reused while scrolling, jumps to an
// entry with offsets, dragging with inertia and the drag-start event.
#include "platform/ui/scroll_list_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEntries = 35;  // 34 rows of levels and a footer
constexpr float kCellSize = 275.0f;

class RowCell : public ListCellView {
 public:
  int refreshed = 0;
  void RefreshCellView() override { ++refreshed; }
};

class Rows : public Component, public IListViewDataSource {
 public:
  CellTemplate rowTemplate{"row", [this](Transform& parent) -> ListCellView* {
                             RectTransform& rt = RectTransform::Create(scene(), "Row", &parent);
                             rt.gameObject().AddComponent<Image>();
                             return &rt.gameObject().AddComponent<RowCell>();
                           }};
  int GetNumberOfCells(ScrollListView&) override { return kEntries; }
  float GetCellViewSize(ScrollListView&, int) override { return kCellSize; }
  ListCellView* GetCellView(ScrollListView& scroller, int, int cellIndex) override {
    ListCellView* c = scroller.GetCellView(rowTemplate);
    c->gameObject().SetName("Cell " + std::to_string(cellIndex));
    return c;
  }
};

class ScrollListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RectTransform& canvas = RectTransform::Create(scene, "Canvas");
    canvas.gameObject().AddComponent<Canvas>();
    RectTransform& viewport = RectTransform::Create(scene, "Scroller", &canvas.transform());
    viewport.anchorMin = {0.0f, 0.0f};
    viewport.anchorMax = {1.0f, 1.0f};
    viewport.sizeDelta = {0.0f, 0.0f};  // the whole 720 x 1280 screen
    viewport.gameObject().AddComponent<Image>();
    viewport.gameObject().AddComponent<RectMask2D>();
    list = &viewport.gameObject().AddComponent<ScrollListView>();
    rows = &scene.CreateObject("ListLevel").AddComponent<Rows>();
    list->SetDataSource(rows);
    list->ReloadData();
  }
  void Sample(Vec2 p, bool pressed, bool held, bool released) {
    EventSystem::Of(scene).Feed({p, pressed, released, held});
    scene.Frame(kFrame);
  }
  // Screen y of the top edge of entry i's cell.
  float CellTop(int i) const {
    for (ListCellView* c : list->ActiveCellViews()) {
      if (c->dataIndex == i) return c->GetComponent<RectTransform>()->WorldCorners()[1].y;
    }
    return NAN;
  }

  Scene scene;
  ScrollListView* list = nullptr;
  Rows* rows = nullptr;
};

TEST_F(ScrollListViewTest, CellsAreMadeForWhatFitsAndReusedWhileScrolling) {
  EXPECT_FLOAT_EQ(list->ScrollRectSize(), 1280.0f);
  EXPECT_FLOAT_EQ(list->ScrollSize(), kEntries * kCellSize - 1280.0f);
  const int fitPlusOne = static_cast<int>(std::ceil(1280.0f / kCellSize)) + 1;
  std::set<ListCellView*> seen;
  for (float p = 0.0f; p <= list->ScrollSize() + 37.0f; p += 37.0f) {
    list->SetScrollPosition(p);
    const auto cells = list->ActiveCellViews();
    // Every entry overlapping the viewport has its cell, at its place.
    const int first = static_cast<int>(std::floor(list->scrollPosition() / kCellSize));
    ASSERT_EQ(cells.front()->dataIndex, first);
    EXPECT_NEAR(CellTop(first), 1280.0f - (first * kCellSize - list->scrollPosition()), 1e-2f);
    for (ListCellView* c : cells) seen.insert(c);
  }
  EXPECT_LE(list->createdCellCount(), fitPlusOne);
  EXPECT_EQ(static_cast<int>(seen.size()), list->createdCellCount());
  EXPECT_FLOAT_EQ(list->scrollPosition(), list->ScrollSize());  // never past the end
  EXPECT_EQ(list->ActiveCellViews().back()->dataIndex, kEntries - 1);
  list->RefreshActiveCellViews();
  for (ListCellView* c : list->ActiveCellViews()) EXPECT_EQ(static_cast<RowCell*>(c)->refreshed, 1);
}

struct JumpCase {
  int index;
  float offset;  // used for both the scroller and the cell offset
  float spacing;
  float expectedTop;  // expected screen y of the entry's top edge
};

class JumpTo : public ScrollListViewTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTo, PlacesTheEntry) {
  const JumpCase& c = GetParam();
  list->spacing = c.spacing;
  list->ReloadData();
  list->JumpToIndex(c.index, c.offset, c.offset);
  EXPECT_NEAR(CellTop(c.index), c.expectedTop, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, JumpTo,
                         ::testing::Values(JumpCase{10, 0.5f, 0.0f, 640.0f + kCellSize / 2},  // centre on centre
                                           JumpCase{29, 0.5f, 0.0f, 640.0f + kCellSize / 2},
                                           JumpCase{10, 0.5f, 20.0f,
                                                    640.0f + kCellSize / 2},     // symmetric spacing keeps it centred
                                           JumpCase{20, 1.0f, 0.0f, kCellSize},  // end on end
                                           JumpCase{20, 1.0f, 20.0f, kCellSize + 10.0f},  // half the gap below it shows
                                           JumpCase{33, 1.0f, 0.0f, kCellSize},           // the last row, end on end
                                           JumpCase{34, 0.0f, 0.0f, kCellSize},           // the end of the list clamps
                                           JumpCase{0, 0.5f, 0.0f, 1280.0f},              // the start clamps
                                           JumpCase{5, 0.0f, 0.0f, 1280.0f}),             // top on top
                         [](const ::testing::TestParamInfo<JumpCase>& i) {
                           return "entry" + std::to_string(i.param.index) + "_offset" +
                                  std::to_string(static_cast<int>(i.param.offset * 100.0f)) + "_spacing" +
                                  std::to_string(static_cast<int>(i.param.spacing));
                         });

TEST_F(ScrollListViewTest, DragScrollsGlidesAndStartsTheEvent) {
  int starts = 0;
  list->onBeginDrag.AddListener([&] { ++starts; });
  const Vec2 at{360.0f, 400.0f};
  Sample(at, true, true, false);
  for (int i = 1; i <= 10; ++i) Sample(at + Vec2{0.0f, 30.0f * i}, false, true, false);  // finger moves up
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(list->isDragging());
  // The content followed the finger from the moment the drag started (after the threshold).
  EXPECT_NEAR(list->scrollPosition(), 270.0f, 1e-3f);
  Sample(at + Vec2{0.0f, 330.0f}, false, false, true);
  EXPECT_FALSE(list->isDragging());
  const float released = list->scrollPosition();
  EXPECT_GT(list->velocity(), 0.0f);
  scene.Frame(kFrame);
  EXPECT_GT(list->scrollPosition(), released);  // glides on
  for (int i = 0; i < 600 && list->velocity() != 0.0f; ++i) scene.Frame(kFrame);
  EXPECT_EQ(list->velocity(), 0.0f);  // and stops
  const float rest = list->scrollPosition();
  scene.Frame(kFrame);
  EXPECT_EQ(list->scrollPosition(), rest);
  EXPECT_EQ(starts, 1);
}

TEST_F(ScrollListViewTest, GlidingStopsAtTheEndsAndAPressStopsIt) {
  list->SetScrollPosition(0.0f);
  const Vec2 at{360.0f, 700.0f};
  Sample(at, true, true, false);
  for (int i = 1; i <= 6; ++i) Sample(at - Vec2{0.0f, 40.0f * i}, false, true, false);  // pull down at the top
  Sample(at - Vec2{0.0f, 240.0f}, false, false, true);
  EXPECT_EQ(list->scrollPosition(), 0.0f);
  EXPECT_EQ(list->velocity(), 0.0f);

  list->JumpToIndex(15, 0.5f, 0.5f);
  Sample(at, true, true, false);
  for (int i = 1; i <= 6; ++i) Sample(at + Vec2{0.0f, 60.0f * i}, false, true, false);
  Sample(at + Vec2{0.0f, 360.0f}, false, false, true);
  ASSERT_GT(list->velocity(), 0.0f);
  Sample(at, true, true, false);  // touching the list again stops the glide
  EXPECT_EQ(list->velocity(), 0.0f);
}

TEST_F(ScrollListViewTest, ADestroyedDataSourceEmptiesTheList) {
  scene.DestroyImmediate(rows->gameObject());
  list->ReloadData();
  EXPECT_TRUE(list->ActiveCellViews().empty());
  EXPECT_EQ(list->NumberOfCells(), 0);
  EXPECT_EQ(list->ScrollSize(), 0.0f);
}

}  // namespace
}  // namespace vt
