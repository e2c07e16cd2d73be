// InitOutline: the wrap highlight. The rope controller adds one to the object of each rope
// piece that wraps around a new object; it gives that object's sprite the highlight material
// and, when the piece goes away (or the level is destroyed), restores the default material and
// tells the controller that the object may be highlighted again.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class RopePiece;
class SpriteRenderer;
}  // namespace vt

namespace vantrel {

class RopeController;

class InitOutline : public vt::Component {
 public:
  // ---- runtime state ----
  vt::Ref<RopeController> ropeController;  // the controller that added this highlight

  // Highlights the parent of the object on which the piece's front band point lies (its
  // sprite, if it has one). Called once, right after the component is added.
  void Active(vt::RopePiece* pieceData, RopeController* parent);

  // The highlighted sprite; null when nothing was highlighted.
  vt::SpriteRenderer* highlighted() const { return spriteInit.Get(); }

  void OnDestroy() override;

 private:
  vt::Ref<vt::RopePiece> piece;          // the piece this highlight belongs to
  vt::Ref<vt::SpriteRenderer> spriteInit;  // the sprite given the highlight material
};

}  // namespace vantrel
