/*
 * Runs click handlers and keeps a graphic's tint in line with the button's state. Pointer events
 * set pressed_, and ApplyTint derives the colour from it and IsInteractable, with disabled winning
 * over pressed.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"

namespace vt {

bool Button::IsInteractable() const {
  if (!interactable) return false;
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
    // Disabled groups are skipped entirely, so their ignoreParentGroups has no effect either.
    if (g == nullptr || !g->enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& /*data*/) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData& /*data*/) {
  // Cleared even when not interactable, so a button disabled during a press does not stay pressed.
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData& /*data*/) { Press(); }

void Button::OnEnable() { ApplyTint(); }

// Interactability can change through plain fields or parent groups without notice, so the tint is
// refreshed every frame.
void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
  pressed_ = false;
  if (Graphic* g = Target(); g != nullptr && transition == ButtonTransition::ColorTint) g->SetTint(Color::White());
}

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Button::ApplyTint() {
  if (transition != ButtonTransition::ColorTint) return;
  Graphic* g = Target();
  if (g == nullptr) return;
  if (!IsInteractable()) {
    g->SetTint(colors.disabledColor);
  } else {
    g->SetTint(pressed_ ? colors.pressedColor : colors.normalColor);
  }
}

}  // namespace vt
