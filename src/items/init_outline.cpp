/*
 * Finds the sprite behind a rope piece's front band point, gives it the controller's highlight
 * material, and undoes this on destruction through the remembered sprite and controller.
 */
#include "items/init_outline.h"

#include "platform/core/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/rope/rope_piece.h"
#include "linking/rope_controller.h"

namespace vantrel {

void InitOutline::Active(vt::RopePiece* pieceData, RopeController* parent) {
  piece = pieceData;
  ropeController = parent;
  if (pieceData == nullptr) return;
  vt::GameObject* wrapped = pieceData->frontBandPoint().object.Get();
  if (wrapped == nullptr) return;
  // The sprite is looked for on the wrapped object's parent, so an object without a parent gets no
  // highlight.
  vt::Transform* anchor = wrapped->transform().parent();
  spriteInit = anchor != nullptr ? anchor->gameObject().GetComponent<vt::SpriteRenderer>() : nullptr;
  if (spriteInit && parent != nullptr) spriteInit->material = parent->spritesHighlight;
}

void InitOutline::OnDestroy() {
  vt::SpriteRenderer* sprite = spriteInit.Get();
  if (sprite == nullptr) return;
  RopeController* controller = ropeController.Get();
  // Without the controller there is no default material to restore from.
  if (controller == nullptr) return;
  sprite->material = controller->spritesDefault;
  controller->DeleteAnchor(&sprite->gameObject());
}

}  // namespace vantrel
