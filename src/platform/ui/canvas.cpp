/*
 * Registers a canvas with the scene's UI system while enabled and lays it out immediately on
 * enabling.
 */
#include "platform/ui/canvas.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace vt {

bool Canvas::isRootCanvas() const {
  const Transform* p = transform().parent();
  return p == nullptr || p->gameObject().GetComponentInParent<Canvas>() == nullptr;
}

void Canvas::OnEnable() {
  UISystem& ui = UISystem::Of(scene());
  ui.Register(*this);
  ui.LayoutCanvas(*this);
}

void Canvas::OnDisable() {
  // The system may be absent here, and then there is nothing to undo.
  if (UISystem* ui = scene().GetSystem<UISystem>()) ui->Unregister(*this);
}

}  // namespace vt
