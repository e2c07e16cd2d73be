// The wrap highlight while dragging: a rope that wraps two children of one object highlights
// that object once, and unwrapping (or taking the rope back) restores its look; the controller's
// list of pieces follows the rope's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/init_outline.h"
#include "platform/render/sprite_renderer.h"
#include "platform/rope/rope_piece.h"
#include "rope_scene.h"

namespace vantrel {
namespace {

using rope_test::RopeScene;

class RopeWrapTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(s.Load("Rope_Wrap")); }

  const vt::Material* ShelfMaterial() const { return RopeScene::MaterialOf(*s.Object("Shelf")); }
  std::vector<InitOutline*> Highlights() const { return s.scene.FindObjectsOfType<InitOutline>(true); }
  // Down the left of the shelf, under it and up its right side: wraps LeftBox, then RightBox.
  void WrapBoth() {
    s.Press(s.Where("Start"));
    s.DragThrough({{-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}});
  }
  // Whether a piece of the rope lies on `name` (starts at a wrap point on it).
  bool Wraps(const std::string& name) const {
    for (vt::RopePiece* p : s.ropeComponent().Pieces()) {
      if (p->frontBandPoint().object.Get() == s.Object(name)) return true;
    }
    return false;
  }
  void ExpectPiecesInStep() const {
    std::vector<vt::RopePiece*> pieces = s.ropeComponent().Pieces();
    ASSERT_EQ(s.rope->pieceSave.size(), pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(s.rope->pieceSave[i].Get(), pieces[i]) << "piece " << i;
  }

  RopeScene s;
};

TEST_F(RopeWrapTest, TwoChildrenOfOneObjectHighlightItOnce) {
  WrapBoth();
  ASSERT_TRUE(Wraps("LeftBox"));
  ASSERT_TRUE(Wraps("RightBox"));
  ExpectPiecesInStep();
  EXPECT_EQ(ShelfMaterial(), s.rope->spritesHighlight.get());
  std::vector<InitOutline*> highlights = Highlights();
  ASSERT_EQ(highlights.size(), 1u);
  EXPECT_EQ(highlights[0]->highlighted(), s.Object("Shelf")->GetComponent<vt::SpriteRenderer>());
  EXPECT_EQ(&highlights[0]->gameObject(), &s.rope->pieceSave[1]->gameObject()) << "on the piece that wrapped first";
}

TEST_F(RopeWrapTest, UnwrappingBothRestoresTheObjectAndLetsItBeHighlightedAgain) {
  WrapBoth();
  s.DragTo({2.0f, -2.0f});
  ASSERT_TRUE(Wraps("LeftBox"));
  ASSERT_FALSE(Wraps("RightBox"));
  ExpectPiecesInStep();
  EXPECT_EQ(ShelfMaterial(), s.rope->spritesHighlight.get()) << "still wrapped round one box";
  s.DragTo({-2.0f, -2.0f});
  EXPECT_EQ(s.ropeComponent().pieceCount(), 1);
  ExpectPiecesInStep();
  EXPECT_EQ(ShelfMaterial(), s.rope->spritesDefault.get());
  EXPECT_TRUE(Highlights().empty());

  s.DragThrough({{2.0f, -2.0f}, {2.0f, 2.0f}});
  EXPECT_EQ(ShelfMaterial(), s.rope->spritesHighlight.get());
  EXPECT_EQ(Highlights().size(), 1u);
}

TEST_F(RopeWrapTest, TakingTheRopeBackRestoresTheObject) {
  WrapBoth();
  s.Release();
  s.Frames(2);
  EXPECT_EQ(ShelfMaterial(), s.rope->spritesDefault.get());
  EXPECT_TRUE(Highlights().empty());
  EXPECT_TRUE(s.rope->pieceSave.empty());
}

}  // namespace
}  // namespace vantrel
