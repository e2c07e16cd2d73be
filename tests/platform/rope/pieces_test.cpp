// Rope pieces as child objects: order, band points and the objects they lie on, destroying them
// at once, and a hidden rope that keeps reporting what it had.
#include <gtest/gtest.h>

#include <vector>

#include "rope_rig.h"

namespace vt {
namespace {

using testing_rope::RopeRig;

// A rope wrapped once around "peg" (front at the left, back down on the right).
struct WrappedRope : RopeRig {
  GameObject* peg;
  // The rope starts level above the peg. Pulling its back end down on the right lays it over the
  // peg, which makes the one wrap and two pieces that the tests start from.
  WrappedRope() : RopeRig({-3, 1}, {3, 1}) {
    peg = &Peg("peg", {0, 0});
    DragBack({3, -3}, 10);
  }
};

TEST(PiecesTest, AreOrderedChildrenWithJoinedBandPoints) {
  WrappedRope rig;
  std::vector<RopePiece*> pieces = rig.rope->Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  ASSERT_EQ(rig.ropeObject->transform().childCount(), 2);
  for (int i = 0; i < 2; ++i) {
    // Child order is path order, front to back, so an index means the same piece in both lists.
    EXPECT_EQ(&rig.ropeObject->transform().GetChild(i)->gameObject(), &pieces[static_cast<size_t>(i)]->gameObject());
    EXPECT_EQ(pieces[static_cast<size_t>(i)]->rope(), rig.rope);
  }
  EXPECT_EQ(pieces[0]->frontBandPoint().position, rig.front->transform().position());
  EXPECT_FALSE(pieces[0]->frontBandPoint().object) << "a rope end is a free point";
  EXPECT_EQ(pieces[0]->backBandPoint().object.Get(), rig.peg);
  EXPECT_EQ(pieces[1]->frontBandPoint().object.Get(), rig.peg);
  // Compared exactly: neighbouring pieces share the wrap point, and a gap between them would be a
  // break in the rope.
  EXPECT_EQ(pieces[1]->frontBandPoint().position, pieces[0]->backBandPoint().position);
  EXPECT_EQ(pieces[1]->backBandPoint().position, rig.back->transform().position());
  EXPECT_FALSE(pieces[1]->backBandPoint().object);
  EXPECT_NEAR(pieces[0]->frontBandPoint().position.z, 0.0f, 1e-6f);
}

TEST(PiecesTest, NewPieceIsAppendedBehindTheOldOnesWhichKeepTheirObjects) {
  WrappedRope rig;
  std::vector<RopePiece*> before = rig.rope->Pieces();
  // Pulling the end on under the peg to the left adds the second wrap. The pull back to the right
  // further down undoes it.
  rig.DragBack({-3, -3}, 10);  // second wrap, at the back
  std::vector<RopePiece*> after = rig.rope->Pieces();
  ASSERT_EQ(after.size(), 3u);
  // These compare pointers, so a piece rebuilt with the same contents would fail.
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]) << "the piece that was last keeps its object";
  EXPECT_EQ(after[2]->frontBandPoint().object.Get(), rig.peg) << "the new one starts at the new wrap";
  rig.DragBack({3, -3}, 10);
  std::vector<RopePiece*> back = rig.rope->Pieces();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1], before[1]) << "unwrapping removes the last piece";
}

TEST(PiecesTest, DestroyingEveryPieceAtOnceResetsToOneStraightPiece) {
  WrappedRope rig;
  std::vector<RopePiece*> pieces = rig.rope->Pieces();
  // Goes through the local copy of the list, so the rope can drop pieces from its own while the
  // loop runs.
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) rig.scene.DestroyImmediate((*it)->gameObject());
  EXPECT_EQ(rig.rope->pieceCount(), 0);
  rig.ropeObject->SetActive(false);
  // The ends are brought together while the rope is inactive, so it starts again from a path that
  // touches nothing.
  rig.back->transform().SetPosition(rig.front->transform().position());
  rig.Frames(3);
  rig.ropeObject->SetActive(true);
  EXPECT_EQ(rig.rope->pieceCount(), 1);
  EXPECT_EQ(rig.rope->wrapCount(), 0);
  rig.Frames(2);
  // The line from (-3, 1) to (3, -3) crosses x = 0 at y = -1, below the peg, so no wrap is due.
  rig.DragBack({3, -3}, 10);
  EXPECT_EQ(rig.rope->pieceCount(), 1) << "from the front end straight down the right, past nothing";
  EXPECT_EQ(rig.ropeObject->transform().childCount(), 1);
}

TEST(PiecesTest, HiddenRopeKeepsReportingItsPieces) {
  WrappedRope rig;
  std::vector<RopePiece*> before = rig.rope->Pieces();
  std::vector<Vec3> points = rig.rope->Points();
  rig.ropeObject->SetActive(false);
  rig.back->transform().SetPosition({3, 1});  // would unwrap, were it active
  rig.peg->SetActive(false);
  rig.Seconds(0.5f);
  // Equal pointers show that hiding neither destroyed nor rebuilt the pieces, even with the end
  // moved and the peg inactive.
  EXPECT_EQ(rig.rope->Pieces(), before);
  EXPECT_EQ(rig.rope->pieceCount(), 2);
  EXPECT_EQ(rig.rope->Points(), points);
  EXPECT_EQ(rig.rope->Pieces()[1]->frontBandPoint().object.Get(), rig.peg);
}

TEST(PiecesTest, MeshFollowsThePathWithTheRopesColour) {
  WrappedRope rig;
  rig.rope->width = 0.2f;
  rig.rope->SetColor(Color(0, 1, 1, 1));
  rig.Frames(1);
  const RopeMesh& mesh = rig.rope->mesh();
  // The path has three points, the front end, the wrap and the back end, hence six vertices.
  ASSERT_EQ(mesh.vertices.size(), 6u) << "two vertices per point of the path";
  EXPECT_EQ(rig.rope->color(), Color(0, 1, 1, 1));
  EXPECT_EQ(mesh.color, Color(0, 1, 1, 1));
  Vec3 front = rig.front->transform().position();
  // The first two vertices lie a rope's width apart on either side of the front end, so their
  // midpoint is the end itself.
  EXPECT_NEAR(Vec3::Distance(mesh.vertices[0], mesh.vertices[1]), 0.2f, 1e-4f);
  EXPECT_NEAR(Vec3::Distance((mesh.vertices[0] + mesh.vertices[1]) * 0.5f, front), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace vt
