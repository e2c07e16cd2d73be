/*
 * Shared animations and exits for the result popups: the container fades in, the level shrinks
 * into place and the buttons pop up one after another. Rest undoes the container and button part,
 * and a popup calls it on closing. The two exits wrap a popup's own close callback in the screen
 * fade. Much of this runs after the call has returned, so the callbacks hold Refs or look the
 * controllers up again when they run.
 */
#include "screens/popup_show.h"

#include "game/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "screens/game_play.h"
#include "screens/list_level.h"
#include "screens/ui_controller.h"
#include "sound/sound_manager.h"

namespace vantrel {

void PopupShow::PickTitle(vt::Scene& scene, vt::Text* label, const std::vector<std::string>& titles) {
  // With nothing to pick from, the label keeps its text.
  if (label == nullptr || titles.empty()) return;
  label->text = titles[static_cast<size_t>(scene.random().Range(0, static_cast<int>(titles.size())))];
}

void PopupShow::FadeInContainer(vt::Scene& scene, vt::CanvasGroup* container) {
  if (container == nullptr) return;
  scene.GetOrAddSystem<vt::TweenManager>().Fade(*container, 1.0f, kContainerSeconds);
}

void PopupShow::ShowLevel(vt::Scene& scene, vt::Transform* showAt, vt::Ease scaleEase, Callback onShrunk) {
  GameController* game = GameController::instance.Get();
  vt::GameObject* level = game != nullptr ? game->levelObject() : nullptr;
  // Without a level there is no tween to finish, so onShrunk is not called; nothing essential
  // should depend on it alone.
  if (level == nullptr) return;
  vt::Transform& root = level->transform();
  auto& tweens = scene.GetOrAddSystem<vt::TweenManager>();

  if (showAt != nullptr) {
    const vt::Vec3 from = root.position();
    // The level's own offset is shrunk along with it and taken off the target. With a scale of
    // 0.5, a level at (2, 0, 0) and showAt at (1, 4, 0), the root goes to (0, 4, 0).
    const vt::Vec3 target = showAt->position() - from * kLevelScale;
    vt::TweenDef move;
    move.ease = vt::Ease::Linear;
    vt::Ref<vt::Transform> rootRef(&root);
    // The target may lie at another depth, so z is put back to 0 on each update and the level
    // moves only in x and y.
    move.onUpdate = [rootRef] {
      if (vt::Transform* t = rootRef.Get()) {
        const vt::Vec3 p = t->position();
        t->SetPosition({p.x, p.y, 0.0f});
      }
    };
    tweens.Move(root, target, kLevelSeconds, std::move(move));
  }

  vt::TweenDef scale;
  scale.ease = scaleEase;
  vt::Ref<vt::Transform> rootRef(&root);
  // The tween gets a single factor for the whole scale; z is set back to 1 so that the level
  // shrinks only in x and y.
  scale.onUpdate = [rootRef] {
    if (vt::Transform* t = rootRef.Get()) {
      const vt::Vec3 s = t->localScale();
      t->SetLocalScale({s.x, s.y, 1.0f});
    }
  };
  scale.onComplete = [onShrunk = std::move(onShrunk)] {
    if (onShrunk) onShrunk();
  };
  tweens.Scale(root, kLevelScale, kLevelSeconds, std::move(scale));
}

void PopupShow::PopButtons(vt::Scene& scene, std::vector<vt::Ref<vt::GameObject>> buttons, Callback after) {
  // Built back to front: each step pops one button and hands the rest of the chain on.
  Callback next = std::move(after);
  // For buttons A, B, C the loop wraps C around `after`, B around C and A around B, so calling the
  // result starts A and each finished tween starts the next. An empty list runs `after` at once.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    vt::Ref<vt::GameObject> button = *it;
    // The walk is backwards, so the first button to pop is the one reached last; it alone gets the
    // opening delay.
    const bool first = std::next(it) == buttons.rend();
    vt::Scene* s = &scene;
    next = [s, button, rest = std::move(next), first] {
      vt::GameObject* object = button.Get();
      // A button that is unset or already destroyed is passed over, so the chain still reaches
      // `after`.
      if (object == nullptr) {
        if (rest) rest();
        return;
      }
      vt::TweenDef def;
      def.delay = first ? kFirstButtonDelay : 0.0f;
      def.onComplete = [rest] {
        if (rest) rest();
      };
      s->GetOrAddSystem<vt::TweenManager>().Scale(object->transform(), 1.0f, kButtonSeconds, std::move(def));
    };
  }
  if (next) next();
}

void PopupShow::Rest(vt::Scene& scene, vt::CanvasGroup* container, const std::vector<vt::GameObject*>& buttons) {
  auto& tweens = scene.GetOrAddSystem<vt::TweenManager>();
  if (container != nullptr) {
    // The fade must be stopped before alpha is set, or its next step would write over the 0.
    tweens.KillAll(*container);
    container->alpha = 0.0f;
  }
  for (vt::GameObject* button : buttons) {
    if (button == nullptr) continue;
    tweens.KillAll(*button);
    // Scale 0 is where PopButtons starts from, and it also keeps keyboard presses out, since those
    // need a scale of at least 0.5.
    button->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  }
}

void PopupShow::ReplayThroughFade(Callback replay, Callback closePopup) {
  UIController* ui = UIController::instance.Get();
  if (ui == nullptr) return;
  ui->StartFadeScreen([replay, closePopup] {
    GameController* game = GameController::instance.Get();
    UIController* ui = UIController::instance.Get();
    // The replay runs before currentLevel is checked, so the in-game bar opens only if there is a
    // level to play; the popup closes either way.
    replay();
    if (ui != nullptr && ui->gamePlay && game != nullptr && game->currentLevel) ui->gamePlay->OnOpen();
    closePopup();
  });
}

void PopupShow::SelectLevelThroughFade(Callback closePopup) {
  UIController* ui = UIController::instance.Get();
  if (ui == nullptr) return;
  ui->StartFadeScreen([closePopup] {
    UIController* ui = UIController::instance.Get();
    // The list opens while the level still exists: OnOpen reads currentLevelID to choose its row
    // and closes the in-game bar, and only then is the level destroyed.
    if (ui != nullptr && ui->listLevel) ui->listLevel->OnOpen(false, false);
    closePopup();
    if (GameController::instance) GameController::instance->DestroyLevel();
  });
  // The list music is requested right after the fade is started, not from within its callback.
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayBackgroundSound(sound->listMusicSelectLevel);
}

}  // namespace vantrel
